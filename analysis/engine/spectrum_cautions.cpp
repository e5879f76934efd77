#include "analysis/engine/spectrum_cautions.h"

#include <cmath>
#include <cstdio>

namespace Rhyth {

namespace {

// A band's power needs about ten periods of its low edge in the span of the beats.
constexpr double kPeriodsOfLowEdge = 10;
// A band from 0 Hz (VLF) over 5 minutes or less is not reliable.
constexpr double kShortestSpanFromZero = 300;  // s
// More than a fifth of the beats found left out.
constexpr double kMostLeftOut = 0.2;

struct Band {
  const char* name;  // "VLF"
  double low, high;  // Hz
  double power;      // s², NaN when undefined
};

// Four significant digits.
std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  }
  return text;
}

// "VLF Power and Total Power, and the shares, normalised units and LF/HF formed from them,
// are unreliable".
std::string Unreliable(std::vector<std::string> powers) {
  powers.push_back("Total Power");
  return Listed(powers) +
         ", and the shares, normalised units and LF/HF formed from them, are unreliable";
}

std::string ShortSpanLine(const std::vector<Band>& bands, double span) {
  std::vector<std::string> needs, powers;
  for (const Band& band : bands) {
    if (std::isnan(band.power)) continue;
    const std::string name = band.name;
    if (band.low > 0 && span < kPeriodsOfLowEdge / band.low) {
      needs.push_back(name + " (ten periods of its low edge, " +
                      Figure(kPeriodsOfLowEdge / band.low) + " s at " + Figure(band.low) +
                      " Hz)");
    } else if (!(band.low > 0) && span <= kShortestSpanFromZero) {
      needs.push_back(name + " (more than 5 minutes)");
    } else {
      continue;
    }
    powers.push_back(name + " Power");
  }
  if (needs.empty()) return {};
  return "caution: the beats analysed span " + Figure(span) + " s, too short for " +
         Listed(needs) + ", so " + Unreliable(powers);
}

// The bands above the mean Nyquist frequency: the line for those wholly above it (undefined)
// and the one for those partly above it.
std::vector<std::string> NyquistLines(const std::vector<Band>& bands, DWORD intervals,
                                      double span, double meanNyquist) {
  std::vector<std::string> above, partly, partlyPowers;
  for (const Band& band : bands) {
    if (std::isnan(band.power)) {
      above.push_back(band.name);
    } else if (band.low < meanNyquist && meanNyquist < band.high) {
      partly.push_back(std::string(band.name) + " (" + Figure(band.low) + " to " +
                       Figure(band.high) + " Hz)");
      partlyPowers.push_back(std::string(band.name) + " Power");
    }
  }
  const std::string shown = "the " + std::to_string(intervals) + " intervals analysed, over " +
                            Figure(span) +
                            " s, show frequencies up to their mean Nyquist frequency of " +
                            Figure(meanNyquist) + " Hz";
  std::vector<std::string> lines;
  if (!above.empty()) {
    std::vector<std::string> powers;
    for (const std::string& name : above) powers.push_back(name + " Power");
    lines.push_back(Listed(powers) + (powers.size() == 1 ? " is" : " are") +
                    " undefined, and so are the shares, normalised units and LF/HF formed "
                    "from " + (powers.size() == 1 ? "it: " : "them: ") + shown + ", and " +
                    Listed(above) + (above.size() == 1 ? " lies" : " lie") +
                    " wholly above it");
  }
  if (!partly.empty()) {
    lines.push_back("caution: " + shown + ", within " + Listed(partly) + ", so " +
                    Unreliable(partlyPowers));
  }
  return lines;
}

std::string EnteredText(DWORD found, DWORD entered) {
  return std::to_string(entered) + " of the " + std::to_string(found) +
         (found == 1 ? " beat" : " beats") + " found entered the analysis";
}

std::string LeftOutLine(DWORD found, DWORD entered) {
  if (!(double(found) - double(entered) > kMostLeftOut * found)) return {};
  return "caution: " + EnteredText(found, entered) +
         "; with more than a fifth left out, the gaps they leave in the RR series bias the band "
         "powers upward";
}

}  // namespace

std::string EnteredBeatsText(const AnalysisEngine& engine) {
  return EnteredText(engine.FoundCount(), engine.RRIntervals().GetCount());
}

std::string EnteredBeatsText(DWORD found, DWORD entered) { return EnteredText(found, entered); }

std::vector<std::string> SpectrumCautions(const AnalysisEngine& engine,
                                          const SpectrumParams& settings) {
  // The spectrum's own figures: the band powers, and the mean Nyquist frequency they were
  // computed with.
  const Spectrum& spectrum = engine.SpectrumResults();
  const DoubleArray& times = engine.BeatTimes();
  const DWORD intervals = times.GetCount();
  if (intervals < 3 || std::isnan(spectrum.total)) return {};
  const double span = times[intervals - 1] - times[0];
  const std::vector<Band> bands = {
      {"VLF", settings.vlfLow, settings.vlfHigh, spectrum.vlf},
      {"LF", settings.lfLow, settings.lfHigh, spectrum.lf},
      {"HF", settings.hfLow, settings.hfHigh, spectrum.hf},
  };
  std::vector<std::string> lines = NyquistLines(bands, intervals, span, spectrum.meanNyquist);
  for (const std::string& line : {ShortSpanLine(bands, span),
                                  LeftOutLine(engine.FoundCount(), intervals)}) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace Rhyth
