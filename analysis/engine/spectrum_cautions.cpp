#include "analysis/engine/spectrum_cautions.h"

#include <cmath>
#include <cstdio>

#include "core/seconds_text.h"

namespace Rhyth {

namespace {

// A band's power needs about ten periods of its low edge in the span of the beats.
constexpr double kPeriodsOfLowEdge = 10;
// A band from 0 Hz (VLF) over 5 minutes or less is not reliable.
constexpr double kShortestSpanFromZero = 300;  // s

struct Band {
  const char* name;  // "VLF"
  double low, high;  // Hz
  double power;      // s², NaN when undefined

  std::string Named() const { return std::string(name) + " (" + Range() + ")"; }
  std::string Range() const;
};

// Four significant digits.
std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// A time in seconds: four significant digits, and whole seconds from 10,000 s on (a day is
// 86400 s, not 8.64e+04 s).
std::string Seconds(double time) { return Quor::SecondsText(time, 4); }

std::string Band::Range() const { return Figure(low) + " to " + Figure(high) + " Hz"; }

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  }
  return text;
}

bool NamesLfOrHf(const std::vector<const Band*>& bands) {
  for (const Band* band : bands) {
    if (std::string(band->name) != "VLF") return true;
  }
  return false;
}

// "VLF Power and Total Power".
std::string Powers(const std::vector<const Band*>& bands, bool total) {
  std::vector<std::string> powers;
  for (const Band* band : bands) powers.push_back(std::string(band->name) + " Power");
  if (total) powers.push_back("Total Power");
  return Listed(powers);
}

// The bands' powers are unreliable, and so is what is formed from them and still defined: Total
// Power, which holds every band, and its percentage shares; the normalised units and LF/HF
// from LF or HF (not from VLF, which cancels in Total less VLF). "VLF Power and Total Power,
// and the percentage shares formed from Total, are unreliable".
std::string Unreliable(const std::vector<const Band*>& bands, const Spectrum& spectrum) {
  const bool total = !std::isnan(spectrum.total);
  const bool ratios = NamesLfOrHf(bands) && !std::isnan(spectrum.lf) && !std::isnan(spectrum.hf);
  const std::string powers = Powers(bands, total);
  const bool several = bands.size() + (total ? 1 : 0) > 1;
  std::string formed;
  if (total && ratios) {
    formed = "the shares, normalised units and LF/HF formed from them";
  } else if (total) {
    formed = "the percentage shares formed from Total";
  } else if (ratios) {
    formed = std::string("the normalised units and LF/HF formed from ") + (several ? "them" : "it");
  }
  if (formed.empty()) return powers + (several ? " are" : " is") + " unreliable";
  return powers + ", and " + formed + ", are unreliable";
}

// Undefined bands leave Total Power and its shares undefined, and the normalised units and
// LF/HF with LF or HF.
std::string Undefined(const std::vector<const Band*>& bands) {
  return Powers(bands, true) + " are undefined, and so are " +
         (NamesLfOrHf(bands) ? "the shares, normalised units and LF/HF formed from them"
                             : "the percentage shares formed from Total");
}

std::string Percent(double share) { return Figure(100 * share) + " %"; }

// "the 1500 intervals analysed cover 72.3 % of the 1800 s from the first beat analysed to the
// last".
std::string CoverageText(DWORD intervals, double span, double coverage) {
  return "the " + std::to_string(intervals) + " intervals analysed cover " + Percent(coverage) +
         " of the " + Seconds(span) + " from the first beat analysed to the last";
}

std::string ShortSpanLine(const std::vector<Band>& bands, const Spectrum& spectrum, double span) {
  std::vector<std::string> needs;
  std::vector<const Band*> shortFor;
  for (const Band& band : bands) {
    if (std::isnan(band.power)) continue;
    const std::string name = band.name;
    if (band.low > 0 && span < kPeriodsOfLowEdge / band.low) {
      needs.push_back(name + " (ten periods of its low edge, " +
                      Seconds(kPeriodsOfLowEdge / band.low) + " at " + Figure(band.low) +
                      " Hz)");
    } else if (!(band.low > 0) && span <= kShortestSpanFromZero) {
      needs.push_back(name + " (more than 5 minutes)");
    } else {
      continue;
    }
    shortFor.push_back(&band);
  }
  if (needs.empty()) return {};
  return "caution: the beats analysed span " + Seconds(span) + ", too short for " +
         Listed(needs) + ", so " + Unreliable(shortFor, spectrum);
}

