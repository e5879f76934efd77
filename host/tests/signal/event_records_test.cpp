#include "host/recording/event_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using PendrelHost::EventRecord;
using PendrelHost::EventRecords;

// A record of `size` bytes: the tick, then bytes that tell the record apart (its serial number).
std::vector<std::byte> MakeRecord(std::size_t size, int32_t tick, uint32_t serial) {
  std::vector<std::byte> bytes(size);
  std::memcpy(bytes.data(), &tick, sizeof tick);
  for (std::size_t i = sizeof tick; i < size; ++i) {
    bytes[i] = std::byte((serial >> (8 * (i % 4))) + i);
  }
  return bytes;
}

// What the store must hold: the records in tick order, each after the earlier ones of its tick.
void AppendToModel(std::vector<std::vector<std::byte>>& model, std::vector<std::byte> record) {
  const auto tick = [](const std::vector<std::byte>& r) {
    int32_t t;
    std::memcpy(&t, r.data(), sizeof t);
    return t;
  };
  const auto at = std::upper_bound(model.begin(), model.end(), record,
                                   [&](const auto& a, const auto& b) { return tick(a) < tick(b); });
  model.insert(at, std::move(record));
}

void ExpectSame(const EventRecords& events, const std::vector<std::vector<std::byte>>& model,
                const char* what) {
  ASSERT_EQ(events.Count(), model.size()) << what;
  for (std::size_t i = 0; i < model.size(); ++i) {
    ASSERT_EQ(std::memcmp(events.Data(i), model[i].data(), model[i].size()), 0)
        << what << ": record " << i;
  }
}

// Records of the generic size, of the beat record's, of an odd size and of one larger than a
// page, in small and large numbers (many pages), mostly in order with some that arrive late
// and go in their place: first, just after a page's first record, and between equal ticks.
TEST(EventRecords, KeepEveryRecordInTickOrderAcrossPages) {
  for (const std::size_t size : {std::size_t{16}, std::size_t{80}, std::size_t{13},
                                 std::size_t{70000}}) {
    for (const std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{9000}}) {
      if (size > 1000 && count > 100) continue;
      EventRecords events(size);
      std::vector<std::vector<std::byte>> model;
      for (std::size_t i = 0; i < count; ++i) {
        int32_t tick = int32_t(10 * i);
        if (i % 997 == 5) tick = 0;                    // before everything so far
        if (i % 1013 == 700) tick = int32_t(10 * (i - 600)) + 1;  // across pages
        if (i % 89 == 3) tick = int32_t(10 * (i - 1));  // equal to the one before
        std::vector<std::byte> record = MakeRecord(size, tick, uint32_t(i));
        events.Append(record.data());
        AppendToModel(model, std::move(record));
      }
      const std::string what = std::to_string(count) + " records of " + std::to_string(size);
      ExpectSame(events, model, what.c_str());
      EXPECT_EQ(events.Empty(), count == 0);
      EXPECT_EQ(events.LowerBound(-1), 0u) << what;
      EXPECT_EQ(events.LowerBound(int64_t{1} << 40), count) << what;
    }
  }
}

TEST(EventRecords, ClearedStoreStartsAgainAndGenericRecordsReadBack) {
  EventRecords events;
  for (int round = 0; round < 2; ++round) {
    for (int32_t i = 0; i < 5000; ++i) events.Append(EventRecord{i * 3, 0.25f, double(i) / 8});
    ASSERT_EQ(events.Count(), 5000u);
    for (std::size_t i : {std::size_t{0}, std::size_t{4095}, std::size_t{4096}, std::size_t{4999}}) {
      EXPECT_EQ(events.Tick(i), int32_t(3 * i));
      EXPECT_EQ(events.Value(i), double(i) / 8);
      EXPECT_EQ(PendrelHost::EventFraction(events.Data(i), events.RecordSize()), 0.25f);
    }
    EXPECT_EQ(events.LowerBound(3 * 4096), 4096u);
    EXPECT_EQ(events.LowerBound(3 * 4096 - 1), 4096u);
    events.Clear();
    EXPECT_TRUE(events.Empty());
    EXPECT_EQ(events.LowerBound(0), 0u);
  }
}

// A generic record appended to a store of longer records is padded with zeros.
TEST(EventRecords, GenericRecordInALongerStoreIsPaddedWithZeros) {
  EventRecords events(24);
  events.Append(EventRecord{7, 0.5f, 2.5});
  ASSERT_EQ(events.Count(), 1u);
  EXPECT_EQ(events.Tick(0), 7);
  EXPECT_EQ(events.Value(0), 2.5);
  for (std::size_t i = sizeof(EventRecord); i < 24; ++i) EXPECT_EQ(events.Data(0)[i], std::byte{0});
}

}  // namespace
