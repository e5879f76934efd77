// The report's page: the template filled with the figures of the current analysis, as many as
// it has (one interval gives some), or, in place of a report, a page of its own that says
// what was found, why there are no figures and how to get them (no interval entered), or one of
// the message texts (not analysed, no template or a template that does not fit). Every figure
// is the analysis engine's own, as the measurements and the plots read it; this only writes it.
// Built anew on every change of the analysis.
#pragma once

#include <boost/format/format_fwd.hpp>
#include <string>
#include <vector>

#include "analysis/engine/analysis_engine.h"
#include "analysis/settings/settings.h"
#include "core/quor_string.h"

namespace Rhyth {

// The texts the host gives for the report, as the host wrote them (not yet escaped).
struct ReportHostTexts {
  Quor::String name;       // the document's name
  Quor::String startText;  // the time of the region's start
  Quor::String endText;    // the time of the region's end
};

class ReportPage {
 public:
  // The page for the analysis; `hostTexts` is asked for only when a report is shown.
  template <class HostTexts>
  static Quor::String Build(const Quor::String& reportTemplate, const Settings& settings,
                            const AnalysisEngine& engine, HostTexts&& hostTexts) {
    if (!settings.analysis.region.IsSet()) return MessageText(kNotAnalysedText);
    if (engine.RRIntervals().GetCount() == 0) {
      return NoFiguresPage(settings, engine, hostTexts().name);
    }
    return Fill(reportTemplate, settings, engine, hostTexts());
  }

  // The page as the browser shows it: a page as it is; a message text (which is not markup) as
  // a page of its own (below).
  static Quor::String Shown(const Quor::String& page, const Quor::String& documentName);

  // Each feeds its places of the template, in order.
  static void FeedTitle(boost::format& page, const ReportHostTexts& texts);
  static void FeedGeneral(boost::format& page, const Settings& settings,
                          const AnalysisEngine& engine, const ReportHostTexts& texts);
  static void FeedTimeDomain(boost::format& page, const Settings& settings,
                             const AnalysisEngine& engine);
  static void FeedFrequencyDomain(boost::format& page, const AnalysisEngine& engine,
                                  const SpectrumParams& bands);
  static void FeedNonlinear(boost::format& page, const AnalysisEngine& engine);
  // How many of the beats found entered the analysis, what the classifier's limits left out
  // and how to keep it (beat_notes.h), and the cautions on its spectral figures, in the words
  // the command line prints them in (spectrum_cautions.h).
  static void FeedNotes(boost::format& page, const Settings& settings,
                        const AnalysisEngine& engine);

 private:
  static constexpr UINT kNotAnalysedText = 13;

  static Quor::String MessageText(UINT id);
  // A UTF-8 HTML page titled with the document's name that shows the name and then each
  // paragraph (plain text), so that it prints as a page of its own that says which recording
  // it is of.
  static Quor::String MessagePage(const Quor::String& documentName,
                                  const std::vector<std::string>& paragraphs);
  // The page when no interval entered the analysis.
  static Quor::String NoFiguresPage(const Settings& settings, const AnalysisEngine& engine,
                                    const Quor::String& documentName);
  // A missing template, or one that does not fit the figures, gives a message that says why.
  static Quor::String Fill(const Quor::String& reportTemplate, const Settings& settings,
                           const AnalysisEngine& engine, const ReportHostTexts& texts);
};

}  // namespace Rhyth
