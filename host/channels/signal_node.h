// One stage of a computed sampled channel. Stages pull their inputs on demand, record by record,
// so a channel is evaluated only where and when it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "host/channels/record_extent.h"

namespace PendrelHost {

class SignalNode {
 public:
  virtual ~SignalNode() = default;

  virtual RecordExtent Extent(std::size_t record) = 0;
  // Values of the ticks [start, start + values.size()); start >= 0. Ticks at or beyond the
  // available end read as NaN.
  virtual void Read(std::size_t record, int64_t start, std::span<float> values) = 0;
  // Whether reading the same ticks again costs no more than a copy: the stage keeps what it
  // computed, or its values are at hand.
  virtual bool HoldsValues() const { return false; }
  // The values of [start, start + count) where the stage keeps them side by side, computed first
  // if need be, so that a reader may use them where they lie instead of copying them; empty where
  // it keeps no such run (most stages, a run across two of its blocks, ticks not yet available).
  // Valid until a stage of the same channels next computes values.
  virtual std::span<const float> Held(std::size_t /*record*/, int64_t /*start*/,
                                      std::size_t /*count*/) {
    return {};
  }
  // The same where they are kept already, without computing anything: a run held before stays
  // valid as long as this finds it.
  virtual std::span<const float> Kept(std::size_t /*record*/, int64_t /*start*/,
                                      std::size_t /*count*/) {
    return {};
  }
};

}  // namespace PendrelHost
