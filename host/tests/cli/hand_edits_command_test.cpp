// Beats edited by hand through changes of the settings, from a script and from `pendrel analyse`
// on a saved document: kept where they fit, asked about before any goes, marked in the beats CSV
// and counted on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

class HandEdits : public InTempFolder {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    WriteText(File("plain.txt"),
              kOpen + "menu Rhyth|Analyse\nexport beats " + File("plain.csv") + "\n");
    ASSERT_EQ(RunPendrel({"run", File("plain.txt")}).status, 0);
    const std::string beats = ReadText(File("plain.csv"));
    removedTime = BeatTime(beats, 10);
    removedPlace = Place(BeatLine(beats, 10));
    addedTime = (BeatTime(beats, 15) + BeatTime(beats, 16)) / 2;
  }

  // The n-th beat's row (from 1) of a beats CSV.
  static std::string BeatLine(const std::string& csv, int n) {
    std::istringstream in(csv);
    std::string line;
    for (int i = 0; i <= n && std::getline(in, line);) ++i;
    return line;
  }
  // The "record,tick" that a row of a beats CSV begins with.
  static std::string Place(const std::string& line) {
    return line.substr(0, line.find(',', line.find(',') + 1));
  }
  static double BeatTime(const std::string& csv, int n) {
    const std::string line = BeatLine(csv, n);
    return std::stod(line.substr(Place(line).size() + 1));
  }

  // The lines that analyse the sample, remove its tenth beat and add one halfway between the
  // fifteenth and the sixteenth.
  std::string EditLines() const {
    char lines[200];
    std::snprintf(lines, sizeof lines,
                  "select %.3f %.3f\nmenu Delete Beat Marker\npoint %.3f\nmenu Add Beat Marker\n",
                  removedTime - 0.05, removedTime + 0.05, addedTime);
    return "menu Rhyth|Analyse\n" + std::string(lines);
  }

  // "record,tick mark" of each row of a beats CSV whose edit column is not empty.
  static std::vector<std::string> EditMarks(const std::string& csv) {
    std::vector<std::string> marks;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
      // The edit column, before the state.
      const std::size_t state = line.rfind(',');
      const std::size_t edit = line.rfind(',', state - 1) + 1;
      const std::string mark = line.substr(edit, state - edit);
      if (!mark.empty()) marks.push_back(Place(line) + " " + mark);
    }
    return marks;
  }

  const std::string kOpen = "open sample --duration 30\n";
  double removedTime = 0, addedTime = 0;
  std::string removedPlace;
};

