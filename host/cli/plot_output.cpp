#include "host/cli/plot_output.h"

#include <charconv>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/side_files.h"
#include "host/browser/browser_settings.h"
#include "host/cli/message_line.h"
#include "host/cli/output_files.h"
#include "host/cli/plot_view_page.h"
#include "host/cli/view_thread.h"
#include "platform/pendrel/view_messages.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/utf8_path.h"

namespace PendrelHost {

namespace fs = std::filesystem;

namespace {

// After the SVG has come, how long the image may still take: the page answers the save
// first, so this wait normally ends at once.
constexpr DWORD kImageGraceMs = 2000;

int PlotSide(const std::string& text, const std::string& whole) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument("--plot-size takes WIDTHxHEIGHT in pixels, e.g. 800x600, not '" +
                                whole + "'");
  }
  return value;
}

// Both files of one view, made once it has painted. The view saves the image in a folder of the
// command's own, from where it is copied as every output is written (output_files.h). The save
// is asked for first and its files taken later, so that the other views' pages make their SVGs
// while the SVG of this one crosses to the host and is written.
class PlotSave {
 public:
  PlotSave(PlotViewPage& page, const fs::path& folder, const fs::path& staging)
      : m_page(page),
        m_folder(folder),
        m_staged(PlotFile(staging, page.Kind().plotId, ".png")) {
    std::u16string path = win32::NameFromUtf8Path(m_staged.string());
    path.push_back(u'\0');
    m_page.KeepNextCopy();
    m_page.SendToView(kHostSaveImageMsgId, path.data(), DWORD(path.size() * sizeof(char16_t)));
  }

  // Writes the SVG the page hands over for the image as soon as it has come, taken from the
  // page itself (the view's copy would also draw it into a metafile for the clipboard, which a
  // file does not need), while the host still draws the image from it on the view's thread.
  // When no copy came, Finish writes the page's printable SVG.
  void WriteSvg() {
    std::optional<std::string> svg = m_page.WaitForCopiedSvg();
    if (svg) WriteSvgFile(*svg);
  }

  // Until the page's scripts have ended: the image has been drawn from the SVG by then.
  void WaitForImage() { m_page.WaitForScripts(); }

  // Writes the SVG, unless WriteSvg has, and moves the image into place.
  void Finish() {
    if (!m_svgWritten) WriteSvgFile(m_page.CopiedSvg());
    const fs::path png = PlotFile(m_folder, m_page.Kind().plotId, ".png");
    if (!win32::WaitDispatchingSentMessages([&] { return fs::exists(m_staged); },
                                            kImageGraceMs)) {
      throw SessionError("cannot write " + png.string() + ": the image was not saved");
    }
    CopyWholeFile(m_staged, png);
  }

 private:
  void WriteSvgFile(const std::string& svg) {
    WriteWholeFile(PlotFile(m_folder, m_page.Kind().plotId, ".svg"), svg);
    m_svgWritten = true;
  }

  PlotViewPage& m_page;
  const fs::path& m_folder;
  const fs::path m_staged;
  bool m_svgWritten = false;
};

void TellFailure(AnalysisSession& session, const PlotViewKind& kind, const std::exception& e,
                 std::FILE* err) {
  session.Progress("");
  PrintLine(err, "pendrel: " + std::string(kind.plotId) + ": " + e.what());
}

}  // namespace

fs::path PlotFile(const fs::path& folder, const char* plotId, const char* extension) {
  return folder / (std::string(plotId) + extension);
}

std::vector<fs::path> PlotFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const PlotViewKind& kind : PlotViewKinds()) {
    for (const char* extension : {".png", ".svg"}) files.push_back(PlotFile(folder, kind.plotId, extension));
  }
  return files;
}

ViewFrameSize ParsePlotSize(const std::string& text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) {
    throw std::invalid_argument("--plot-size takes WIDTHxHEIGHT in pixels, e.g. 800x600, not '" +
                                text + "'");
  }
  const ViewFrameSize size{PlotSide(text.substr(0, x), text), PlotSide(text.substr(x + 1), text)};
  if (size.width < kMinimumPlotWidth || size.height < kMinimumPlotHeight) {
    throw std::invalid_argument("--plot-size: the smallest plot is " + std::to_string(kMinimumPlotWidth) + "x" +
                                std::to_string(kMinimumPlotHeight) +
                                " pixels (below it the labels would overlap or be cut), not " + text);
  }
  if (size.width > kMaximumPlotSide || size.height > kMaximumPlotSide) {
    throw std::invalid_argument("--plot-size: each side is at most " + std::to_string(kMaximumPlotSide) +
                                " pixels, not " + text);
  }
  return size;
}

