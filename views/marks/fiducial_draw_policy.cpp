#include "views/marks/fiducial_draw_policy.h"

#include <cmath>
#include <string>

#include "analysis/engine/beat_state.h"
#include "views/report/eng_value.h"

namespace Rhyth {

namespace {

// The texts hold no character beyond the 16-bit range (the prefix letters and units).
void AppendWide(std::u16string& out, const std::wstring& text) {
  for (wchar_t c : text) out += char16_t(c);
}

std::wstring RRText(double rr) {
  static const std::wstring kNoData = L"no data";
  if (std::isnan(rr)) return kNoData;
  std::wstring text;
  EngValue(rr, L"s").Format(text, -3, 4, false, L"");
  return text;
}

std::wstring FFText(double ff) {
  std::wstring text;
  EngValue(ff, L"").ToText(text, L"");
  return text;
}

}  // namespace

COLORREF FiducialDrawPolicy::MarkColour(const FiducialEvent& beat) {
  return kBeatMarkColours[DWORD(MarkOf(beat))];
}

BeatMark FiducialDrawPolicy::MarkOf(const FiducialEvent& beat) {
  return beat.IsValid() ? MarkOfReadBeat(beat.flags) : BeatMark::kUnclassified;
}

BeatMark FiducialDrawPolicy::MarkOfReadBeat(DWORD flags) {
  const DWORD kind = flags & kBeatClassMask;
  if (kind == kBeatUnclassified) return BeatMark::kUnclassified;
  if ((flags >> 16) == 1) return BeatMark::kAddedByUser;
  if (kind & kBeatRROutsideLimits) {
    return (kind & kBeatFFOutsideLimits) ? BeatMark::kEctopicBoth : BeatMark::kEctopicRR;
  }
  if (kind & kBeatFFOutsideLimits) return BeatMark::kEctopicFF;
  if (kind != 0) return BeatMark::kUnclassified;
  return (flags & kBeatAdmitted) == kBeatAdmitted ? BeatMark::kNormal : BeatMark::kUnused;
}

// The texts are made on first use and live as long as the module.
const Quor::String& FiducialDrawPolicy::ClassText(const FiducialEvent& beat) {
  static const Quor::String kUnknown(u"Unknown");
  static const Quor::String kEctopic(u"Ectopic");
  static const Quor::String kNormal(u"Normal");
  static const Quor::String kUnused(u"Unused");
  const BeatState state = StateOf(beat);
  if (state == BeatState::kUnclassified) return kUnknown;
  if (IsEctopic(state)) return kEctopic;
  return state == BeatState::kNormal ? kNormal : kUnused;
}

// "Rhyth Beat %1: RR = %2; FF = %3 (%4)", put together piece by piece: the host asks for a
// tooltip per beat it draws, and a positional format stream costs more than the rest of the
// tooltip together.
Quor::String FiducialDrawPolicy::MarkText(const FiducialEvent& beat) {
  std::u16string text = u"Rhyth Beat ";
  AppendWide(text, std::to_wstring(beat.beatNumber));
  text += u": RR = ";
  AppendWide(text, RRText(beat.rr));
  text += u"; FF = ";
  AppendWide(text, FFText(beat.ff));
  text += u" (";
  text += ClassText(beat).c_str();
  text += u')';
  return Quor::String(text);
}

}  // namespace Rhyth