// A classifier change keeps both edits; settings that would lose the removal ask, and are
// applied with answer ok only; the beats CSV marks the added beat and the removed place.
TEST_F(HandEdits, AScriptKeepsEditsThatFitAndAnswersTheQuestionBeforeAnyGoes) {
  WriteText(File("session.txt"),
            kOpen + EditLines() + "set RR Interval=500-1500\nexport beats " + File("kept.csv") +
                "\nanswer cancel\nset Minimum period=100000\nexport beats " +
                File("cancelled.csv") + "\nanswer ok\nset Minimum period=100000\nexport beats " +
                File("discarded.csv") + "\n");
  const ProcessResult result = RunPendrel({"run", File("session.txt")});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string kept = ReadText(File("kept.csv"));
  const std::vector<std::string> marks = EditMarks(kept);
  ASSERT_EQ(marks.size(), 2u) << kept;
  EXPECT_EQ(marks[0], removedPlace + " removed");
  EXPECT_NE(marks[1].find(" added"), std::string::npos);
  EXPECT_EQ(ReadText(File("cancelled.csv")), kept);
  EXPECT_EQ(EditMarks(ReadText(File("discarded.csv"))), std::vector<std::string>{marks[1]});
  // The answered questions were said, a line each.
  EXPECT_EQ(Occurrences(result.err, "the module said"), 2) << result.err;
  EXPECT_NE(result.err.find("Beats removed by hand: 0 kept, 1 discarded."), std::string::npos);

  WriteText(File("unanswered.txt"), kOpen + EditLines() +
                                        "set Minimum period=100000\nexport beats " +
                                        File("after.csv") + "\n");
  const ProcessResult unanswered = RunPendrel({"run", File("unanswered.txt")});
  EXPECT_EQ(unanswered.status, 1);
  EXPECT_EQ(Occurrences(unanswered.err, "pendrel run: "), 1) << unanswered.err;
  EXPECT_NE(unanswered.err.find("unanswered.txt:7: the module asked \"The new settings find"),
            std::string::npos)
      << unanswered.err;
  EXPECT_NE(unanswered.err.find("put answer ok or answer cancel before this line"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(File("after.csv")));
}

// A saved document analysed with new settings keeps its edits and gives what the same settings
// give the same beats edited anew; settings that would discard an edit are refused unless
// --discard-edits is given.
TEST_F(HandEdits, ASavedDocumentWithNewSettingsKeepsItsEditsOrIsRefused) {
  WriteText(File("save.txt"), kOpen + EditLines() + "save " + File("doc.rhy") + "\n");
  ASSERT_EQ(RunPendrel({"run", File("save.txt")}).status, 0);
  WriteText(File("afresh.txt"), kOpen + "set RR Interval=500-1500\n" + EditLines() + "print csv\n");
  const ProcessResult afresh = RunPendrel({"run", File("afresh.txt")});
  ASSERT_EQ(afresh.status, 0) << afresh.err;

  const std::string rr = "RR Interval=500-1500", noPeaks = "Minimum period=100000";
  const ProcessResult kept = RunPendrel({"analyse", File("doc.rhy"), "--csv", "--set", rr});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(kept.err.substr(0, kept.err.find('\n') + 1),
            "pendrel: 1 beat added and 1 removed by hand are kept\n");
  EXPECT_EQ(kept.out, afresh.out);

  const ProcessResult refused = RunPendrel({"analyse", File("doc.rhy"), "--set", noPeaks});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(LineCount(refused.err), 1) << refused.err;
  EXPECT_NE(refused.err.find("--discard-edits"), std::string::npos);
  EXPECT_NE(refused.err.find("Beats added by hand: 1 kept, 0 now found, 0 discarded. Beats "
                             "removed by hand: 0 kept, 1 discarded."),
            std::string::npos)
      << refused.err;

  // So long a period leaves no interval: the command says so and fails, but writes the beats.
  const ProcessResult discarded = RunPendrel({"analyse", File("doc.rhy"), "--set", noPeaks,
                                              "--discard-edits", "--beats", File("beats.csv")});
  EXPECT_EQ(discarded.status, 1) << discarded.err;
  EXPECT_NE(discarded.err.find("pendrel: no interval entered the analysis"), std::string::npos);
  EXPECT_EQ(discarded.out, "");
  EXPECT_NE(discarded.err.find("pendrel: 1 beat added and 0 removed by hand are kept\n"),
            std::string::npos)
      << discarded.err;
  EXPECT_EQ(EditMarks(ReadText(File("beats.csv"))).size(), 1u);

  const ProcessResult alone = RunPendrel({"analyse", File("doc.rhy"), "--discard-edits"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--discard-edits applies to settings options"), std::string::npos);
}

// A beat the detection misses (a complex a fifth as tall as the others), added by hand, gives
// way to the beat that more sensitive settings find, and each path says so in the same words: the
// script's line that changed the settings, and `pendrel analyse` on the saved document.
TEST_F(HandEdits, AnAddedBeatTheDetectionNowFindsGivesWayAndEachPathSaysSo) {
  const std::string open = "open sample --duration 30 --beat-height 12,0.22\n";
  WriteText(File("missed.txt"),
            open + "menu Rhyth|Analyse\nexport beats " + File("missed.csv") + "\n");
  ASSERT_EQ(RunPendrel({"run", File("missed.txt")}).status, 0);
  const std::string missed = ReadText(File("missed.csv"));
  ASSERT_EQ(missed.find(",12.2"), std::string::npos) << "the small beat was found";
  WriteText(File("add.txt"), open + "menu Rhyth|Analyse\npoint 12.263\nmenu Add Beat Marker\n" +
                                 "save " + File("doc.rhy") +
                                 "\nset Minimum peak height=0.5\nexport beats " +
                                 File("script.csv") + "\n");
  const ProcessResult script = RunPendrel({"run", File("add.txt")});
  ASSERT_EQ(script.status, 0) << script.err;
  const ProcessResult saved = RunPendrel({"analyse", File("doc.rhy"), "--set",
                                          "Minimum peak height=0.5", "--beats", File("saved.csv")});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const std::string said = "1 of the beats added by hand is now found by the detection\n";
  EXPECT_NE(script.err.find("add.txt:6: " + said), std::string::npos) << script.err;
  EXPECT_EQ(Occurrences(script.err, said), 1) << script.err;
  EXPECT_EQ(WithoutCautions(saved.err), "pendrel: " + said);
  for (const char* beats : {"script.csv", "saved.csv"}) {
    const std::string csv = ReadText(File(beats));
    EXPECT_TRUE(EditMarks(csv).empty()) << beats;
    EXPECT_NE(csv.find(",12.2"), std::string::npos) << beats;
  }
}

// A beat added within the detection's minimum period (300 ms) of a beat found is a double beat:
// refused, the script told why (the module's message), the beats unchanged. Further away it is
// added. Near the first beat found and inside the recording.
TEST_F(HandEdits, ADoubleBeatIsRefusedWithTheReason) {
  const std::string plain = ReadText(File("plain.csv"));
  const struct {
    int beat;        // the n-th beat found
    double offset;   // s from it
    const char* distance;  // as said; none when added
  } cases[] = {
      {1, 0.0, "0"}, {1, 0.005, "5"}, {10, -0.005, "5"}, {10, 0.25, "250"},
      {10, -0.31, nullptr}, {10, 0.5, nullptr},
  };
  for (const auto& c : cases) {
    const double at = BeatTime(plain, c.beat) + c.offset;
    SCOPED_TRACE(at);
    char lines[120];
    std::snprintf(lines, sizeof lines, "menu Rhyth|Analyse\npoint %.4f\nmenu Add Beat Marker\n",
                  at);
    WriteText(File("add.txt"), kOpen + lines + "export beats " + File("after.csv") + "\n");
    const ProcessResult result = RunPendrel({"run", File("add.txt")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string after = ReadText(File("after.csv"));
    if (!c.distance) {
      EXPECT_EQ(EditMarks(after).size(), 1u) << result.err;
      EXPECT_EQ(result.err.find("double beat"), std::string::npos) << result.err;
      continue;
    }
    EXPECT_NE(result.err.find(std::string("add.txt:4: the module said: A beat is already found ") +
                              c.distance + " ms from this place, within the detection's minimum "
                              "period of 300 ms: a beat added here would make a double beat"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(after, plain);
  }
}

}  // namespace
}  // namespace CliTest
