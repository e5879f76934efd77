/*
 * Reads the module's beat usage texts into UTF-8 strings: one left-out text for each kind of
 * advice, its remedies worded for the command line or for a script, plus the no-interval and
 * widened-limits texts.
 */
#include "host/cli/beat_usage_texts.h"

#include "core/quor_string.h"

namespace PendrelHost {

namespace {

// The two remedies the module's left-out text offers, in the words of one kind of advice.
struct WaysToKeep {
  const char16_t* byLimits;
  const char16_t* allNormal;
};

// By UsageAdvice.
constexpr WaysToKeep kWaysToKeep[] = {
    {u"give limits that hold them (--set 'RR Interval=LOW-HIGH' in ms, --set "
     u"'Complexity=LOW-HIGH')",
     u"add --all-normal to classify every beat as normal"},
    {u"set limits that hold them (set RR Interval=LOW-HIGH in ms, set Complexity=LOW-HIGH)",
     u"classify every beat as normal with the line menu Rhyth|AllBeatsNormal"},
};

// The text the module allocated, which is then freed; empty when the call failed.
template <class Call>
std::string Taken(Call call) {
  // Starts null, so a call that fails without writing leaves nothing to free; SysFreeString
  // accepts null.
  BSTR text = nullptr;
  std::string taken;
  if (SUCCEEDED(call(&text)) && text) {
    taken = Quor::String(std::u16string(text, SysStringLen(text))).ToUtf8String();
  }
  SysFreeString(text);
  return taken;
}

}  // namespace

BeatUsageTexts ReadBeatUsageTexts(Rhyth::IRhythAnalysisResults& results) {
  BeatUsageTexts texts;
  // The table is indexed by the same advice number as leftOut, so it must hold one entry per slot.
  static_assert(std::size(kWaysToKeep) == std::tuple_size_v<decltype(texts.leftOut)>);
  for (std::size_t advice = 0; advice < texts.leftOut.size(); ++advice) {
    const WaysToKeep& ways = kWaysToKeep[advice];
    texts.leftOut[advice] = Taken(
        [&](BSTR* text) { return results.GetLeftOutLines(ways.byLimits, ways.allNormal, text); });
  }
  texts.noInterval = Taken([&](BSTR* text) { return results.GetNoIntervalLine(text); });
  texts.widenedLimits = Taken([&](BSTR* text) { return results.GetWidenedLimitsText(text); });
  return texts;
}

}  // namespace PendrelHost
