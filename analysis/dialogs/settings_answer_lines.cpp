/*
 * Applies typed "NAME=VALUE" lines to a SettingsAnswerTarget, one line at a time.
 * ApplySettingsAnswerLine turns the UTF-16 line into UTF-8 and hands it to ApplyLine. ApplyLine
 * picks a preset, a channel, the selection flag, a pair of edits or a single field. SetField
 * checks a value and writes it into the target's copy, unless ShowValue takes it first. Any line
 * that cannot be applied throws a Refusal, whose text becomes the returned message. After all
 * lines, CheckSettingsTogether tests the values that depend on each other.
 */
#include "analysis/dialogs/settings_answer_lines.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "analysis/dialogs/answer_words.h"
#include "analysis/module_strings.h"

namespace Rhyth {

namespace {

// Only this type is caught in ApplySettingsAnswerLine, so any other exception passes out of it.
class Refusal : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Selects which of a Field's accessors is used and which extra check SetField makes: kCount wants
// a whole number, kFlag wants 0 or 1.
enum class Kind { kNumber, kCount, kFlag };

// A field the dialog shows, by its label (and the name it was first answered
// by, still accepted), the least value it takes and where it is kept.
struct Field {
  // Matched folded against the typed name and quoted in refusals; FieldNamed and ShowValue compare
  // it exactly.
  const char *label;
  const char *formerName;
  Kind kind;
  double least; // the value must be above this (at or above when `inclusive`)
  bool inclusive;
  // Exactly one accessor is non-null, the one for `kind`; it returns the member's address inside
  // the Settings it is given.
  double *(*number)(Settings &);
  DWORD *(*count)(Settings &);
  BYTE *(*flag)(Settings &);
};

// A captureless lambda converts to the plain function pointer the struct holds; the other two
// accessors are left null.
#define RHYTH_NUMBER(label, former, least, inclusive, member)                  \
  {                                                                            \
    label, former, Kind::kNumber, least, inclusive,                            \
        [](Settings &s) { return &s.member; }, nullptr, nullptr                \
  }
// Counts are inclusive, so least 0 admits 0 and least 1 refuses 0.
#define RHYTH_COUNT(label, former, least, member)                              \
  {                                                                            \
    label, former, Kind::kCount, least, true, nullptr,                         \
        [](Settings &s) { return &s.member; }, nullptr                         \
  }
// Least 0 inclusive lets 0 and 1 through the bound check; SetField's flag check refuses other
// non-negative values.
#define RHYTH_FLAG(label, former, member)                                      \
  {                                                                            \
    label, former, Kind::kFlag, 0, true, nullptr, nullptr,                     \
        [](Settings &s) { return &s.member; }                                  \
  }

// The halves of the dialog's pairs of edits ("RR Interval: low - high") have no
// label of their own; they go by the names below, or together by the pair's.
const Field kFields[] = {
    RHYTH_NUMBER("Low pass filter", nullptr, 0, false, detection.lowPassCutoff),
    RHYTH_NUMBER("Window", "Auto levelling", 0, false,
                 detection.levellingWindow),
    RHYTH_NUMBER("Noise", nullptr, 0, true, detection.noiseLevel),
    RHYTH_NUMBER("Minimum peak height", nullptr, 0, false,
                 detection.minPeakHeight),
    RHYTH_NUMBER("Typical QRS width", nullptr, 0, false, detection.qrsWidth),
    RHYTH_NUMBER("Minimum period", nullptr, 0, false, detection.minPeriod),
    RHYTH_NUMBER("RR low limit", nullptr, 0, true, classifier.rrLow),
    RHYTH_NUMBER("RR high limit", nullptr, 0, false, classifier.rrHigh),
    RHYTH_NUMBER("Complexity low limit", nullptr, 0, true,
                 classifier.complexityLow),
    RHYTH_NUMBER("Complexity high limit", nullptr, 0, false,
                 classifier.complexityHigh),
    RHYTH_NUMBER("Histogram bin width", "Bin width", 0, false,
                 analysis.binWidth),
    RHYTH_COUNT("Auto", "Automatic bin width", 0, analysis.automaticBinWidth),
    RHYTH_NUMBER("pRR threshold", "pRRx threshold", 0, false,
                 analysis.prrxThreshold),
    RHYTH_NUMBER("SDARR averaging", "SDARR segment", 0, false,
                 analysis.sdarrSegmentLength),
    RHYTH_FLAG("Exclude ectopics from analysis", "Exclude ectopics",
               analysis.excludeEctopic),
    RHYTH_NUMBER("Maximum frequency", nullptr, 0, false, spectrum.maxFrequency),
    RHYTH_NUMBER("VLF low", nullptr, 0, true, spectrum.vlfLow),
    RHYTH_NUMBER("VLF high", nullptr, 0, false, spectrum.vlfHigh),
    RHYTH_NUMBER("LF low", nullptr, 0, true, spectrum.lfLow),
    RHYTH_NUMBER("LF high", nullptr, 0, false, spectrum.lfHigh),
    RHYTH_NUMBER("HF low", nullptr, 0, true, spectrum.hfLow),
    RHYTH_NUMBER("HF high", nullptr, 0, false, spectrum.hfHigh),
    RHYTH_COUNT("Number of frequencies", nullptr, 1, spectrum.frequencyCount),
    RHYTH_COUNT("Spectral window", nullptr, 0, spectrum.window),
};

// A pair of edits under one label, answered as "LABEL=LOW-HIGH".
struct FieldPair {
  const char *label;
  // `low` and `high` must equal kFields labels exactly, because FieldNamed finds them by plain
  // comparison.
  const char *low;
  const char *high;
};

// ApplyLine tries these before the single fields.
const FieldPair kPairs[] = {
    {"RR Interval", "RR low limit", "RR high limit"},
    {"Complexity", "Complexity low limit", "Complexity high limit"},
    {"VLF", "VLF low", "VLF high"},
    {"LF", "LF low", "LF high"},
    {"HF", "HF low", "HF high"},
};

#undef RHYTH_NUMBER
#undef RHYTH_COUNT
#undef RHYTH_FLAG

// Accepts only a whole, finite text: "", "1.5x", "1e999" (ERANGE), "nan" and "inf" are all refused
// with `name` in the message.
double Number(const std::string &name, const std::string &text) {
  // strtod only sets errno on a range error, so a value left from an earlier call would refuse a
  // good number.
  errno = 0;
  char *end = nullptr;
  // For empty text `end` stays null; the check below tests text.empty() first, so `end` is not
  // read then.
  const double value = text.empty() ? NAN : std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE ||
      !std::isfinite(value)) {
    throw Refusal(name + " takes a number, not '" + text + "'");
  }
  return value;
}

// Only called with labels from kPairs, and each of them is present in kFields.
const Field &FieldNamed(const char *label) {
  return *std::find_if(std::begin(kFields), std::end(kFields),
                       [&](const Field &field) {
                         return std::string_view(field.label) == label;
                       });
}

// "LOW-HIGH" (blanks allowed around the dash) as the texts of its two numbers;
// a number's own minus sign or exponent is not taken for the dash.
std::pair<std::string, std::string> SplitRange(const std::string &name,
                                               const std::string &text) {
  const char *begin = text.c_str();
  char *end = nullptr;
  // strtod reads the longest number at the start, so in "-0.5-2" it takes "-0.5", and in "1e-3-2"
  // it takes "1e-3"; the next dash is the separator.
  std::strtod(begin, &end);
  const std::string rest = TrimmedText(std::string(end));
  // "a-b" fails as no number, "5" as no dash; "5-" passes here and its empty high half is refused
  // later by Number.
  if (end == begin || rest.empty() || rest[0] != '-') {
    throw Refusal(name + " takes LOW-HIGH, not '" + text + "'");
  }
  // The low half is the text strtod consumed, and the high half is everything after the dash;
  // SetField checks both in full.
  return {TrimmedText(std::string(begin, static_cast<const char *>(end))),
          TrimmedText(rest.substr(1))};
}

// Checks in order: a number, the bound, then the kind's shape; only then does the target see the
// value. Example: "Number of frequencies=0" fails the bound (least 1, inclusive) with "must be at
// least 1".
void SetField(SettingsAnswerTarget &target, const Field &field,
              const std::string &text) {
  const double value = Number(field.label, text);
  if (field.inclusive ? value < field.least : value <= field.least) {
    throw Refusal(std::string(field.label) + " must be " +
                  (field.inclusive ? "at least " : "above ") +
                  (field.least == 0 ? "0" : "1") + ", not " + text);
  }
  // A count must be whole and at most 1e6, so that DWORD(value) below keeps it; "2.5" and "2e7"
  // are refused.
  if (field.kind == Kind::kCount &&
      (value != std::floor(value) || value > 1e6)) {
    throw Refusal(std::string(field.label) + " takes a whole number, not " +
                  text);
  }
  if (field.kind == Kind::kFlag && value != 0 && value != 1) {
    throw Refusal(std::string(field.label) + " takes 0 or 1, not " + text);
  }
  // When the target takes the value itself (the scripted dialog does so for shared band edges),
  // the copy is not written here.
  if (target.ShowValue(field.label, value))
    return;
  Settings &copy = target.Copy();
  switch (field.kind) {
  case Kind::kNumber:
    *field.number(copy) = value;
    return;
  case Kind::kCount:
    *field.count(copy) = DWORD(value);
    return;
  case Kind::kFlag:
    *field.flag(copy) = BYTE(value);
    return;
  }
}

// Presets are compared by folded name and the first match wins, so "large dog" matches "Large
// Dog". The names are gathered as the loop runs and are listed only when none matched.
void PickPreset(SettingsAnswerTarget &dialog, const std::string &name) {
  std::string known;
  for (DWORD preset = 0; preset < kPresetCount; ++preset) {
    const std::string species =
        ModuleString(PresetNameId(preset)).ToUtf8String();
    if (FoldedName(species) == FoldedName(name)) {
      dialog.PickPreset(preset);
      return;
    }
    known += (preset ? ", " : "") + species;
  }
  throw Refusal("no preset is named '" + name + "' (the presets: " + known +
                ")");
}

// A title match comes first; only when no title matches and the text is all digits is it read as
// an index. For example, "3" picks index 3 unless a channel is titled "3".
void ChooseChannel(SettingsAnswerTarget &dialog, const std::string &channel) {
  const auto &choices = dialog.SourceChoices();
  auto chosen =
      std::find_if(choices.begin(), choices.end(), [&](const auto &choice) {
        return FoldedName(choice.title.ToUtf8String()) == FoldedName(channel);
      });
  if (chosen == choices.end() && !channel.empty() &&
      std::all_of(channel.begin(), channel.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    // At most nine digits reach stoul, so it cannot go out of range; longer texts become ~0ul.
    const unsigned long index =
        channel.size() < 10 ? std::stoul(channel) : ~0ul;
    chosen =
        std::find_if(choices.begin(), choices.end(),
                     [&](const auto &choice) { return choice.index == index; });
  }
  // The target may still refuse a found choice; either way the message lists each offered channel
  // as "index title", or says there is none.
  if (chosen == choices.end() || !dialog.ChooseSource(chosen->index)) {
    std::string known;
    for (const auto &choice : choices) {
      known += (known.empty() ? "" : ", ") + std::to_string(choice.index) + " " +
               choice.title.ToUtf8String();
    }
    throw Refusal("no channel '" + channel + "' can be analysed" +
                  (known.empty() ? std::string(" (the recording has none)")
                                 : " (the channels: " + known + ")"));
  }
}

// The line splits at the first '=', so a value may contain '='. The folded name is tried as a
// special key, then as a pair, then as a field or former name; the first match applies.
void ApplyLine(SettingsAnswerTarget &dialog, const std::string &line) {
  const auto equals = line.find('=');
  if (equals == std::string::npos)
    throw Refusal("expected NAME=VALUE, not '" + line + "'");
  const std::string name = TrimmedText(line.substr(0, equals));
  const std::string value = TrimmedText(line.substr(equals + 1));
  const std::string key = FoldedName(name);
  if (key == "preset")
    return PickPreset(dialog, value);
  if (key == "channel")
    return ChooseChannel(dialog, value);
  if (key == "selectiononly") {
    // selectionOnly has no kFields entry; it reaches the target only through SetSelectionOnly.
    const double only = Number("selectionOnly", value);
    if (only != 0 && only != 1)
      throw Refusal("selectionOnly takes 0 or 1, not " + value);
    dialog.SetSelectionOnly(only != 0);
    return;
  }
  for (const FieldPair &pair : kPairs) {
    if (FoldedName(pair.label) == key) {
      // Example: "HF=0.4-0.15" gives ("0.4", "0.15"), LowFirst swaps it, and then HF low and HF
      // high are set in that order. If the high half is refused, the low half stays set.
      const auto [low, high] = LowFirst(SplitRange(pair.label, value));
      SetField(dialog, FieldNamed(pair.low), low);
      return SetField(dialog, FieldNamed(pair.high), high);
    }
  }
  for (const Field &field : kFields) {
    if (FoldedName(field.label) == key ||
        (field.formerName && FoldedName(field.formerName) == key))
      return SetField(dialog, field, value);
  }
  throw Refusal("the settings have no field '" + name +
                "' (pendrel analyse --help lists them)");
}

// Turns the UTF-8 refusal text back into the UTF-16 the public functions return.
std::u16string Said(const Refusal &refusal) {
  return Quor::String::FromUtf8(refusal.what()).ToStdWString();
}

} // namespace

// Empty means the line was applied. A refused line may already have changed the copy, for example
// the low half of a pair.
std::u16string ApplySettingsAnswerLine(SettingsAnswerTarget &target,
                                       const std::u16string &line) {
  try {
    ApplyLine(target, Quor::String(line.c_str()).ToUtf8String());
  } catch (const Refusal &refusal) {
    return Said(refusal);
  }
  return {};
}

// Runs after all the lines, because the order checks need both limits. For example, an RR low
// above the old RR high passes line by line and is caught only here.
std::u16string CheckSettingsTogether(SettingsAnswerTarget &target) {
  using Problem = SettingsAnswerTarget::TogetherProblem;
  switch (target.CheckTogether()) {
  case Problem::kNone:
    return {};
  case Problem::kRROrder:
    return u"RR low limit must be below RR high limit";
  case Problem::kComplexityOrder:
    return u"Complexity low limit must be below Complexity high limit";
  case Problem::kSpectrum:
    break;
  }
  // kSpectrum breaks out of the switch to reach this text, and so would any value the switch does
  // not list.
  return u"the histogram and spectrum values do not fit together (band edges "
         u"in order, a usable bin width and number of frequencies)";
}

// Stops at the first refused line and leaves the earlier lines applied; the together check runs
// only when every line went through.
std::u16string
ApplySettingsAnswerLines(SettingsAnswerTarget &target,
                         const std::vector<std::u16string> &lines) {
  for (const std::u16string &line : lines) {
    const std::u16string refusal = ApplySettingsAnswerLine(target, line);
    if (!refusal.empty())
      return refusal;
  }
  return CheckSettingsTogether(target);
}

} // namespace Rhyth
