// Runs the analysis engine over one recording described on standard input and writes every
// result as JSON, for check_engine_reference.py to hold against numpy and scipy.
//
// Input, one item per line:
//   settings <bin width> <automatic> <threshold> <segment length> <max frequency>
//            <frequencies> <window> <vlf low> <vlf high> <lf low> <lf high> <hf low> <hf high>
//   record <tick period> <start time> <time offset> <tick base>
//   region <start offset> <end offset>
//   beat <position> <rr> <delta> <rate> <flags>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/engine/analysis_engine.h"
#include "analysis/settings/change_flags.h"
#include "analysis/engine/lomb_scargle.h"
#include "analysis/tests/beat_list_source.h"

namespace {

// Reads one whitespace-separated word and converts it with std::stod, so "inf" parses too; a
// missing or non-numeric word makes std::stod throw, which ends the program.
double ReadNumber(std::istream& in) {
  std::string word;
  in >> word;
  return std::stod(word);  // reads "nan" as well
}

// Holds everything read from standard input. The Settings object is created with new and held by
// the one reference the constructor takes; the destructor gives that reference back.
struct Case {
  Rhyth::Settings* settings = new Rhyth::Settings;
  // Starts from the millisecond-tick record info; a "record" line overwrites only the four fields
  // it names.
  PendrelRecordInfo info = RhythTest::kMillisecondTicks;
  std::vector<Rhyth::FiducialEvent> beats;

  Case() { settings->AddRef(); }
  ~Case() { settings->Release(); }
};

// Lines are handled in input order, so a later "settings", "record" or "region" line overwrites an
// earlier one. Beats are appended in the order they appear, and lines of any other kind, including
// blank ones, are skipped.
void ReadCase(std::istream& in, Case& c) {
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream item(line);
    std::string kind;
    item >> kind;
    Rhyth::Settings& s = *c.settings;
    if (kind == "settings") {
      s.analysis.binWidth = ReadNumber(item);
      s.analysis.automaticBinWidth = DWORD(ReadNumber(item));
      s.analysis.prrxThreshold = ReadNumber(item);
      s.analysis.sdarrSegmentLength = ReadNumber(item);
      s.spectrum.maxFrequency = ReadNumber(item);
      s.spectrum.frequencyCount = DWORD(ReadNumber(item));
      s.spectrum.window = DWORD(ReadNumber(item));
      // The six band edges are read in the order the input format lists them: VLF low and high, LF
      // low and high, HF low and high.
      for (double* edge : {&s.spectrum.vlfLow, &s.spectrum.vlfHigh, &s.spectrum.lfLow,
                           &s.spectrum.lfHigh, &s.spectrum.hfLow, &s.spectrum.hfHigh}) {
        *edge = ReadNumber(item);
      }
    } else if (kind == "record") {
      c.info.tickPeriod = ReadNumber(item);
      c.info.startTime = ReadNumber(item);
      c.info.timeOffset = ReadNumber(item);
      c.info.tickBase = LONG(ReadNumber(item));
    } else if (kind == "region") {
      s.analysis.region.startOffset = LONG(ReadNumber(item));
      s.analysis.region.endOffset = LONG(ReadNumber(item));
      // The region is given only as offsets; both record indices are set to 0, the first record
      // and the only one main adds.
      s.analysis.region.startRecord = s.analysis.region.endRecord = 0;
    } else if (kind == "beat") {
      // Value-initialised, so every field the line does not give is zero; ff is the same fixed 1.2
      // for every beat.
      Rhyth::FiducialEvent beat{};
      beat.position = LONG(ReadNumber(item));
      beat.rr = ReadNumber(item);
      beat.deltaRR = ReadNumber(item);
      beat.rate = ReadNumber(item);
      beat.flags = DWORD(ReadNumber(item));
      beat.ff = 1.2;
      c.beats.push_back(beat);
    }
  }
}

// Writes a single JSON object to std::cout. The first key opens the brace and each later key is
// preceded by a comma and newline; Finish closes the object.
class JsonWriter {
 public:
  void Number(const char* key, double value) { Key(key) << Format(value); }
  void Numbers(const char* key, const double* values, DWORD n) {
    std::ostream& out = Key(key) << '[';
    for (DWORD i = 0; i < n; ++i) out << (i ? "," : "") << Format(values[i]);
    out << ']';
  }
  void Numbers(const char* key, const Rhyth::DoubleArray& values) {
    Numbers(key, values.begin(), values.GetCount());
  }
  void Finish() { std::cout << "}\n"; }

