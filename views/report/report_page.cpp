/*
 * Turns the analysis engine's figures into the report's HTML. Fill feeds a boost::format built
 * from the template, one Feed call per section, in the order of its placeholders. Any format error
 * becomes the mismatch message, with the escaped error text in place of %1. Every number passes
 * through Number, which picks the count of decimals from the value's order of magnitude.
 * MessagePage wraps plain paragraphs into a standalone page titled with the document's name; it
 * serves both message texts and the no-figures page.
 */
#include "views/report/report_page.h"

#include <boost/format.hpp>
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/engine/hrv_spectrum.h"
#include "analysis/engine/spectrum_cautions.h"
#include "analysis/module_strings.h"
#include "views/report/beat_notes.h"
#include "views/report/eng_value.h"
#include "views/report/html_text.h"

namespace Rhyth {

namespace {

constexpr UINT kNoTemplateText = 1007;
constexpr UINT kTemplateMismatchText = 1008;

constexpr wchar_t kSeconds[] = L"s";
constexpr wchar_t kBeatsPerMinute[] = L"BPM";
constexpr wchar_t kPercent[] = L"%";
constexpr wchar_t kHertz[] = L"Hz";
constexpr wchar_t kNoUnit[] = L"";
// Times show in milliseconds, powers as square milliseconds: the prefix of s², applied twice.
constexpr int32_t kMilliExponent = -3;
constexpr int32_t kPowerExponent = -6;
constexpr int32_t kPowerHeaderExponent = -3;

std::string Utf8(const std::wstring& text) {
  std::u16string units;
  for (wchar_t c : text) units += char16_t(c);  // the module's units all lie in the BMP
  return Quor::String(units).ToUtf8String();
}

// How the report writes every number: in the unit its row or column names (`value` in a base
// unit, shown at the prefix `exponent`: -3 for s as ms, -6 for s² as ms²), as a plain decimal,
// never with an exponent or a prefix of its own, so that each column reads in one notation. A
// measured figure keeps at least four significant digits, trailing zeros too; a setting (a band
// edge, a threshold) reads as it was given, up to six. A value the analysis has none of reads
// "n/a".
std::string Number(double value, const wchar_t* unit, int32_t exponent, bool measured) {
  // The value at the shown prefix: with exponent -3, 0.8453 s becomes 845.3.
  const double shown = value * PowerOfTen(-exponent);
  // Zero has no digits to keep: it reads "0".
  const bool none = shown == 0.0 || !std::isfinite(shown);
  const int order = none ? 0 : int(std::floor(std::log10(std::fabs(shown))));
  // A measured 845.3 has order 2, so 3 - 2 = 1 decimal gives "845.3", and 0.01234 has order -2, so
  // 5 decimals give "0.01234". A setting of 0.04 gets 5 + 2 = 7 decimals, which the trimming below
  // cuts back.
  const int32_t decimals = none ? 0 : std::max(0, (measured ? 3 : 5) - order);
  std::wstring text;
  EngValue(value, unit).Format(text, exponent, decimals, true, L"");
  // Only numbers with a point lose trailing zeros, so a whole "100" keeps its own. "0.1500000 Hz"
  // becomes "0.15 Hz", and "4.0000000" loses its point as well and reads "4".
  if (!measured && text.find(L'.') != std::wstring::npos) {
    // Without a unit there is no space, so the whole text is the number and nothing is appended.
    const std::size_t end = text.find(L' ');
    std::wstring number = text.substr(0, end);
    number.erase(number.find_last_not_of(L'0') + 1);
    if (number.back() == L'.') number.pop_back();
    text = number + (end == std::wstring::npos ? L"" : text.substr(end));
  }
  return Utf8(text);
}

// A measured figure and a setting, each at its row's prefix.
std::string Figure(double value, const wchar_t* unit, int32_t exponent = 0) {
  return Number(value, unit, exponent, true);
}
std::string Setting(double value, const wchar_t* unit) { return Number(value, unit, 0, false); }

std::string Escaped(const Quor::String& text) { return EscapeHtml(text.ToUtf8String()); }

// Each text (plain) as a paragraph, a line each.
std::string Paragraphs(const std::vector<std::string>& texts, const char* start = "<p>") {
  std::string markup;
  for (const std::string& text : texts) {
    // Paragraphs are separated by newlines, and none comes before the first.
    markup += (markup.empty() ? start : std::string("\n") + start) + EscapeHtml(text) + "</p>";
  }
  return markup;
}

}  // namespace

Quor::String ReportPage::MessageText(UINT id) { return ModuleString(id); }

Quor::String ReportPage::Shown(const Quor::String& page, const Quor::String& documentName) {
  const std::string text = page.ToUtf8String();
  // Text that starts with '<' is taken as a page; any other text, such as a message, is wrapped.
  if (text.rfind('<', 0) == 0) return page;
  return MessagePage(documentName, {text});
}

Quor::String ReportPage::MessagePage(const Quor::String& documentName,
                                     const std::vector<std::string>& paragraphs) {
  // Escaped once and used in both the title and the heading.
  const std::string name = Escaped(documentName);
  return Quor::String("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + name +
                      "</title></head>\n<body><h1>" + name + "</h1>" + Paragraphs(paragraphs) +
                      "</body></html>\n");
}

Quor::String ReportPage::NoFiguresPage(const Settings& settings, const AnalysisEngine& engine,
                                       const Quor::String& documentName) {
  return MessagePage(documentName, NoFiguresNotes(settings, engine));
}

Quor::String ReportPage::Fill(const Quor::String& reportTemplate, const Settings& settings,
                              const AnalysisEngine& engine, const ReportHostTexts& texts) {
  // The plain message comes back here, and Shown later wraps it into a page.
  if (reportTemplate.IsEmpty()) return MessageText(kNoTemplateText);
  try {
    // boost::format throws on a malformed template, on too many arguments as they are fed, and on
    // too few when str() is called; each case ends in the catch below.
    boost::format page(reportTemplate.ToUtf8String());
    // The order is binding: each Feed appends its values to the next free placeholders.
    FeedTitle(page, texts);
    FeedGeneral(page, settings, engine, texts);
    FeedTimeDomain(page, settings, engine);
    FeedFrequencyDomain(page, engine, settings.spectrum);
    FeedNonlinear(page, engine);
    FeedNotes(page, settings, engine);
    return Quor::String(page.str());
  } catch (const std::exception& e) {
    std::u16string message(ModuleString(kTemplateMismatchText).c_str());
    // Only the first %1 takes the error text; a message without %1 shows without the reason.
    const std::size_t place = message.find(u"%1");
    const Quor::String why(EscapeHtml(e.what()));
    if (place != std::u16string::npos) message.replace(place, 2, why.c_str());
    return Quor::String(message);
  }
}

void ReportPage::FeedTitle(boost::format& page, const ReportHostTexts& texts) {
  page % Escaped(texts.name);
}

void ReportPage::FeedGeneral(boost::format& page, const Settings& settings,
                             const AnalysisEngine& engine, const ReportHostTexts& texts) {
  const AnalysisRegion& region = settings.analysis.region;
  // Records are shown one-based, and they are widened first so adding one cannot overflow.
  page % (int64_t(region.startRecord) + 1) % Escaped(texts.startText)
       % (int64_t(region.endRecord) + 1) % Escaped(texts.endText);
  // The total is normal plus ectopic beats, summed in 64 bits.
  page % (uint64_t(engine.NormalCount()) + engine.EctopicCount()) % engine.NormalCount()
       % engine.EctopicCount();
}

void ReportPage::FeedTimeDomain(boost::format& page, const Settings& settings,
                                const AnalysisEngine& engine) {
  const TimeDomainStatistics& statistics = engine.TimeDomain();
  page % Figure(statistics.MeanRR(), kSeconds, kMilliExponent)
       % Figure(statistics.MedianRR(), kSeconds, kMilliExponent)
       % Figure(statistics.SDRR(), kSeconds, kMilliExponent)
       % Figure(engine.Segments().SDARR(), kSeconds, kMilliExponent)
       % Figure(statistics.CVRR(), kNoUnit);
  page % Figure(statistics.MeanRate(), kBeatsPerMinute)
       % Figure(statistics.SDRate(), kBeatsPerMinute);
  page % Figure(statistics.SDSD(), kSeconds, kMilliExponent)
       % Figure(statistics.RMSSD(), kSeconds, kMilliExponent);
  // The threshold is held in seconds and shown as a bare count of ms: 0.05 reads "50".
  page % Setting(settings.analysis.prrxThreshold * 1000, kNoUnit)
       % Figure(statistics.PRRx(), kPercent);
}

void ReportPage::FeedFrequencyDomain(boost::format& page, const AnalysisEngine& engine,
                                     const SpectrumParams& bands) {
  // The low edges carry no unit and the high edges carry Hz, so each band reads as one range with
  // a single unit.
  page % Setting(bands.vlfLow, kNoUnit) % Setting(bands.vlfHigh, kHertz)
       % Setting(bands.lfLow, kNoUnit) % Setting(bands.lfHigh, kHertz)
       % Setting(bands.hfLow, kNoUnit) % Setting(bands.hfHigh, kHertz);
  // The power column's heading names the prefix of the squared unit, milli at -3, while the values
  // themselves are scaled by -6.
  page % AnalysisEngine::FormatWithSIPrefix(kPowerHeaderExponent, kPowerUnitText).ToUtf8String();
  const Spectrum& s = engine.SpectrumResults();
  const PowerShares shares = SharesOf(s);
  // Powers are held in s² and shown in ms²: 0.0012 reads "1200".
  const auto power = [](double value) { return Figure(value, kNoUnit, kPowerExponent); };
  const auto share = [](double value) { return Figure(value, kNoUnit); };
  page % power(s.total);
  page % power(s.vlf) % share(shares.vlfPercent);
  page % power(s.lf) % share(shares.lfPercent) % share(shares.lfNormalised);
  page % power(s.hf) % share(shares.hfPercent) % share(shares.hfNormalised);
  page % share(shares.lfToHf);
}

void ReportPage::FeedNonlinear(boost::format& page, const AnalysisEngine& engine) {
  page % Figure(engine.SD1(), kSeconds, kMilliExponent)
       % Figure(engine.SD2(), kSeconds, kMilliExponent);
}

void ReportPage::FeedNotes(boost::format& page, const Settings& settings,
                           const AnalysisEngine& engine) {
  std::string notes = Paragraphs(BeatNotes(settings, engine));
  // Cautions get their own paragraph class; when there are none, nothing is added.
  if (const std::vector<std::string> cautions = SpectrumCautions(engine, settings.spectrum);
      !cautions.empty()) {
    notes += "\n" + Paragraphs(cautions, "<p class=\"caution\">");
  }
  // Fed last, as ready-made markup.
  page % notes;
}

}  // namespace Rhyth
