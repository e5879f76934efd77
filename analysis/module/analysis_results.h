// What the analysis document shows of its last analysis, for a host without the module's views:
// the measurements in the order of the measurement table (display name, unit, value), the
// beats the analysis read, one row each, the settings that made it (its region, source and
// classifier limits), and the lines that say what its spectral figures cannot bear and what the
// classifier's limits left out, as its report shows them. The analysis document answers this
// interface; the object it gives is a snapshot taken when it was asked for, and stays valid
// after later analyses.
#pragma once

#include "platform/win32/bstr.h"
#include "platform/win32/unknown.h"

namespace Rhyth {

// How a beat stands in the analysis, as its mark's tooltip names it.
enum RhythBeatState : DWORD {
  kRhythBeatNormal = 0,        // classified normal, in the RR series
  kRhythBeatEctopicRR = 1,     // its RR lies outside the RR limits
  kRhythBeatEctopicFF = 2,     // its form factor lies outside the complexity limits
  kRhythBeatEctopicBoth = 3,   // both
  kRhythBeatUnused = 4,        // classified normal, but left out with the beat before it
  kRhythBeatUnclassified = 5,  // no RR, or no change of RR, to classify it by
};

struct RhythBeatRow {
  LONG record;
  LONG tick;
  double time;   // seconds from the document start
  double rr;     // seconds; NaN for the first beat of a run
  DWORD beatClass;  // 0 normal; 0xFF unclassified; bit 0 RR, bit 1 FF outside its limits
  double ff;
  DWORD userAdded;  // 1 when the user added the beat
  DWORD state;      // a RhythBeatState
  DWORD entered;    // 1 when its interval entered the RR series (an ectopic beat does when
                    // ectopic beats are not excluded)
};

// The settings of the analysis: its region in record positions (both records 0x7FFFFFFF when
// none is set; an end offset of 0x7FFFFFFF is the end of its record, an end record of
// 0x7FFFFFFE the open end of an analysis while sampling), its source channel, the
// classifier's limits, inclusive, in the units the settings keep them, and the spectrum's
// bands.
struct RhythAnalysisSetup {
  LONG startOffset;
  LONG startRecord;
  LONG endOffset;
  LONG endRecord;
  DWORD sourceChannel;  // index among the data document's channels
  DWORD markersShown;   // 1 when the beat marks are shown on the source channel
  DWORD excludeEctopic; // 1 when ectopic beats are left out of the RR series
  double rrLow;         // s
  double rrHigh;        // s
  double complexityLow;
  double complexityHigh;
  double vlfLow;  // Hz
  double vlfHigh;
  double lfLow;
  double lfHigh;
  double hfLow;
  double hfHigh;
};

// A grown interface takes a new id: a host asks for the id of the table it was built with, and a
// module that answers it has every method of that table.
struct IRhythAnalysisResults : IUnknown {
  PLATFORM_INTERFACE_ID("2e210958-c658-4264-90df-7a5cb64f02fd");
  using Base = IUnknown;
  virtual HRESULT GetMeasurementCount(DWORD* count) = 0;
  // Name and unit are allocated for the caller; the value is NaN when the analysis gives none.
  virtual HRESULT GetMeasurement(DWORD index, BSTR* name, BSTR* unit, double* value) = 0;
  virtual HRESULT GetBeatCount(DWORD* count) = 0;
  virtual HRESULT GetBeat(DWORD index, RhythBeatRow* row) = 0;
  // The places of the beats the user added (`removed` FALSE) or removed by hand, kept with the
  // document whether or not they lie in the analysed region, in record and tick order.
  virtual HRESULT GetHandEditCount(BOOL removed, DWORD* count) = 0;
  virtual HRESULT GetHandEdit(BOOL removed, DWORD index, LONG* record, LONG* tick) = 0;
  virtual HRESULT GetSetup(RhythAnalysisSetup* setup) = 0;
  // The cautions on the spectral figures, one line each (analysis/engine/spectrum_cautions.h);
  // the text is allocated for the caller.
  virtual HRESULT GetCautionCount(DWORD* count) = 0;
  virtual HRESULT GetCaution(DWORD index, BSTR* text) = 0;
  // What the classifier's limits left out and how to keep those beats, as the report says it
  // (analysis/engine/beats_left_out.h): the lines, each ending in a line end, none when the
  // limits left nothing out. The two ways to keep the beats are the caller's words: `byLimits`
  // follows "To keep them,", `allNormal` follows "or". The text is allocated for the caller.
  virtual HRESULT GetLeftOutLines(const WCHAR* byLimits, const WCHAR* allNormal, BSTR* text) = 0;
  // The line (no line end) that says no interval entered the analysis, with the beats found.
  virtual HRESULT GetNoIntervalLine(BSTR* text) = 0;
  // The classifier's limits as they are told (analysis/engine/limit_text.h): once widened to
  // the beats found, each to four significant digits, rounded outward.
  virtual HRESULT GetWidenedLimitsText(BSTR* text) = 0;

 protected:
  ~IRhythAnalysisResults() = default;
};

// The id of the interface before it grew its last three methods (GetLeftOutLines,
// GetNoIntervalLine and the limits text), which hosts built before then ask for. The module
// answers it with the interface above, whose table begins with every method those hosts call; a
// host built now never asks for it, so that a module answering only it is not called past its
// table.
inline constexpr GUID kRhythAnalysisResultsEarlierIid = win32::ParseGuid("b7d24e90-6a31-4c8f-9e5d-13f0a8c27b64");

}  // namespace Rhyth
