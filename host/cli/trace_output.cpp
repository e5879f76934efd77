/*
 * Draws a stretch of the first record of the session's recording as an SVG file. It picks the
 * channel the beat marks are shown on, or else the analysed channel, and turns the requested
 * seconds into ticks of the first record. It reads just those samples and hands them to TraceSvg
 * with a caption, unit, start time, tick period and any marks, then writes the text through
 * WriteWholeFile. The output target is checked before anything is read.
 */
#include "host/cli/trace_output.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/seconds_text.h"
#include "host/cli/event_marks.h"
#include "host/cli/output_files.h"
#include "host/cli/trace_svg.h"

namespace PendrelHost {

void WriteTrace(AnalysisSession& session, const std::filesystem::path& path,
                std::optional<double> from, std::optional<double> to) {
  session.CheckOutputTarget(path);
  DataDocument& data = session.Data();
  const Recording& recording = data.Source();
  if (recording.RecordCount() == 0) throw SessionError("no trace to draw: the recording is empty");
  // The channel the marks are shown on; with the marks hidden, the analysed channel bare.
  const std::optional<MarkedEventChannel> marked = MarkedEventChannel::Find(data);
  // With no marked channel, or with marks found but shown on no channel, the analysed channel is
  // drawn and no marks are added.
  std::optional<std::size_t> channel = marked ? marked->ShownOn(data) : std::nullopt;
  const bool withMarks = channel.has_value();
  if (!channel) {
    const AnalysisSetup setup = session.Setup();
    if (!setup.Analysed()) throw SessionError("no trace to draw: the document holds no analysis");
    if (setup.sourceChannel >= recording.ChannelCount()) {
      throw SessionError("no trace to draw: the analysed channel is no channel of the recording");
    }
    channel = setup.sourceChannel;
  }
  // Times count from the document's start, wherever the first record starts; without a span,
  // the trace begins where the record does.
  const int64_t ticks = recording.TickCount(0);
  const double rate = recording.SampleRate();
  const double recordStart = recording.RecordStartTime(0);
  // For example, recordStart 2.5 s at 1000 Hz with no span gives start 2.5 and end 12.5, so first
  // tick 0 and last tick 10000, unless the record holds fewer ticks.
  const double start = from.value_or(std::max(0.0, recordStart));
  const double end = to.value_or(start + kDefaultTraceSeconds);
  if (!(start >= 0) || !(end > start)) {
    throw SessionError("the trace must start at 0 s or later and end after it starts");
  }
  const auto tickAt = [&](double seconds) {
    // Clamping puts times before the record at tick 0 and keeps very large times within int64
    // range before rounding.
    return std::llround(std::clamp((seconds - recordStart) * rate, 0.0, 9.0e18));
  };
  const int64_t first = tickAt(start);
  const int64_t last = std::min<int64_t>(tickAt(end), ticks);
  if (first >= ticks) throw SessionError("the trace starts after the recording ends");

  const ChannelInfo& info = recording.Channel(*channel);
  TracePicture picture;
  picture.caption = info.title + ", " +
                    Quor::SampleSecondsText(recordStart + double(first) / rate, rate) + " to " +
                    Quor::SampleSecondsText(recordStart + double(last) / rate, rate);
  picture.unit = info.unit;
  picture.start = recordStart + double(first) / rate;
  picture.period = recording.TickPeriod();
  // Only the ticks drawn are read: a long recording stays in its file.
  std::vector<float> shown(std::size_t(last - first));
  recording.ReadSamples(0, *channel, first, shown);
  picture.samples = shown;
  if (withMarks) picture.marks = marked->Marks(0, first, last);

  WriteWholeFile(path, TraceSvg(picture));
}

}  // namespace PendrelHost
