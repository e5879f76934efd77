// The same beats enter the analysis whichever way it is reached: `pendrel analyse` offline and
// `--online`, a script sampling with the online mode, and a saved document analysed again;
// with the settings' limits, with wider limits given by --set (a script's set line), and with
// --all-normal (the menu item after sampling stops).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/tests/cli/beat_rows.h"
#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

class EntryPoints : public InTempFolder {
 protected:
  // The ticks of the beats whose intervals entered the analysis, as the beats CSV says.
  std::set<long> Entered() const {
    std::set<long> ticks;
    for (const BeatRow& beat : ReadBeatRows(ReadText(File("beats.csv")))) {
      if (beat.state == "normal") ticks.insert(beat.tick);
    }
    return ticks;
  }
};

// A minute with two premature beats, whose intervals the default limits leave out.
const std::vector<std::string> kSample = {"--duration", "60", "--premature", "20,0.6",
                                          "--premature", "40,0.6"};

TEST_F(EntryPoints, TakeTheSameBeatsIntoTheAnalysis) {
  std::vector<std::string> save = {"analyse"};
  save.insert(save.end(), kSample.begin(), kSample.end());
  save.insert(save.end(), {"--save", File("doc.rhy")});
  ASSERT_EQ(RunPendrel(save).status, 0);
  std::size_t withinLimits = 0;
  const struct {
    const char* name;
    std::vector<std::string> options;  // of pendrel analyse
    const char* before;                // the script's line before sampling
    const char* after;                 // and after it stopped
  } choices[] = {
      {"the settings' limits", {}, "", ""},
      {"wider limits", {"--set", "RR Interval=500-1500"}, "set RR Interval=500-1500\n", ""},
      {"every beat normal", {"--all-normal"}, "", "menu Rhyth|AllBeatsNormal\n"},
  };
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.name);
    std::vector<std::set<long>> entered;
    for (const char* way : {"offline", "online", "saved document"}) {
      SCOPED_TRACE(way);
      std::vector<std::string> arguments = {"analyse"};
      if (std::string(way) == "saved document") {
        arguments.push_back(File("doc.rhy"));
      } else {
        arguments.insert(arguments.end(), kSample.begin(), kSample.end());
      }
      if (std::string(way) == "online") arguments.push_back("--online");
      arguments.insert(arguments.end(), choice.options.begin(), choice.options.end());
      arguments.insert(arguments.end(), {"--beats", File("beats.csv")});
      const ProcessResult result = RunPendrel(arguments);
      ASSERT_EQ(result.status, 0) << result.err;
      entered.push_back(Entered());
    }
    std::string open = "open device sample";
    for (const std::string& word : kSample) open += " " + word;
    WriteText(File("sampling.txt"), open + "\n" + choice.before +
                                        "menu Rhyth|OnlineMode\nstart sampling\nsample 60\n"
                                        "stop sampling\n" +
                                        choice.after + "export beats " + File("beats.csv") + "\n");
    const ProcessResult script = RunPendrel({"run", File("sampling.txt")});
    ASSERT_EQ(script.status, 0) << script.err;
    entered.push_back(Entered());

    ASSERT_GT(entered[0].size(), 50u);
    for (std::size_t way = 1; way < entered.size(); ++way) {
      EXPECT_EQ(entered[way], entered[0]) << "way " << way;
    }
    // The premature beats and the beats after them enter only with limits that hold them.
    if (choice.options.empty()) {
      withinLimits = entered[0].size();
    } else {
      EXPECT_EQ(entered[0].size(), withinLimits + 6);
    }
  }
}

}  // namespace
}  // namespace CliTest