// The bands above the highest frequency the intervals show: the line for those less than half
// of which lies below it (undefined) and the one for those more than a tenth of which lies
// above it.
std::vector<std::string> ShownLines(const std::vector<Band>& bands, const Spectrum& spectrum,
                                    DWORD intervals) {
  std::vector<const Band*> undefined, partly;
  std::vector<std::string> undefinedNames, partlyShares;
  for (const Band& band : bands) {
    const double above = spectrum.ShareAboveShown(band.low, band.high);
    if (std::isnan(band.power)) {
      undefined.push_back(&band);
      undefinedNames.push_back(band.Named());
    } else if (above > kMostShareOfBandUnshown) {
      partly.push_back(&band);
      partlyShares.push_back(Percent(above) + " of " + band.Named());
    }
  }
  const double highest = spectrum.highestShown;
  const std::string shown = "the " + std::to_string(intervals) + " intervals analysed, " +
                            Seconds(1 / (2 * highest)) +
                            " long typically (their median), show frequencies up to " +
                            Figure(highest) + " Hz, half the inverse of that";
  std::vector<std::string> lines;
  if (!undefined.empty()) {
    lines.push_back(Undefined(undefined) + ": " + shown + ", and less than half of " +
                    Listed(undefinedNames) + " lies below it");
  }
  if (!partly.empty()) {
    lines.push_back("caution: " + shown + ", and " + Listed(partlyShares) +
                    (partly.size() == 1 ? " lies" : " lie") + " above it, so " +
                    Unreliable(partly, spectrum));
  }
  return lines;
}

std::string GapsLine(const std::vector<Band>& bands, const Spectrum& spectrum, DWORD intervals,
                     double span) {
  const double coverage = spectrum.coverage;
  if (!(coverage < kLeastCoverageUncautioned)) return {};
  std::vector<const Band*> defined;
  for (const Band& band : bands) {
    if (!std::isnan(band.power)) defined.push_back(&band);
  }
  if (defined.empty()) return {};
  return "caution: " + CoverageText(intervals, span, coverage) + "; with the gaps between them, " +
         Unreliable(defined, spectrum);
}

}  // namespace

std::string EnteredBeatsText(const AnalysisEngine& engine) {
  return EnteredBeatsText(engine.FoundCount(), engine.RRIntervals().GetCount());
}

std::string EnteredBeatsText(DWORD found, DWORD entered) {
  return std::to_string(entered) + " of the " + std::to_string(found) +
         (found == 1 ? " beat" : " beats") + " found entered the analysis";
}

std::vector<std::string> SpectrumCautions(const AnalysisEngine& engine,
                                          const SpectrumParams& settings) {
  // The spectrum's own figures: the band powers, and the frequency and coverage they were
  // computed with.
  const Spectrum& spectrum = engine.SpectrumResults();
  const DoubleArray& times = engine.BeatTimes();
  const DWORD intervals = times.GetCount();
  if (intervals < 3 || std::isnan(spectrum.coverage)) return {};
  const double span = times[intervals - 1] - times[0];
  const std::vector<Band> bands = {
      {"VLF", settings.vlfLow, settings.vlfHigh, spectrum.vlf},
      {"LF", settings.lfLow, settings.lfHigh, spectrum.lf},
      {"HF", settings.hfLow, settings.hfHigh, spectrum.hf},
  };
  if (!(spectrum.coverage >= kLeastCoverageForPowers)) {
    std::vector<const Band*> all;
    for (const Band& band : bands) all.push_back(&band);
    return {Undefined(all) + ": " + CoverageText(intervals, span, spectrum.coverage) +
            ", less than half, too little for band powers"};
  }
  std::vector<std::string> lines = ShownLines(bands, spectrum, intervals);
  for (const std::string& line : {ShortSpanLine(bands, spectrum, span),
                                  GapsLine(bands, spectrum, intervals, span)}) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace Rhyth
