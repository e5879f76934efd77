/*
 * Builds the stages behind the host's own channel-language functions. CallSignalFunction finds a
 * function's entry by name and hands its arguments, wrapped with the usage text, to that
 * function's builder. Each builder checks the argument count and values and turns seconds into
 * ticks at the recording's sample rate. It then returns a new stage, or for lowpass above its
 * passing cutoff the input stage itself. Every refusal goes through args.Fail, before any stage is
 * made, and the header promises a ChannelError for arguments that do not fit.
 */
#include "host/channels/signal_functions.h"

#include <cmath>
#include <memory>

#include "host/channels/fir_node.h"
#include "host/channels/function_arguments.h"
#include "host/channels/name_compare.h"
#include "host/channels/peak_level_node.h"
#include "host/channels/peak_detector_node.h"
#include "host/channels/sinewave_node.h"
#include "host/channels/spike_free_node.h"

namespace PendrelHost {

namespace {

// Longer kernels and windows are almost surely typing mistakes, and would make every block
// read that much data.
constexpr double kMaxReachSeconds = 60.0;
// Bounds normalizeSec's window and its start, and cmpeakdet's minimum period.
constexpr double kMaxWindowSeconds = 600.0;
// At and above this part of the sample rate the low-pass passes the signal unchanged.
constexpr double kPassingCutoff = 0.45;

using Builder = ChannelValue (*)(const FunctionArguments&, const CompileContext&);

// A value with only the sampled-stage slot set. cmpeakdet fills the third slot instead.
ChannelValue Samples(std::shared_ptr<SignalNode> node) { return {std::nullopt, std::move(node), nullptr}; }

// The reach is weighed before it becomes a count of ticks: an argument far out of range (a cutoff
// of 1e-17 Hz) makes a reach no integer holds.
void CheckReach(const FunctionArguments& args, double reachTicks, double sampleRate, const char* what) {
  // The check is strict and in seconds. At 250 Hz a reach of 15000 ticks (60 s) passes and one of
  // 15001 fails.
  if (reachTicks / sampleRate > kMaxReachSeconds) {
    args.Fail(std::string(what) + " would reach more than " + NumberText(kMaxReachSeconds) +
              " s to either side of each sample");
  }
}

ChannelValue Lowpass(const FunctionArguments& args, const CompileContext& context) {
  args.ExpectCount(2);
  const auto input = args.Samples(0);
  const double cutoff = args.Number(1, "the cutoff");
  const double rate = context.recording.SampleRate();
  if (cutoff <= 0.0) args.Fail("the cutoff must be above 0 Hz, not " + NumberText(cutoff));
  // The input stage is returned as it is, not copied. At 250 Hz any cutoff of 112.5 Hz or more
  // gives the signal unchanged.
  if (cutoff >= kPassingCutoff * rate) return Samples(input);
  // The reach is checked before any taps are built, so a tiny cutoff fails here instead of making
  // a huge kernel.
  CheckReach(args, LowpassReach(cutoff, rate), rate, "the filter for this cutoff");
  return Samples(std::make_shared<FirNode>(context.cache, input, LowpassTaps(cutoff, rate)));
}

ChannelValue Despike(const FunctionArguments& args, const CompileContext& context) {
  args.ExpectCount(2);
  const auto input = args.Samples(0);
  const double widest = args.Number(1, "the widest spike");
  const double rate = context.recording.SampleRate();
  if (widest <= 0.0) args.Fail("the widest spike must last more than 0 s, not " + NumberText(widest));
  // The stage looks past a spike on both sides: one wider than the reach allowed reaches further.
  CheckReach(args, widest * rate, rate, "spikes this wide");
  auto node = std::make_shared<SpikeFreeNode>(input, rate, widest);
  // The node's reach is about five times the width: 2w + 3w + 2 ticks. At 250 Hz, 0.1 s is 25
  // ticks and a reach of 127. Widths under 2 ticks give a reach of 0 and a node that passes its
  // input through.
  CheckReach(args, double(node->Reach()), rate, "spikes this wide");
  return Samples(std::move(node));
}

ChannelValue Differentiate(const FunctionArguments& args, const CompileContext& context) {
  args.ExpectCount(2);
  const auto input = args.Samples(0);
  const double points = args.WholeNumber(1, "the number of points");
  const double rate = context.recording.SampleRate();
  if (points < 2) args.Fail("the slope needs at least 2 points, not " + NumberText(points));
  // The reach is counted before rounding up to odd, and matches after it: 4 points gives 2, and so
  // does the 5-point slope used.
  CheckReach(args, std::floor(points / 2), rate, "the slope");
  // The slope stays centred on its sample only over an odd number of points.
  const int64_t odd = static_cast<int64_t>(points) | 1;
  return Samples(std::make_shared<FirNode>(context.cache, input, SlopeTaps(odd, rate)));
}

ChannelValue Resample(const FunctionArguments& args, const CompileContext& context) {
  // Every departure from the one supported form, whether in count or in any fixed argument, gives
  // the same message naming that form.
  const auto refuse = [&] {
    args.Fail("only the form resample(x, 1, 1, 1, N, 0, 2), an N-tap Hilbert transformer, is available");
  };
  // The count is checked before any argument is read by index.
  if (args.Count() != 7) refuse();
  const auto input = args.Samples(0);
  if (args.Number(1) != 1 || args.Number(2) != 1 || args.Number(3) != 1 || args.Number(5) != 0 ||
      args.Number(6) != 2) {
    refuse();
  }
  const double taps = args.WholeNumber(4, "the number of taps");
  if (taps < 3) args.Fail("the Hilbert transformer needs at least 3 taps, not " + NumberText(taps));
  CheckReach(args, std::floor(taps / 2), context.recording.SampleRate(), "the Hilbert transformer");
  // As with the slope: 8 taps become 9, with a reach of 4 checked above.
  const int64_t odd = static_cast<int64_t>(taps) | 1;
  return Samples(std::make_shared<FirNode>(context.cache, input, HilbertTaps(odd)));
}

ChannelValue NormalizeSec(const FunctionArguments& args, const CompileContext& context) {
  args.ExpectCount(4);
  const auto input = args.Samples(0);
  const double window = args.Number(1, "the window");
  const double lead = args.Number(2, "the window's start");
  const double noise = args.Number(3, "the noise floor");
  const double rate = context.recording.SampleRate();
  // The limits are checked in seconds, before llround, so the tick products stay within range. A
  // negative start passes as long as its size is within the limit.
  if (std::abs(window) > kMaxWindowSeconds || std::abs(lead) > kMaxWindowSeconds) {
    args.Fail("the window and its start are limited to " + NumberText(kMaxWindowSeconds) + " s");
  }
  const int64_t windowTicks = std::llround(window * rate);
  // A negative window also fails here. At 250 Hz, 0.005 s rounds to 1 tick and is refused.
  if (windowTicks < 2) args.Fail("the window of " + NumberText(window) + " s holds fewer than 2 samples");
  if (noise < 0.0) args.Fail("the noise floor must be 0 or more, not " + NumberText(noise));
  return Samples(std::make_shared<PeakLevelNode>(context.cache, input, windowTicks,
                                                 std::llround(lead * rate), noise));
}

ChannelValue PeakDetect(const FunctionArguments& args, const CompileContext& context) {
  args.ExpectCount(4);
  const auto input = args.Samples(0);
  const double height = args.Number(1, "the height");
  const double period = args.Number(2, "the minimum period");
  const double hysteresis = args.Number(3, "the hysteresis");
  if (period < 0.0 || period > kMaxWindowSeconds) {
    args.Fail("the minimum period must be from 0 to " + NumberText(kMaxWindowSeconds) + " s, not " +
              NumberText(period));
  }
  if (hysteresis < 0.0 || hysteresis > 100.0) {
    args.Fail("the hysteresis must be from 0 to 100 percent, not " + NumberText(hysteresis));
  }
  // Percent becomes a fraction (25 becomes 0.25) and the period becomes ticks: 0.3 s at 250 Hz is
  // 75.
  const PeakDetectorSettings settings{height, hysteresis / 100.0,
                                      std::llround(period * context.recording.SampleRate())};
  // The detector yields events, not samples, so it fills the third slot.
  return {std::nullopt, nullptr, std::make_shared<PeakDetectorNode>(input, settings)};
}

// A sampled channel holds no wave faster than half its rate; the phase of one far faster would
// be lost to rounding as well.
ChannelValue Sinewave(const FunctionArguments& args, const CompileContext& context) {
  args.ExpectCount(1);
  const double frequency = args.Number(0, "the frequency");
  const double highest = context.recording.SampleRate() / 2.0;
  // At 250 Hz, frequencies from -125 to 125 Hz inclusive pass.
  if (std::abs(frequency) > highest) {
    args.Fail("the frequency must be within half the sample rate, " + NumberText(highest) + " Hz, not " +
              NumberText(frequency));
  }
  return Samples(std::make_shared<SinewaveNode>(context.cache, context.recording, frequency));
}

// The usage text becomes part of FunctionArguments, for its messages.
struct Function {
  std::string_view name;
  std::string_view usage;
  Builder build;
};

constexpr Function kFunctions[] = {
    {"lowpass", "lowpass(signal, cutoff in Hz)", Lowpass},
    {"despike", "despike(signal, widest spike in s)", Despike},
    {"differentiate", "differentiate(signal, points)", Differentiate},
    {"resample", "resample(signal, 1, 1, 1, taps, 0, 2)", Resample},
    {"normalizeSec", "normalizeSec(signal, window in s, start in s before the sample, noise floor)", NormalizeSec},
    {"cmpeakdet", "cmpeakdet(signal, height, minimum period in s, hysteresis in percent)", PeakDetect},
    {"sinewave", "sinewave(frequency in Hz)", Sinewave},
};

}  // namespace

std::optional<ChannelValue> CallSignalFunction(std::string_view name, std::vector<ChannelValue> arguments,
                                               const CompileContext& context) {
  for (const Function& function : kFunctions) {
    // The first entry whose name SameName accepts wins.
    if (SameName(function.name, name)) {
      // The arguments are moved into the wrapper, and the usage is copied into a std::string.
      return function.build(FunctionArguments(std::string(function.usage), std::move(arguments)), context);
    }
  }
  // Means the name is not one of these functions. No argument has been looked at.
  return std::nullopt;
}

}  // namespace PendrelHost