 private:
  std::ostream& Key(const char* key) {
    std::cout << (m_first ? "{" : ",\n") << '"' << key << "\":";
    m_first = false;
    return std::cout;
  }
  // Seventeen significant digits let every double be read back exactly. printf's "nan" or "-nan"
  // becomes NaN, which Python's json module reads as a float.
  static std::string Format(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text == std::string("nan") || text == std::string("-nan") ? "NaN" : text;
  }
  bool m_first = true;
};

}  // namespace

// Reads the case and gives its beats to a BeatListSource as one record. It then runs AnalyseRange
// with kChangeEverything so every stage is computed, and writes each result under its own key.
int main() {
  Case c;
  ReadCase(std::cin, c);
  auto source = RhythTest::BeatListSource::Create();
  source->AddRecord(c.beats, c.info);

  Rhyth::AnalysisEngine engine;
  const DWORD n = engine.AnalyseRange(Rhyth::kChangeEverything, source.Get(), *c.settings,
                                      {7, 0xC0000000});
  const Rhyth::TimeDomainStatistics& td = engine.TimeDomain();
  const Rhyth::SegmentMeans& seg = engine.Segments();
  const Rhyth::Spectrum& sp = engine.SpectrumResults();
  // The detrended, windowed series is rebuilt here from the engine's beat times and intervals,
  // using the same window setting, so the checker can test the series the periodogram takes; it
  // uses the first n values of each.
  std::vector<double> z(n);
  Rhyth::DetrendAndWindow(c.settings->spectrum.window, engine.BeatTimes().begin(),
                          engine.RRIntervals().begin(), n, z.data());

  JsonWriter json;
  json.Number("n", n);
  json.Numbers("t", engine.BeatTimes());
  json.Numbers("rr", engine.RRIntervals());
  json.Numbers("delta", engine.DeltaRR());
  // Counts and origins are converted to double so that every pair in the list has one type.
  for (auto [name, value] : {std::pair{"mean_rr", td.MeanRR()}, {"sdrr", td.SDRR()},
                             {"cvrr", td.CVRR()}, {"mean_rate", td.MeanRate()},
                             {"sd_rate", td.SDRate()}, {"sdsd", td.SDSD()}, {"rmssd", td.RMSSD()},
                             {"prrx", td.PRRx()}, {"sd1", td.SD1()}, {"sd2", td.SD2()},
                             {"median", td.medianRR}, {"sum_rr", td.rr.sum},
                             {"sum_squares_delta", td.delta.sumOfSquares},
                             {"rr_bin_width", td.rrHistogram.binWidth},
                             {"rr_origin", double(td.rrHistogram.origin)},
                             {"delta_bin_width", td.deltaHistogram.binWidth},
                             {"delta_origin", double(td.deltaHistogram.origin)},
                             {"segment_count", double(seg.meanCount)},
                             {"segment_sum", seg.means.sum}, {"sdarr", seg.SDARR()},
                             {"df", sp.df}, {"total", sp.total}, {"vlf", sp.vlf}, {"lf", sp.lf},
                             {"hf", sp.hf}, {"highest_shown", sp.highestShown},
                             {"coverage", sp.coverage}}) {
    json.Number(name, value);
  }
  json.Numbers("rr_counts", td.rrHistogram.counts);
  json.Numbers("delta_counts", td.deltaHistogram.counts);
  std::vector<double> poincareX, poincareY;
  // The Poincaré points are split into two parallel arrays, x and y, of equal length.
  for (const Rhyth::BeatPoint& point : engine.PoincarePoints()) {
    poincareX.push_back(point.x);
    poincareY.push_back(point.y);
  }
  json.Numbers("poincare_x", poincareX.data(), DWORD(poincareX.size()));
  json.Numbers("poincare_y", poincareY.data(), DWORD(poincareY.size()));
  json.Numbers("z", z.data(), n);
  json.Numbers("power", sp.power);
  json.Finish();
  return 0;
}
