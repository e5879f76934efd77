/*
 * Checks each argument of a formula function call against the kind the function needs, then
 * returns it or throws a ChannelError. Every message starts with the call's usage text, names the
 * argument by its place or a given name, and says what it got instead. WholeNumber builds on
 * Number, so kind and finiteness are checked before wholeness.
 */
#include "host/channels/function_arguments.h"

#include <cmath>
#include <cstdio>

#include "host/channels/channel_error.h"

namespace PendrelHost {

namespace {

// Places count from 1, so index 0 is "argument 1".
std::string Ordinal(std::size_t index) { return "argument " + std::to_string(index + 1); }

std::string KindText(const ChannelValue& value) {
  if (value.IsNumber()) return "a number";
  if (value.IsEvents()) return "an event channel";
  return "a sampled channel";
}

}  // namespace

std::string NumberText(double value) {
  // A NaN's sign bit says nothing of it.
  if (std::isnan(value)) return "nan";
  char text[32];
  // Up to ten significant digits: 0.1 shows as "0.1", 1e20 as "1e+20", an infinity as "inf" or
  // "-inf".
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

void FunctionArguments::Fail(const std::string& reason) const { throw ChannelError(m_usage + ": " + reason); }

void FunctionArguments::ExpectCount(std::size_t count) const {
  if (m_values.size() != count) {
    // With 3 values where 2 are needed: "lowpass(signal, cutoff in Hz): takes 2 arguments, not 3".
    Fail("takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", not " +
         std::to_string(m_values.size()));
  }
}

// At uses vector::at, so an index past the arguments throws std::out_of_range, not a ChannelError.
std::shared_ptr<SignalNode> FunctionArguments::Samples(std::size_t index) const {
  if (!At(index).IsSamples()) Fail(Ordinal(index) + " must be a sampled channel, not " + KindText(At(index)));
  return At(index).samples;
}

std::shared_ptr<EventNode> FunctionArguments::Events(std::size_t index) const {
  if (!At(index).IsEvents()) Fail(Ordinal(index) + " must be an event channel, not " + KindText(At(index)));
  return At(index).events;
}

double FunctionArguments::Number(std::size_t index, const std::string& name) const {
  if (!At(index).IsNumber()) Fail(Ordinal(index) + " must be a number, not " + KindText(At(index)));
  const double value = *At(index).number;
  if (!std::isfinite(value)) Fail((name.empty() ? Ordinal(index) : name) + " must be finite, not " + NumberText(value));
  return value;
}

double FunctionArguments::WholeNumber(std::size_t index, const std::string& name) const {
  const double value = Number(index, name);
  // Number has already rejected infinities and NaN; 2.5 fails against trunc's 2, while -3.0
  // passes.
  if (value != std::trunc(value)) {
    Fail((name.empty() ? Ordinal(index) : name) + " must be a whole number, not " + NumberText(value));
  }
  return value;
}

}  // namespace PendrelHost
