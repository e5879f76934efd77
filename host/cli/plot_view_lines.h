// The `pendrel run` lines that work a plot view's own controls, as a person does in its window:
// the range dialog of a scale (its menu's "Set Scale...", the dialog's fields typed by their
// labels), a scale's zoom-in and zoom-out buttons, the view's copy (the clipboard's metafile or
// SVG text written to a file) and its print (the page printed to a PDF file). Each line opens
// its view on the session's analysis, waits for the plot's paint, acts through the page's own
// buttons and the plot window's menu, dialog, clipboard and print job, and closes the view
// again. A scale's range, however set, is kept in the document, so the view's next picture
// shows it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/cli/analysis_session.h"
#include "host/cli/script_lines.h"

namespace PendrelHost {

// Runs the line when it is one of these: false for any other line ("print" without a view and
// a file is the measurements' print). A file's name is the rest of its line, blanks and all.
// Throws std::invalid_argument for a line that does not fit, SessionError when the view refused
// or the page failed.
bool RunPlotViewLine(AnalysisSession& session, const ScriptLine& line, std::FILE* out);

}  // namespace PendrelHost
