#include "host/cli/span_caution.h"

#include <cstdio>
#include <vector>

namespace PendrelHost {

namespace {

// The analysis has a spectrum from three intervals on.
constexpr std::size_t kFewestSpectrumIntervals = 3;

struct Band {
  const char* name;
  double low;  // Hz
};

// "25 s at 0.04 Hz": a period, to four significant digits, and its frequency.
std::string PeriodText(double frequency) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4g s at %.4g Hz", 1 / frequency, frequency);
  return text;
}

std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  }
  return text;
}

}  // namespace

std::string ShortSpanCaution(const AnalysisResults& results) {
  // The span from the first interval's end to the last's: only their count and ends matter.
  std::size_t intervals = 0;
  double first = 0, last = 0;
  for (const Rhyth::RhythBeatRow& beat : results.beats) {
    if (!beat.entered) continue;
    if (intervals++ == 0) first = beat.time;
    last = beat.time;
  }
  // Fewer intervals have no spectrum to caution against.
  if (intervals < kFewestSpectrumIntervals) return {};
  const double span = last - first;
  const AnalysisSetup& setup = results.setup;
  const Band bands[] = {{"VLF", setup.vlfLow}, {"LF", setup.lfLow}, {"HF", setup.hfLow}};
  // A low edge of 0 Hz has no period: it never calls for the caution, but a band from it holds
  // no whole period in any span, and is named with the others when the caution is given.
  std::vector<std::string> edges, powers;
  for (const Band& band : bands) {
    if (band.low > 0 && span * band.low >= 1) continue;
    if (band.low > 0) edges.push_back(std::string(band.name) + " (" + PeriodText(band.low) + ")");
    powers.push_back(std::string(band.name) + " Power");
  }
  if (edges.empty()) return {};
  char spanText[32];
  std::snprintf(spanText, sizeof spanText, "%.4g s", span);
  powers.push_back("Total Power");
  return "caution: the beats analysed span " + std::string(spanText) +
         ", less than one period of the low edge of " + Listed(edges) + ", so " + Listed(powers) +
         ", and the shares, normalised units and LF/HF formed from them, are unreliable";
}

}  // namespace PendrelHost
