// Named computed channels: references, failures with their reasons, and what a change redoes.
#include "host/channels/computed_channels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/channels/channel_error.h"
#include "host/tests/signal/signal_test_support.h"

namespace PendrelHost {
namespace {

using testing::HasSubstr;
using Testing::MakeRecording;
using Testing::ReadAll;

// The fixture gives each test a 200 Hz recording of two channels, four ticks each, so formulas
// that read channels give four values.
class ComputedChannelsTest : public testing::Test {
 protected:
  std::string FailureOf(const std::string& formula) {
    // Evaluates the formula expecting a ChannelError and hands back the text that
    // Testing::FailureOf returns for it, which tests then match against part of the message.
    return Testing::FailureOf<ChannelError>([&] { channels.Evaluate(formula); });
  }
  std::size_t Define(const std::string& name, const std::string& formula) {
    // The channel must be added before its formula is set, because SetFormula takes the index that
    // Add returns; that index is also what the tests then use.
    const std::size_t index = channels.Add(name);
    channels.SetFormula(index, formula);
    return index;
  }

  Recording recording = MakeRecording(200.0, {{1, 2, 3, 4}, {10, 20, 30, 40}});
  EventEnumeratorRegistry registry;
  // Members are built in their declared order, so recording and registry exist before channels is
  // built from them; moving this line above them would hand it unbuilt objects.
  ComputedChannels channels{recording, registry};
};

TEST_F(ComputedChannelsTest, ChannelsAreFoundByNumberInAnyCaseAndByTitle) {
  const std::vector<float> second{10, 20, 30, 40};
  // Each spelling must give the second channel's samples: Ch, RCh and signal with the one-based
  // number 2, written in any letter case.
  for (const char* formula : {"Ch2", "ch2", "CH2", "RCh2", "rch2", "signal2", "SIGNAL2"}) {
    EXPECT_EQ(ReadAll(channels.Evaluate(formula)), second) << formula;
  }
}

TEST_F(ComputedChannelsTest, ArithmeticWorksTickByTickAndNumbersFold) {
  // Per tick, 10/1, 20/2, 30/3 and 40/4 all give 10, and subtracting -1 adds one, so every value
  // is 11.
  EXPECT_EQ(ReadAll(channels.Evaluate("Ch2 / Ch1 - -1")), (std::vector<float>{11, 11, 11, 11}));
  // A formula of numbers only still yields a channel: (1 + 2) * 4 / 8 is 12 / 8 = 1.5 at each of
  // the four ticks.
  EXPECT_EQ(ReadAll(channels.Evaluate("(1 + 2) * 4 / 8")), (std::vector<float>{1.5, 1.5, 1.5, 1.5}));
  // Unary minus applies to Ch1 before the product, so tick values 1 to 4 become -2, -4, -6 and -8.
  EXPECT_EQ(ReadAll(channels.Evaluate("-Ch1 * 2")), (std::vector<float>{-2, -4, -6, -8}));
}

TEST_F(ComputedChannelsTest, BadFormulasFailWithTheirReason) {
  struct Case {
    const char* formula;
    const char* message;
  };
  const Case cases[] = {
      {"foo(Ch1)", "unknown function 'foo'"},
      {"Ch1 + Missing", "unknown channel 'Missing'"},
      {"Ch3", "Ch3: the recording has 2 channels"},
      {"lowpass(Ch1)", "lowpass(signal, cutoff in Hz): takes 2 arguments, not 1"},
      {"lowpass(Ch1, -1)", "lowpass(signal, cutoff in Hz): the cutoff must be above 0 Hz, not -1"},
      {"lowpass(3, 30)", "argument 1 must be a sampled channel, not a number"},
      {"lowpass(Ch1, Ch2)", "argument 2 must be a number, not a sampled channel"},
      {"lowpass(Ch1, 1/0)", "the cutoff must be finite, not inf"},
      {"lowpass(Ch1, 0.001)", "would reach more than 60 s"},
      {"differentiate(Ch1, 2.5)", "the number of points must be a whole number, not 2.5"},
      {"differentiate(Ch1, 1)", "the slope needs at least 2 points, not 1"},
      {"resample(Ch1, 1, 1, 2, 57, 0, 2)", "only the form resample(x, 1, 1, 1, N, 0, 2)"},
      {"resample(Ch1, 57)", "only the form resample(x, 1, 1, 1, N, 0, 2)"},
      {"resample(Ch1, 1, 1, 1, 1, 0, 2)", "needs at least 3 taps, not 1"},
      {"normalizeSec(Ch1, 0.001, 0, 0)", "the window of 0.001 s holds fewer than 2 samples"},
      {"normalizeSec(Ch1, 5, 2.5, -1)", "the noise floor must be 0 or more, not -1"},
      {"cmpeakdet(Ch1, 3, -0.3, 30)", "the minimum period must be from 0 to 600 s, not -0.3"},
      {"cmpeakdet(Ch1, 3, 0.3, 130)", "the hysteresis must be from 0 to 100 percent, not 130"},
      {"cmpeakdet(cmpeakdet(Ch1, 3, 0.3, 30), 3, 0.3, 30)", "argument 1 must be a sampled channel, not an event channel"},
      {"cmpeakdet(Ch1, 3, 0.3, 30) + 1", "an event channel cannot take part in arithmetic ('+')"},
      {"-cmpeakdet(Ch1, 3, 0.3, 30)", "an event channel cannot take part in arithmetic ('-')"},
      {"sinewave(Ch1)", "sinewave(frequency in Hz): argument 1 must be a number"},
  };
  // Only part of each message has to match, and the formula is streamed with any mismatch so the
  // failing case can be found among the rest.
  for (const Case& c : cases) EXPECT_THAT(FailureOf(c.formula), HasSubstr(c.message)) << c.formula;
}

// Every number a function takes, given 0, a tiny, a huge, a larger, an infinite and no number in
// turn, the others as a formula would give them: refused with the argument named and what it
// may be, or taken, the channel then read whole. Out of range, a number is never turned into a
// count that cannot hold it (a filter of 1e-17 Hz would need more taps than memory, a spike of
// 1e16 s more ticks than a 64-bit count holds). At 200 Hz, where the low-pass passes the signal
// from 90 Hz and no spike lasting less than two samples is taken out.
TEST_F(ComputedChannelsTest, EveryNumberOfAFunctionIsCheckedForItsRange) {
  struct Argument {
    std::string before, after;  // the formula around the number
    // The outcomes line up with the values array by position, so outcome[4] belongs to "1/0" and
    // outcome[5] to "0/0".
    std::string outcome[6];     // for each value: a part of the failure, or "" when it is taken
  };
  // Given as formula text, "1/0" evaluates to infinity and "0/0" to NaN; the expected messages
  // show them as inf and nan.
  const char* const values[6] = {"0", "1e-17", "1e16", "1e17", "1/0", "0/0"};
  const std::string finite = " must be finite, not ";
  const Argument arguments[] = {
      {"lowpass(Ch1, ", ")",
       {"the cutoff must be above 0 Hz, not 0", "the filter for this cutoff would reach more than 60 s", "", "",
        "the cutoff" + finite + "inf", "the cutoff" + finite + "nan"}},
      {"despike(Ch1, ", ")",
       {"the widest spike must last more than 0 s, not 0", "", "spikes this wide would reach more than 60 s",
        "spikes this wide would reach more than 60 s", "the widest spike" + finite + "inf",
        "the widest spike" + finite + "nan"}},
      {"differentiate(Ch1, ", ")",
       {"the slope needs at least 2 points, not 0", "the number of points must be a whole number, not 1e-17",
        "the slope would reach more than 60 s", "the slope would reach more than 60 s",
        "the number of points" + finite + "inf", "the number of points" + finite + "nan"}},
      {"resample(Ch1, 1, 1, 1, ", ", 0, 2)",
       {"the Hilbert transformer needs at least 3 taps, not 0", "the number of taps must be a whole number, not 1e-17",
        "the Hilbert transformer would reach more than 60 s", "the Hilbert transformer would reach more than 60 s",
        "the number of taps" + finite + "inf", "the number of taps" + finite + "nan"}},
      {"resample(Ch1, ", ", 1, 1, 5, 0, 2)",
       {"only the form", "only the form", "only the form", "only the form", "argument 2" + finite + "inf",
        "argument 2" + finite + "nan"}},
      {"resample(Ch1, 1, 1, 1, 5, ", ", 2)",
       {"", "only the form", "only the form", "only the form", "argument 6" + finite + "inf",
        "argument 6" + finite + "nan"}},
      {"normalizeSec(Ch1, ", ", 0.25, 0)",
       {"the window of 0 s holds fewer than 2 samples", "the window of 1e-17 s holds fewer than 2 samples",
        "the window and its start are limited to 600 s", "the window and its start are limited to 600 s",
        "the window" + finite + "inf", "the window" + finite + "nan"}},
      {"normalizeSec(Ch1, 0.5, ", ", 0)",
       {"", "", "the window and its start are limited to 600 s", "the window and its start are limited to 600 s",
        "the window's start" + finite + "inf", "the window's start" + finite + "nan"}},
      {"normalizeSec(Ch1, 0.5, 0.25, ", ")",
       {"", "", "", "", "the noise floor" + finite + "inf", "the noise floor" + finite + "nan"}},
      {"cmpeakdet(Ch1, ", ", 0.3, 30)", {"", "", "", "", "the height" + finite + "inf", "the height" + finite + "nan"}},
      {"cmpeakdet(Ch1, 3, ", ", 30)",
       {"", "", "the minimum period must be from 0 to 600 s, not 1e+16",
        "the minimum period must be from 0 to 600 s, not 1e+17", "the minimum period" + finite + "inf",
        "the minimum period" + finite + "nan"}},
      {"cmpeakdet(Ch1, 3, 0.3, ", ")",
       {"", "", "the hysteresis must be from 0 to 100 percent, not 1e+16",
        "the hysteresis must be from 0 to 100 percent, not 1e+17", "the hysteresis" + finite + "inf",
        "the hysteresis" + finite + "nan"}},
      {"sinewave(", ")",
       {"", "", "the frequency must be within half the sample rate, 100 Hz, not 1e+16",
        "the frequency must be within half the sample rate, 100 Hz, not 1e+17", "the frequency" + finite + "inf",
        "the frequency" + finite + "nan"}},
  };
  for (const Argument& argument : arguments) {
    for (std::size_t v = 0; v < 6; ++v) {
      // The number is placed between the formula's fixed parts, for example "lowpass(Ch1, " +
      // "1e16" + ")".
      const std::string formula = argument.before + values[v] + argument.after;
      const std::string& outcome = argument.outcome[v];
      // A non-empty outcome means the value has to be refused, so the formula is not read further.
      if (!outcome.empty()) {
        EXPECT_THAT(FailureOf(formula), HasSubstr(outcome)) << formula;
        continue;
      }
      try {
        const ChannelValue channel = channels.Evaluate(formula);
        // A channel with samples is read in full and every value must be finite; one without
        // samples, such as the output of cmpeakdet, must give up its event ticks without throwing.
        if (channel.samples) {
          for (const float value : ReadAll(channel)) EXPECT_TRUE(std::isfinite(value)) << formula;
        } else {
          EXPECT_NO_THROW(Testing::EventTicks(channel)) << formula;
        }
      } catch (const ChannelError& error) {
        // A value meant to be accepted that throws is reported together with its message, and the
        // remaining values are still tried.
        ADD_FAILURE() << formula << " failed: " << error.what();
      }
    }
  }
}

TEST_F(ComputedChannelsTest, CyclesFailEveryChannelOnThem) {
  const std::size_t a = Define("A", "B + 1");
  const std::size_t b = Define("B", "C * 2");
  // Lowercase 'a' still names channel A, which closes the loop A -> B -> C -> A.
  const std::size_t c = Define("C", "a - 1");
  const std::size_t self = Define("Self", "Self + 1");
  // The message for A wraps the failures of the channels it refers to, one level per step, ending
  // in the cycle written out from A.
  EXPECT_EQ(channels.Failure(a), "channel 'B' fails: channel 'C' fails: the channels refer to each other in a "
                                 "cycle: A -> B -> C -> A");
  // B and C fail as well, each on the same cycle.
  EXPECT_TRUE(channels.Failure(b));
  EXPECT_TRUE(channels.Failure(c));
  EXPECT_EQ(channels.Failure(self), "the channels refer to each other in a cycle: Self -> Self");
  // Breaking the cycle mends them all.
  channels.SetFormula(c, "Ch1");
  EXPECT_EQ(ReadAll(channels.Channel(a)), (std::vector<float>{3, 5, 7, 9}));
  EXPECT_FALSE(channels.Failure(b));
}

TEST_F(ComputedChannelsTest, AChannelWorksOnceTheChannelItNeedsIsDefined) {
  const std::size_t user = Define("User", "Later * 2");
  EXPECT_EQ(channels.Failure(user), "unknown channel 'Later'");
  // "LATER" matches the name 'Later' used in User's formula, so User's failure becomes that of the
  // new channel, which has no formula yet.
  const std::size_t later = channels.Add("LATER");
  EXPECT_EQ(channels.Failure(user), "channel 'LATER' fails: the channel has no formula");
  channels.SetFormula(later, "Ch1 + 1");
  // Later is Ch1 + 1, giving 2 to 5, and User doubles that to 4, 6, 8, 10.
  EXPECT_EQ(ReadAll(channels.Channel(user)), (std::vector<float>{4, 6, 8, 10}));
  channels.Remove(later);
  // After the removal, the message again uses the name as User's formula writes it, not the
  // spelling of the removed channel.
  EXPECT_EQ(channels.Failure(user), "unknown channel 'Later'");
}

TEST_F(ComputedChannelsTest, NamesMatchInAnyCaseAndIndexesStayFixed) {
  const std::size_t first = Define("Rhyth_vLPF", "lowpass(Ch1,30)");
  const std::size_t second = Define("Rhyth_vDIF", "differentiate(Rhyth_vlpf,3)");
  // Adding a name that is already present, in any letter case, returns the existing index instead
  // of a new one.
  EXPECT_EQ(channels.Add("RHYTH_VLPF"), first);
  EXPECT_EQ(channels.Find("rhyth_vdif"), second);
  channels.Remove(first);
  EXPECT_FALSE(channels.Find("Rhyth_vLPF"));
  // Removing one channel leaves the indexes of the others unchanged.
  EXPECT_EQ(channels.Find("Rhyth_vDIF"), second);
  // The freed index is not handed out again, so a stale index cannot point at a different channel;
  // asking for its name throws.
  EXPECT_NE(channels.Add("Rhyth_vLPF"), first);
  EXPECT_THROW(channels.Name(first), ChannelError);
}

TEST_F(ComputedChannelsTest, ChangingAFormulaRedoesTheChannelsThatUseIt) {
  const std::size_t base = Define("Base", "Ch1");
  const std::size_t user = Define("User", "Base * 10");
  EXPECT_EQ(ReadAll(channels.Channel(user)), (std::vector<float>{10, 20, 30, 40}));
  channels.SetFormula(base, "Ch2");
  // A change to Base reaches User without User's formula being set again: Ch2's 10 to 40 times 10
  // gives 100 to 400.
  EXPECT_EQ(ReadAll(channels.Channel(user)), (std::vector<float>{100, 200, 300, 400}));
  // The formula is kept as written, spacing included.
  EXPECT_EQ(channels.FormulaText(user), "Base * 10");
}

}  // namespace
}  // namespace PendrelHost
