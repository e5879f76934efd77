// Artefacts in a recording as users bring them, analysed as users analyse them: values no
// signal holds (infinite, or beyond what the channel's unit can reach), alone and in a run,
// which become gaps; spikes of one sample of 5, 50 and 500 mV (an electrode pop); half a second
// at a converter's limit. At the start of the built-in sample and in its middle, as CSV and as
// EDF where the format holds the values: every beat outside the artefact and its reach is found
// at the same tick as without it, and standard error says what became a gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/recording/synthetic_ecg.h"
#include "host/tests/cli/temp_folder_test.h"
#include "host/tests/signal/edf_test_file.h"

namespace CliTest {
namespace {

constexpr int kRate = 1000;        // the built-in sample's, Hz
constexpr double kSeconds = 60.0;  // of the sample analysed
// What an artefact reaches beyond its own ticks, with the human preset: the low-pass of 30 Hz
// 2 fs / 30 ticks, the slope 1, the Hilbert transformer (twice the QRS width of 80 ms long)
// 80 ms, and the detection's minimum period of 0.3 s, within which of two peaks only one can
// be a beat.
constexpr int kReach = 2 * kRate / 30 + 1 + 1 + 80 + 300;
// The converter's range of the EDF file, which holds the spikes: its limit is 1 V.
constexpr double kEdfLimit = 1000.0;  // mV
// The limit of an ECG amplifier, where a CSV's stretch is held.
constexpr double kAmplifierLimit = 5.0;  // mV

struct Artefact {
  const char* what;
  std::vector<std::string> values;  // from the artefact's first tick on, as the CSV writes them
  int gaps;                         // values that become gaps
};

const Artefact kCsvArtefacts[] = {
    {"inf", {"inf"}, 1},
    {"-inf", {"-inf"}, 1},
    {"1e39", {"1e39"}, 1},
    {"1e15", {"1e15"}, 1},
    {"a run of inf", std::vector<std::string>(20, "inf"), 20},
    {"a spike of 5 mV", {"5"}, 0},
    {"a spike of 50 mV", {"50"}, 0},
    {"a spike of 500 mV", {"500"}, 0},
    {"0.5 s at the amplifier's limit", std::vector<std::string>(500, "5"), 0},
};

const Artefact kEdfArtefacts[] = {
    {"a spike of 5 mV", {"5"}, 0},
    {"a spike of 50 mV", {"50"}, 0},
    {"a spike of 500 mV", {"500"}, 0},
    {"0.5 s at the converter's limit", std::vector<std::string>(500, "1000"), 0},
};

enum class Format { kCsv, kEdf };

struct Placement {
  Format format;
  int first;  // tick
};

void PrintTo(const Placement& p, std::ostream* out) {
  *out << (p.format == Format::kCsv ? "CSV" : "EDF") << " from tick " << p.first;
}

class ArtefactBeats : public InTempFolder, public ::testing::WithParamInterface<Placement> {
 protected:
  void SetUp() override {
    InTempFolder::SetUp();
    PendrelHost::SyntheticEcgSettings settings;
    settings.duration = kSeconds;
    const PendrelHost::Recording sample = PendrelHost::MakeSyntheticEcg(settings).recording;
    const std::span<const float> values = sample.Samples(0, 0);
    clean.assign(values.begin(), values.end());
  }

  // The sample with the artefact's values from `first` on, written in the placement's format.
  std::string Write(const std::string& name, const std::vector<std::string>& artefact) const {
    const int first = GetParam().first;
    if (GetParam().format == Format::kCsv) {
      std::string text = "time_s,ECG_mV\n";
      char number[32];
      for (std::size_t i = 0; i < clean.size(); ++i) {
        const std::size_t at = i - std::size_t(first);
        text += std::to_string(double(i) / kRate) + ",";
        if (i >= std::size_t(first) && at < artefact.size()) {
          text += artefact[at];
        } else {
          text.append(number, std::to_chars(number, number + sizeof number, clean[i]).ptr);
        }
        text += "\n";
      }
      WriteText(File(name + ".csv"), text);
      return File(name + ".csv");
    }
    std::vector<double> values(clean.begin(), clean.end());
    for (std::size_t at = 0; at < artefact.size(); ++at) values[std::size_t(first) + at] = std::stod(artefact[at]);
    PendrelHost::Testing::WriteEdf(File(name + ".edf"), kRate, {{"ECG", "mV", -kEdfLimit, kEdfLimit, values}});
    return File(name + ".edf");
  }

  // The ticks of the beats found in `recording`, and what analysing it said.
  std::vector<int> Beats(const std::string& recording, std::string& said) const {
    const std::string beats = recording + ".beats.csv";
    const ProcessResult result = RunPendrel({"analyse", recording, "--all-normal", "--beats", beats});
    EXPECT_EQ(result.status, 0) << result.err;
    said = result.err;
    std::istringstream rows(ReadText(beats));
    std::string row;
    std::getline(rows, row);  // the header
    std::vector<int> ticks;
    while (std::getline(rows, row)) {
      const std::size_t comma = row.find(',');
      ticks.push_back(std::stoi(row.substr(comma + 1, row.find(',', comma + 1) - comma - 1)));
    }
    return ticks;
  }

  std::vector<float> clean;
};

TEST_P(ArtefactBeats, CostOnlyTheBeatsTheyReach) {
  const int first = GetParam().first;
  std::string said;
  const std::vector<int> cleanBeats = Beats(Write("clean", {}), said);
  ASSERT_GT(cleanBeats.size(), 50u);
  const bool csv = GetParam().format == Format::kCsv;
  const std::vector<Artefact> artefacts = csv ? std::vector<Artefact>(std::begin(kCsvArtefacts), std::end(kCsvArtefacts))
                                              : std::vector<Artefact>(std::begin(kEdfArtefacts), std::end(kEdfArtefacts));
  for (const Artefact& artefact : artefacts) {
    SCOPED_TRACE(artefact.what);
    std::vector<std::string> values = artefact.values;
    if (csv && values.size() == 500) std::fill(values.begin(), values.end(), std::to_string(kAmplifierLimit));
    const std::vector<int> beats = Beats(Write("artefact", values), said);
    const int last = first + int(values.size());
    const auto outside = [&](const std::vector<int>& ticks) {
      std::set<int> kept;
      for (const int tick : ticks) {
        if (tick < first - kReach || tick >= last + kReach) kept.insert(tick);
      }
      return kept;
    };
    EXPECT_EQ(outside(beats), outside(cleanBeats));
    if (artefact.gaps == 0) {
      EXPECT_EQ(said.find("missing sample"), std::string::npos) << said;
      continue;
    }
    const std::string where = "'" + artefact.values.front() + "' in column ECG_mV at line " + std::to_string(first + 2);
    EXPECT_NE(said.find(artefact.gaps == 1 ? "1 value no signal holds was read as a missing sample (a gap): "
                                           : std::to_string(artefact.gaps) +
                                                 " values no signal holds were read as missing samples (gaps)"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(where), std::string::npos) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(Placements, ArtefactBeats,
                         ::testing::Values(Placement{Format::kCsv, 0}, Placement{Format::kCsv, 30500},
                                           Placement{Format::kEdf, 0}, Placement{Format::kEdf, 30500}),
                         [](const ::testing::TestParamInfo<Placement>& info) {
                           return std::string(info.param.format == Format::kCsv ? "Csv" : "Edf") +
                                  (info.param.first == 0 ? "AtTheStart" : "InTheMiddle");
                         });

}  // namespace
}  // namespace CliTest
