// Numbers that are no numbers: "nan", "inf" and "-inf" read as numbers, but no time, rate, speed or
// count is one. Every option and script line that takes a number refuses them, naming itself,
// before anything runs; so does a speed too slow for any clock to wait for. Before, --from nan
// analysed the whole recording, --to nan found no beats, and --speed 1e-300 replayed at full
// speed, each with status 0 or a message about something else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/cli/temp_folder_test.h"

namespace CliTest {
namespace {

using NonFiniteNumbers = InTempFolder;

TEST_F(NonFiniteNumbers, EveryOptionTakingANumberRefusesThem) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"analyse", "--from", "nan"}, "pendrel analyse: --from needs a finite number, not 'nan'"},
      {{"analyse", "--to", "nan"}, "pendrel analyse: --to needs a finite number, not 'nan'"},
      {{"analyse", "--from", "1", "--to", "inf"}, "pendrel analyse: --to needs a finite number, not 'inf'"},
      {{"analyse", "--from", "-inf"}, "pendrel analyse: --from needs a finite number, not '-inf'"},
      {{"analyse", "--to", "1e999"}, "pendrel analyse: --to needs a number, not '1e999'"},
      {{"analyse", "--online", "--speed", "nan"}, "pendrel analyse: --speed needs a finite number, not 'nan'"},
      {{"analyse", "--online", "--speed", "inf"}, "pendrel analyse: --speed needs a finite number, not 'inf'"},
      {{"analyse", "--online", "--speed", "1e-300"},
       "pendrel analyse: --speed needs a multiple of real time of at least 0.001, not '1e-300'"},
      {{"analyse", "--duration", "nan"}, "pendrel analyse: --duration needs a finite number, not 'nan'"},
      {{"analyse", "--heart-rate", "inf"}, "pendrel analyse: --heart-rate needs a finite number, not 'inf'"},
      {{"analyse", "--sample-rate", "nan"}, "pendrel analyse: --sample-rate needs a finite number, not 'nan'"},
      {{"analyse", "--rate-change", "10,nan"}, "pendrel analyse: --rate-change needs a finite number, not 'nan'"},
      {{"analyse", "--pause", "inf,1"}, "pendrel analyse: --pause needs a finite number, not 'inf'"},
  };
  for (const auto& c : cases) {
    const ProcessResult result = RunPendrel(c.arguments);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.message + " (pendrel analyse --help)\n");
    EXPECT_EQ(result.out, "");
  }
  const ProcessResult channel = RunPendrel({"channel", "--from", "nan", "Ch1"});
  EXPECT_EQ(channel.status, 2);
  EXPECT_EQ(channel.err.substr(0, channel.err.find('\n') + 1),
            "pendrel channel: --from needs a finite number, not 'nan'\n");
}

TEST_F(NonFiniteNumbers, EveryScriptLineTakingANumberRefusesThem) {
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {"select nan", "select needs a finite number, not 'nan'"},
      {"select 1 inf", "select needs a finite number, not 'inf'"},
      {"point nan", "point needs a finite number, not 'nan'"},
      {"drag band LF low nan", "drag needs a finite number, not 'nan'"},
      {"drag box left inf", "drag needs a finite number, not 'inf'"},
      {"open sample --duration nan", "--duration needs a finite number, not 'nan'"},
      {"open device sample --noise inf", "--noise needs a finite number, not 'inf'"},
      {"open device sample --duration 10\nstart sampling\nsample nan", "sample needs a finite number, not 'nan'"},
  };
  for (const auto& c : cases) {
    const std::string script = File("script.txt");
    WriteText(script, "open sample --duration 10 --sample-rate 250\nmenu Rhyth|Analyse\n" + c.line + "\n");
    const ProcessResult result = RunPendrel({"run", script});
    SCOPED_TRACE(c.line);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("pendrel run: " + script + ":" + std::to_string(3 + Occurrences(c.line, "\n")) +
                              ": " + c.message + "\n"),
              std::string::npos)
        << result.err;
  }
}

}  // namespace
}  // namespace CliTest
