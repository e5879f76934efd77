/*
 * Counts the beats of an analysis by how they were used, and builds the lines the user is told
 * about them. NoBeatsLine explains an analysis that found nothing, either by the length of the
 * analysed span or by the recording's channels. BeatUsageNotes::Tell prints what a script line
 * changed: the hand-added beats that are now detected, and the left-out account. It keeps the last
 * edits and note between calls, so it is meant to be called after each line run on one document.
 */
#include "host/cli/beat_usage.h"

#include <algorithm>
#include <cstdio>

#include "core/seconds_text.h"
#include "host/document/data_document.h"

namespace PendrelHost {

BeatUsage CountBeatUsage(const BeatRows& beats) {
  BeatUsage usage;
  for (const Rhyth::RhythBeatRow& beat : beats) {
    ++usage.found;
    usage.entered += beat.entered ? 1 : 0;
    // A beat counts as unclassified only when it did not enter the series; an entered beat counts
    // once, in `entered`, whatever its state.
    usage.unclassified += !beat.entered && beat.state == Rhyth::kRhythBeatUnclassified ? 1 : 0;
  }
  return usage;
}

namespace {

constexpr double kMillisecondsInASecond = 1000.0;

// Within one record of the recording: its start and end in the recording's seconds, and whether
// it is the whole record.
struct AnalysedSpan {
  double start = 0, end = 0;
  bool wholeRecord = false;
};

// There is no span without an analysis, for a region running over more than one record, or when
// its record is out of the recording's range.
std::optional<AnalysedSpan> SpanOf(const Recording& recording, const AnalysisSetup& setup) {
  if (!setup.Analysed() || setup.startRecord != setup.endRecord || setup.startRecord < 0 ||
      std::size_t(setup.startRecord) >= recording.RecordCount()) {
    return std::nullopt;
  }
  const std::size_t record = std::size_t(setup.startRecord);
  const int64_t ticks = recording.TickCount(record);
  // The end is clamped to the record's ticks: endOffset 6000 in a 5000-tick record at 250 Hz ends
  // 20 s after the record's start, and with startOffset 0 this is the whole record.
  const int64_t last = std::min<int64_t>(setup.endOffset, ticks);
  const double rate = recording.SampleRate(), start = recording.RecordStartTime(record);
  return AnalysedSpan{start + double(setup.startOffset) / rate, start + double(last) / rate,
                      setup.startOffset == 0 && last == ticks};
}

// A span shorter than the longest interval the limits take may lie wholly between two beats:
// it is too short to tell anything of the channel, and no other channel is a remedy.
std::string TooShortText(const Recording& recording, const AnalysedSpan& span, double longest) {
  const double rate = recording.SampleRate();
  const std::string length = Quor::SampleSecondsText(span.end - span.start, rate);
  char limit[32];
  // %.9g keeps the limit short: a limit of 1.5 s prints as 1500 ms.
  std::snprintf(limit, sizeof limit, "%.9g", longest * kMillisecondsInASecond);
  return (span.wholeRecord ? ": its " + length
                           : " from " + Quor::SampleSecondsText(span.start, rate) + " to " +
                                 Quor::SampleSecondsText(span.end, rate) + ": the " + length +
                                 " selected") +
         " is shorter than one RR interval (the limits take intervals up to " + limit + " ms); " +
         (span.wholeRecord ? "a longer recording" : "a longer selection") + " may hold beats";
}

}  // namespace

std::string NoBeatsLine(DataDocument& data, const AnalysisSetup& setup, const std::string& where) {
  const Recording& recording = data.Source();
  std::string line = "no beats found in " + where;
  const std::optional<AnalysedSpan> span = SpanOf(recording, setup);
  // rrHigh is in seconds, like the span: a 1.2 s selection under a 1.5 s limit is called too
  // short, and no channel list follows.
  if (span && span->end - span->start < setup.rrHigh) {
    return line + TooShortText(recording, *span, setup.rrHigh);
  }
  // A single-channel recording has no other channel to suggest, so the line ends at `where`.
  if (recording.ChannelCount() < 2) return line;
  const auto named = [&](std::size_t channel) {
    return std::to_string(channel) + " " + recording.Channel(channel).title;
  };
  // The analysed channel is named only when its index lies within the recording; the list of every
  // channel follows either way.
  if (setup.sourceChannel < recording.ChannelCount()) {
    line += "'s channel " + named(setup.sourceChannel);
  }
  line += "; --channel N|NAME analyses another of its channels:";
  for (std::size_t channel = 0; channel < recording.ChannelCount(); ++channel) {
    line += (channel ? ", " : " ") + named(channel);
  }
  return line;
}

void PrintLines(const std::string& lines, const std::string& prefix, std::FILE* err) {
  std::size_t start = 0;
  // Only text ending in '\n' is printed: a trailing piece without one is not printed, and an empty
  // string prints nothing.
  for (std::size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
    std::fprintf(err, "%s%s\n", prefix.c_str(), lines.substr(start, end - start).c_str());
  }
}

void BeatUsageNotes::Tell(AnalysisSession& session, const std::string& where, bool asked,
                          std::FILE* err) {
  // With no document open nothing is told, and the stored edits and note stay as they were.
  if (!session.IsOpen()) return;
  const AnalysisResults results = session.ResultsWithoutMeasurements();
  // A cleared analysis went with its hand edits: none of them is found.
  if (m_edits && !asked && results.Analysed()) {
    const std::string found = NowFoundLine(AddedNowFound(*m_edits, results.edits));
    if (!found.empty()) std::fprintf(err, "%s: %s\n", where.c_str(), found.c_str());
  }
  // Kept on every call, so the next line compares against this line's edits.
  m_edits = results.edits;
  std::string note;
  if (results.Analysed()) {
    const BeatUsage usage = CountBeatUsage(results.beats);
    note = results.usageTexts.LeftOut(UsageAdvice::kScriptLines);
    // The no-interval line is added only when beats were found but none of them entered the RR
    // series.
    if (usage.entered == 0 && usage.found > 0) note += results.usageTexts.noInterval + "\n";
    for (const std::string& caution : results.cautions) note += caution + "\n";
  }
  // An unchanged account is not told again; an empty note after a non-empty one is stored but
  // prints nothing.
  if (note == m_told) return;
  m_told = note;
  PrintLines(note, where + ": ", err);
}

}  // namespace PendrelHost
