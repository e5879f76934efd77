// `pendrel analyse` of a recording sampled more slowly than the chosen preset needs: the
// analysis runs, and one line on standard error names the rate the preset needs.
#include <gtest/gtest.h>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

// A mouse's complexes are too narrow below the rate for form factors that the classifier's
// limits hold: every beat is kept as normal, so that the analysis has intervals to measure.
std::vector<std::string> MouseSampleAt(const char* rate) {
  return {"analyse", "--preset",   "mouse", "--heart-rate",  "600", "--qrs-duration",
          "0.01",    "--duration", "10",    "--sample-rate", rate,  "--all-normal",
          "--csv"};
}

constexpr char kWarning[] =
    "pendrel: The recording is sampled at 250 Hz, but the Mouse preset needs 500 Hz or more: "
    "some beats may be missed.\n";

TEST(SampleRateWarning, OneLineNamesTheRateThePresetNeeds) {
  // A span of the recording is analysed once, as the whole of it is: the warning comes once.
  const std::vector<std::vector<std::string>> spans = {
      {}, {"--from", "2", "--to", "8"}, {"--from", "0"}, {"--to", "9.5"}};
  for (const std::vector<std::string>& span : spans) {
    std::vector<std::string> arguments = MouseSampleAt("250");
    arguments.insert(arguments.end(), span.begin(), span.end());
    const ProcessResult slow = RunPendrel(arguments);
    ASSERT_EQ(slow.status, 0) << slow.err;
    EXPECT_EQ(Occurrences(slow.err, kWarning), 1) << slow.err;
    EXPECT_EQ(Occurrences(slow.err, "preset needs"), 1) << slow.err;
    EXPECT_EQ(ParseMeasurementCsv(slow.out).size(), 27u);
  }

  const ProcessResult fast = RunPendrel(MouseSampleAt("500"));
  ASSERT_EQ(fast.status, 0) << fast.err;
  EXPECT_EQ(Occurrences(fast.err, "preset needs"), 0) << fast.err;
}

class SampleRateWarningOfDocument : public InTempFolder {};

// A saved document finds its beats again as it opens; a new span then given is analysed once
// more, once: one warning more than the document alone gives. So is a span from 0 of a document
// analysed whole: the span is new, though it reaches as far as the whole.
TEST_F(SampleRateWarningOfDocument, ASpanOfASavedDocumentIsAnalysedOnce) {
  std::vector<std::string> save = MouseSampleAt("250");
  save.insert(save.end(), {"--save", File("mouse.rhy")});
  ASSERT_EQ(RunPendrel(save).status, 0);
  const ProcessResult whole = RunPendrel({"analyse", File("mouse.rhy"), "--csv"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const int opening = Occurrences(whole.err, kWarning);
  const std::vector<std::vector<std::string>> spans = {{"--from", "2", "--to", "8"},
                                                        {"--from", "1"},
                                                        {"--from", "0"}};
  for (const std::vector<std::string>& span : spans) {
    std::vector<std::string> arguments = {"analyse", File("mouse.rhy"), "--csv"};
    arguments.insert(arguments.end(), span.begin(), span.end());
    const ProcessResult spanned = RunPendrel(arguments);
    ASSERT_EQ(spanned.status, 0) << spanned.err;
    EXPECT_EQ(Occurrences(spanned.err, kWarning), opening + 1) << spanned.err;
  }
}

}  // namespace
}  // namespace CliTest
