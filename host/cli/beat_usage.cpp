#include "host/cli/beat_usage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/document/data_document.h"

namespace PendrelHost {

namespace {

constexpr double kMilliseconds = 1000.0;

// Up to `digits` significant digits.
std::string Shown(double value, int digits) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

// A range of what the beats hold, to four significant digits.
std::string Span(double least, double most) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4g to %.4g", least, most);
  return text;
}

std::string Counted(std::size_t count, const char* what) {
  return std::to_string(count) + " " + what;
}

// "1 beat found", "2 beats found".
std::string BeatsFound(std::size_t count) {
  return Counted(count, count == 1 ? "beat found" : "beats found");
}

// "27 ectopic by their RR interval, 12 unused (after an ectopic beat), ..." of the counts that
// are not 0; a reason of one beat speaks of "it", of several of "them".
std::string Reasons(const BeatUsage& usage) {
  const std::size_t withoutChange = usage.unclassified - usage.withoutRR - usage.withoutFF;
  const struct {
    std::size_t count;
    const char* what;
    const char* after;  // said after "it" or "them", when not empty
  } reasons[] = {
      {usage.ectopicRR, "ectopic by their RR interval", ""},
      {usage.ectopicFF, "ectopic by their form factor", ""},
      {usage.ectopicBoth, "ectopic by both", ""},
      {usage.unused, "unused (after an ectopic beat)", ""},
      {usage.withoutRR, "unclassified (no RR interval before ", ")"},
      {withoutChange, "unclassified (an RR interval but no change of RR before ", ")"},
      {usage.withoutFF, "unclassified (no form factor)", ""},
  };
  std::string text;
  for (const auto& [count, what, after] : reasons) {
    if (count == 0) continue;
    std::string reason = what;
    if (*after) reason += (count == 1 ? "it" : "them") + std::string(after);
    text += (text.empty() ? "" : ", ") + Counted(count, reason.c_str());
  }
  return text;
}

}  // namespace

BeatUsage CountBeatUsage(const BeatRows& beats) {
  BeatUsage usage;
  bool read = false;
  for (const Rhyth::RhythBeatRow& beat : beats) {
    ++usage.found;
    if (beat.state != Rhyth::kRhythBeatUnclassified) {
      usage.rrLeast = read ? std::min(usage.rrLeast, beat.rr) : beat.rr;
      usage.rrMost = read ? std::max(usage.rrMost, beat.rr) : beat.rr;
      usage.ffLeast = read ? std::min(usage.ffLeast, beat.ff) : beat.ff;
      usage.ffMost = read ? std::max(usage.ffMost, beat.ff) : beat.ff;
      read = true;
    }
    if (beat.entered) {
      ++usage.entered;
      continue;
    }
    switch (beat.state) {
      case Rhyth::kRhythBeatEctopicRR: ++usage.ectopicRR; break;
      case Rhyth::kRhythBeatEctopicFF: ++usage.ectopicFF; break;
      case Rhyth::kRhythBeatEctopicBoth: ++usage.ectopicBoth; break;
      case Rhyth::kRhythBeatUnused: ++usage.unused; break;
      default:
        ++usage.unclassified;
        if (std::isnan(beat.rr)) {
          ++usage.withoutRR;
        } else if (std::isnan(beat.ff)) {
          ++usage.withoutFF;
        }
        break;
    }
  }
  return usage;
}

std::string NoBeatsLine(DataDocument& data, const AnalysisSetup& setup, const std::string& where) {
  const Recording& recording = data.Source();
  std::string line = "no beats found in " + where;
  if (recording.ChannelCount() < 2) return line;
  const auto named = [&](std::size_t channel) {
    return std::to_string(channel) + " " + recording.Channel(channel).title;
  };
  if (setup.sourceChannel < recording.ChannelCount()) {
    line += "'s channel " + named(setup.sourceChannel);
  }
  line += "; --channel N|NAME analyses another of its channels:";
  for (std::size_t channel = 0; channel < recording.ChannelCount(); ++channel) {
    line += (channel ? ", " : " ") + named(channel);
  }
  return line;
}

std::string LimitsText(const AnalysisSetup& setup, int digits) {
  return "RR Interval " + Shown(setup.rrLow * kMilliseconds, digits) + "-" +
         Shown(setup.rrHigh * kMilliseconds, digits) + " ms, Complexity " +
         Shown(setup.complexityLow, digits) + "-" + Shown(setup.complexityHigh, digits);
}

std::string BeatUsageLines(const BeatUsage& usage, const AnalysisSetup& setup,
                           UsageAdvice advice) {
  if (usage.LeftOutByLimits() == 0) return {};
  const std::size_t left = usage.found - usage.entered;
  std::string lines = Counted(usage.entered, "of the ") + BeatsFound(usage.found) +
                      " entered the analysis; the classifier's limits (" + LimitsText(setup) +
                      ") left out " + std::to_string(left) + ": " + Reasons(usage) + "\n";
  lines += "the beats found have RR intervals of " +
           Span(usage.rrLeast * kMilliseconds, usage.rrMost * kMilliseconds) +
           " ms and form factors of " + Span(usage.ffLeast, usage.ffMost) + ". To keep them, ";
  if (advice == UsageAdvice::kOptions) {
    lines += "give limits that hold them (--set 'RR Interval=LOW-HIGH' in ms, --set "
             "'Complexity=LOW-HIGH'), or add --all-normal to classify every beat as normal\n";
  } else {
    lines += "set limits that hold them (set RR Interval=LOW-HIGH in ms, set "
             "Complexity=LOW-HIGH), or classify every beat as normal with the line menu "
             "Rhyth|AllBeatsNormal\n";
  }
  return lines;
}

std::string NoIntervalLine(const BeatUsage& usage) {
  return "no interval entered the analysis (" + BeatsFound(usage.found) +
         "), so it has no measurements";
}

void PrintLines(const std::string& lines, const std::string& prefix, std::FILE* err) {
  std::size_t start = 0;
  for (std::size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
    std::fprintf(err, "%s%s\n", prefix.c_str(), lines.substr(start, end - start).c_str());
  }
}

void BeatUsageNotes::Tell(AnalysisSession& session, const std::string& where, bool asked,
                          std::FILE* err) {
  if (!session.IsOpen()) return;
  const AnalysisResults results = session.ResultsWithoutMeasurements();
  // A cleared analysis went with its hand edits: none of them is found.
  if (m_edits && !asked && results.Analysed()) {
    const std::string found = NowFoundLine(AddedNowFound(*m_edits, results.edits));
    if (!found.empty()) std::fprintf(err, "%s: %s\n", where.c_str(), found.c_str());
  }
  m_edits = results.edits;
  std::string note;
  if (results.Analysed()) {
    const BeatUsage usage = CountBeatUsage(results.beats);
    note = BeatUsageLines(usage, results.setup, UsageAdvice::kScriptLines);
    if (usage.entered == 0 && usage.found > 0) note += NoIntervalLine(usage) + "\n";
    for (const std::string& caution : results.cautions) note += caution + "\n";
  }
  if (note == m_told) return;
  m_told = note;
  PrintLines(note, where + ": ", err);
}

}  // namespace PendrelHost
