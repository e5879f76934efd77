#include "host/channels/fir_node.h"

#include <cstdint>

#include "host/channels/fir_filter.h"

namespace PendrelHost {

namespace {

// The filter stores each output and then loads inputs a few samples further on. A load from an
// address that lies a multiple of 4 KB from a store just made is taken by the processor as
// depending on that store and waits for it: with the input buffer placed so by the heap, a day's
// analysis took a third longer than with it placed otherwise, and where the heap put it changed
// with any unrelated allocation. The input is therefore placed half a page from the output.
constexpr std::size_t kPage = 4096;
constexpr std::size_t kPlacementSlack = kPage / sizeof(float);

// The start, within `buffer`, of `length` input values whose sample `reach` (the one under the
// first output) lies half a page from `output`, modulo a page. `buffer` is grown to hold them.
std::span<float> InputApartFrom(std::vector<float>& buffer, std::size_t length, std::size_t reach,
                                const float* output) {
  buffer.resize(length + kPlacementSlack);
  const auto first = reinterpret_cast<std::uintptr_t>(buffer.data() + reach);
  const std::size_t distance = (first - reinterpret_cast<std::uintptr_t>(output)) % kPage;
  const std::size_t shift = (kPage / 2 + kPage - distance) % kPage / sizeof(float);
  return {buffer.data() + shift, length};
}

}  // namespace

void FirNode::Compute(std::size_t record, int64_t start, std::span<float> values) {
  const int64_t reach = m_taps.Reach();
  const std::span<float> input =
      InputApartFrom(m_inputValues, values.size() + 2 * static_cast<std::size_t>(reach),
                     static_cast<std::size_t>(reach), values.data());
  m_gaps.Read(*m_input, record, start - reach, input);
  ApplyFir(m_taps, input.data() + reach, values.data(), values.size());
  m_gaps.MarkGaps(start, values);
}

}  // namespace PendrelHost
