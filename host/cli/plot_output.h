// The analysis's plots as files: the six plot views opened on the session's analysis in frames
// of the asked size, all before any is written, so that their pages load and paint side by side
// (the scripts the views run in their pages meanwhile do not wait: no page is ever waited for
// while another's call is answered); then each, once it has painted, written as
// DIR/<plot id>.png through its plot window's image save and as DIR/<plot id>.svg, the
// printable SVG its page handed over for that image, and closed. The views that mark every beat
// each live on a view thread of their own (view_thread.h), so that their images, the slowest to
// draw, are drawn side by side. A view that fails is named and the others are still written.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/cli/analysis_session.h"

namespace PendrelHost {

// The smallest plot whose labels can all be laid out: the plots keep fixed margins (75 pixels
// for each scale, 40 above and right of the data), their longest axis titles ("Delta RR
// Interval (ms)" across, "Next RR Interval (ms)" up) must fit beside the data area, and each
// scale must show at least two labelled ticks apart. Below it, labels would overlap or be cut.
inline constexpr int kMinimumPlotWidth = 240;
inline constexpr int kMinimumPlotHeight = 180;
inline constexpr int kMaximumPlotSide = 4000;
// "WIDTHxHEIGHT" in pixels, from kMinimumPlotWidth by kMinimumPlotHeight up to
// kMaximumPlotSide each way; throws std::invalid_argument saying what is wrong.
ViewFrameSize ParsePlotSize(const std::string& text);

// The file of the view whose plot id is `plotId` that WritePlots writes into `folder`, with
// `extension` (".png" or ".svg").
std::filesystem::path PlotFile(const std::filesystem::path& folder, const char* plotId, const char* extension);

// Every file WritePlots writes into `folder`.
std::vector<std::filesystem::path> PlotFiles(const std::filesystem::path& folder);

// Makes the folder when it is missing and makes sure files can be written in it; throws
// SessionError saying why not.
void PreparePlotFolder(const std::filesystem::path& folder);

// Writes the plots; each view that fails is one line on `err`. The number that failed.
int WritePlots(AnalysisSession& session, const std::filesystem::path& folder, ViewFrameSize size,
               std::FILE* err);

}  // namespace PendrelHost