void PreparePlotFolder(const fs::path& folder) {
  const auto refuse = [&](const std::string& why) {
    throw SessionError("cannot write plots into " + folder.string() + ": " + why);
  };
  // A link names the folder to make, as a link names the file of any other output.
  std::string named;
  int linkError = 0;
  if (!Quor::ResolveLinkedTarget(folder.string(), named, linkError)) refuse(FileProblem(linkError));
  std::error_code error;
  fs::create_directories(named, error);
  if (error || !fs::is_directory(folder)) refuse(error ? error.message() : "not a folder");
  const std::string why = FolderUnwritableReason(folder);
  if (!why.empty()) refuse(why);
}

int WritePlots(AnalysisSession& session, const fs::path& folder, ViewFrameSize size, std::FILE* err) {
  const std::size_t count = PlotViewKinds().size();
  const StagingFolder staging;
  int failed = 0;
  // Scripts that the views run in their pages do not hold the views up: every view is opened
  // before any is written, and the pages load, set up and paint side by side.
  const PendrelBrowser::ScriptsWithoutWaiting scriptsWithoutWaiting;
  // Runs one step of a view; a step that fails names the view and counts it.
  const auto attempt = [&](const PlotViewKind& kind, const auto& step) {
    try {
      step();
      return true;
    } catch (const std::exception& e) {
      TellFailure(session, kind, e, err);
      ++failed;
      return false;
    }
  };
  // Each view that marks every beat lives on a thread of its own: the images of those views,
  // which take by far the longest to draw from their SVGs, are then drawn side by side, each on
  // its view's thread, while the main thread draws the others. They go after the pages.
  std::vector<std::unique_ptr<ViewThread>> threads;
  std::vector<std::unique_ptr<PlotViewPage>> pages;
  for (const PlotViewKind& kind : PlotViewOpenOrder()) {
    session.Progress(("Opening the " + std::string(kind.name) + " plot (" +
                      std::to_string(pages.size() + 1) + "/" + std::to_string(count) + ") ...")
                         .c_str());
    ViewThread* thread = nullptr;
    if (kind.marksEveryBeat) thread = threads.emplace_back(std::make_unique<ViewThread>()).get();
    attempt(kind, [&] {
      pages.push_back(std::make_unique<PlotViewPage>(session, kind, size, thread));
    });
  }
  // Each view's save is asked for as soon as it has painted, in whatever order the views paint:
  // the pages make their SVGs side by side while the host draws the images of those that came
  // before, one at a time, as their SVGs arrive.
  std::vector<std::unique_ptr<PlotSave>> saves(pages.size());
  WhenEachPainted(pages, [&](std::size_t index, std::exception_ptr failure) {
    attempt(pages[index]->Kind(), [&] {
      if (failure) std::rethrow_exception(failure);
      saves[index] = std::make_unique<PlotSave>(*pages[index], folder, staging.path);
    });
  });
  // The small plots are written first: their images come long before those of the views that
  // mark every beat, and are written while those are still drawn. Every SVG is written as soon
  // as it comes, before any image is waited for: a large one is written while its image, and
  // that of the other large one, are still drawn from it.
  std::vector<std::size_t> writeOrder;
  for (const bool large : {false, true}) {
    for (std::size_t index = 0; index < pages.size(); ++index) {
      if (pages[index]->Kind().marksEveryBeat == large) writeOrder.push_back(index);
    }
  }
  std::vector<bool> svgFailed(pages.size(), false);
  for (const std::size_t index : writeOrder) {
    const std::unique_ptr<PlotSave>& save = saves[index];
    svgFailed[index] = save && !attempt(pages[index]->Kind(), [&] { save->WriteSvg(); });
  }
  for (std::size_t written = 0; written < writeOrder.size(); ++written) {
    const std::size_t index = writeOrder[written];
    const PlotViewKind& kind = pages[index]->Kind();
    session.Progress(("Writing the " + std::string(kind.name) + " plot (" +
                      std::to_string(written + 1) + "/" + std::to_string(pages.size()) + ") ...")
                         .c_str());
    std::unique_ptr<PlotSave>& save = saves[index];
    if (save && svgFailed[index]) {
      // Named already: the image it still draws is waited for, so that its view closes idle.
      try {
        save->WaitForImage();
      } catch (const std::exception&) {
      }
    } else if (save && attempt(kind, [&] { save->WaitForImage(); })) {
      attempt(kind, [&] { save->Finish(); });
    }
    // Its page and the SVG it drew go as soon as its files are written. The heap keeps that
    // memory: the views with large SVGs draw side by side, so giving it back would not lower
    // the peak, and the next view to need it would pay for it again in page faults.
    save.reset();
    pages[index].reset();
  }
  session.Progress("");
  return failed;
}

}  // namespace PendrelHost
