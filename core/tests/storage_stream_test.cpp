/*
 * Tests of the buffered binary writer and reader over a FailingStream, an in-memory stream whose
 * writes, reads and failures the tests count and set. A writer puts a four-byte mark first, then
 * each value in little-endian order; a reader takes its version from that mark, or version 1 when
 * the first four bytes are not a mark. Bytes move to and from the stream in blocks of 1024. Once a
 * stream fails, it stays failed.
 */
#include "core/storage_bin_streams.h"

#include <gtest/gtest.h>

#include "core/tests/failing_stream.h"

namespace {

using Quor::BinStream;
using Quor::StorageBinIStreamLite;
using Quor::StorageBinOStreamLite;
using namespace testing_streams;

// The mark as written: bytes aa aa, then the version (0x15, so 21), then 0x55.
const Bytes kHeader21 = FromHex("aaaa1555");

// `a` is taken by value, so the caller's vectors stay as they were and the copy is extended.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(StorageStreams, EveryValueTypeRoundTripsAfterTheHeader) {
  FailingStream target;
  {
    StorageBinOStreamLite out(&target);
    out.WriteUInt8(0xAB);
    out.WriteInt16(-2);
    out.WriteInt32(-3);
    out.WriteFloat(1.5f);
    out.WriteDouble(-0.25);
    out.WriteBytes("xyz", 3);
    // An empty write adds no bytes: in the hex, "78797a" is followed straight by the 64-bit value.
    out.WriteBytes(nullptr, 0);
    out.WriteInt64(-5);
    EXPECT_EQ(out.Close(), S_OK);
  }
  // Worked values: -2 as 16 bits is fe ff, and 1.5f is the float 0x3fc00000 written low byte
  // first.
  EXPECT_EQ(ToHex(target.Contents()),
            "aaaa1555" "ab" "feff" "fdffffff" "0000c03f" "000000000000d0bf" "78797a"
            "fbffffffffffffff");

  // The writes left the shared stream's position at its end, and the reader reads on from there.
  SeekToStart(&target);
  StorageBinIStreamLite in(&target);
  DWORD version = 0;
  EXPECT_EQ(in.GetVersion(&version), S_OK);
  EXPECT_EQ(version, 21u);
  BYTE u8 = 0;
  SHORT i16 = 0;
  LONG i32 = 0;
  float f = 0;
  double d = 0;
  char text[3];
  LONGLONG i64 = 0;
  in.ReadUInt8(&u8);
  in.ReadInt16(&i16);
  in.ReadInt32(&i32);
  in.ReadFloat(&f);
  in.ReadDouble(&d);
  in.ReadBytes(text, 3);
  in.ReadBytes(nullptr, 0);
  EXPECT_EQ(in.ReadInt64(&i64), S_OK);
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(i32, -3);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -0.25);
  EXPECT_EQ(std::string(text, 3), "xyz");
  EXPECT_EQ(i64, -5);
}

// The unsigned reads see the same two's-complement bytes: fe ff read as 16 bits gives 0xFFFE.
TEST(StorageStreams, UnsignedReadsSeeTheSameBytes) {
  FailingStream target(Concat(kHeader21, FromHex("feff fdffffff fbffffffffffffff")));
  StorageBinIStreamLite in(&target);
  WORD u16 = 0;
  DWORD u32 = 0;
  ULONGLONG u64 = 0;
  in.ReadUInt16(&u16);
  in.ReadUInt32(&u32);
  EXPECT_EQ(in.ReadUInt64(&u64), S_OK);
  EXPECT_EQ(u16, 0xFFFE);
  EXPECT_EQ(u32, 0xFFFFFFFD);
  EXPECT_EQ(u64, 0xFFFFFFFFFFFFFFFBull);
}

// The third byte is the version only when bytes 0, 1 and 3 are aa aa .. 55. Any other four bytes
// are data: 01 02 03 04 then reads as 0x04030201.
TEST(StorageStreams, TheHeaderGivesTheVersionAndItsAbsenceVersionOne) {
  struct Case {
    const char* bytes;
    DWORD version;
    DWORD firstValue;  // the u32 read after the header, if any
  } cases[] = {
      {"aaaa1555 07000000", 21, 7},
      {"aaaa0955 07000000", 9, 7},
      {"aaaa1554 07000000", 1, 0x5415AAAA},  // wrong mark: data from byte 0
      {"01020304 07000000", 1, 0x04030201},
  };
  for (const Case& c : cases) {
    FailingStream target(FromHex(c.bytes));
    StorageBinIStreamLite in(&target);
    EXPECT_EQ(in.Version(), c.version) << c.bytes;
    EXPECT_EQ(in.ReadUInt32(), c.firstValue) << c.bytes;
    EXPECT_EQ(in.GetState(), S_OK) << c.bytes;
  }
}

// Only two of the four bytes are there, so the read fails. Every later read also fails, and a read
// that returns its value gives 0.
TEST(StorageStreams, AShortReadFailsTheStreamForGood) {
  FailingStream target(Concat(kHeader21, FromHex("0102")));
  StorageBinIStreamLite in(&target);
  LONG value = 0;
  EXPECT_EQ(in.ReadInt32(&value), E_FAIL);
  EXPECT_EQ(in.State(), BinStream::kTransferFailed);
  EXPECT_EQ(in.GetState(), E_FAIL);
  // Nothing more is read, even what would be there.
  BYTE byte = 0;
  EXPECT_EQ(in.ReadUInt8(&byte), E_FAIL);
  EXPECT_EQ(in.ReadUInt32(), 0u);
  EXPECT_EQ(in.GetState(), E_FAIL);
}

TEST(StorageStreams, AStreamWithoutMarkOrPositionCannotBeOpened) {
  // Both failures are tried, so that each alone makes the stream unusable. With one of them, the
  // writer fails at construction, and not even the mark reaches the stream.
  for (bool stat : {true, false}) {
    FailingStream target;
    target.failStat = stat;
    target.failSeek = !stat;
    {
      StorageBinOStreamLite out(&target);
      EXPECT_EQ(out.State(), BinStream::kBufferFailed);
      EXPECT_EQ(out.WriteInt32(1), E_FAIL);
      EXPECT_EQ(out.Close(), E_FAIL);
    }
    EXPECT_EQ(target.writes, 0);
    StorageBinIStreamLite in(&target);
    EXPECT_EQ(in.State(), BinStream::kBufferFailed);
    EXPECT_EQ(in.Version(), 0u);
  }
  StorageBinIStreamLite none(nullptr);
  EXPECT_EQ(none.GetState(), E_FAIL);
}

// 300 values of 4 bytes plus the mark is 1204 bytes. The first 1024 go out when the buffer fills.
// The other 180 go out at the first Close, and a second Close adds no write.
TEST(StorageStreams, SmallValuesReachTheStreamInBufferedBlocks) {
  FailingStream target;
  StorageBinOStreamLite out(&target);
  for (LONG i = 0; i < 300; ++i) out.WriteInt32(i);  // 1204 bytes with the header
  EXPECT_EQ(target.writes, 1);
  EXPECT_EQ(out.Close(), S_OK);
  EXPECT_EQ(out.Close(), S_OK);
  EXPECT_EQ(target.writes, 2);
  EXPECT_EQ(target.Contents().size(), 1204u);

  SeekToStart(&target);
  // The reader takes 1204 bytes in two reads, 1024 and then 180.
  StorageBinIStreamLite in(&target);
  LONG sum = 0;
  for (int i = 0; i < 300; ++i) sum += LONG(in.ReadUInt32());
  EXPECT_EQ(sum, 299 * 300 / 2);
  EXPECT_EQ(target.reads, 2);
}

// With room for only 6 bytes, the 12 buffered bytes (mark and two values) fail only when Close
// writes them. A repeated Close fails again without another write.
TEST(StorageStreams, AFailedLastBlockIsReportedByClose) {
  FailingStream target;
  target.writeRoom = 6;
  StorageBinOStreamLite out(&target);
  out.WriteInt32(1);
  out.WriteInt32(2);
  // Everything still sits in the buffer: only the close finds out.
  EXPECT_EQ(out.GetState(), S_OK);
  EXPECT_EQ(out.Close(), E_FAIL);
  EXPECT_EQ(out.State(), BinStream::kBufferFailed);
  EXPECT_EQ(out.Close(), E_FAIL);
  EXPECT_EQ(target.writes, 1);
}

// A block that fails when the buffer fills sets kTransferFailed, not the kBufferFailed a failed
// Close sets.
TEST(StorageStreams, AFailedFullBlockFailsTheWriteThatFilledIt) {
  FailingStream target;
  target.writeRoom = 100;
  StorageBinOStreamLite out(&target);
  const Bytes block(2000, 0x5A);
  EXPECT_EQ(out.WriteBytes(block.data(), DWORD(block.size())), E_FAIL);
  EXPECT_EQ(out.State(), BinStream::kTransferFailed);
  EXPECT_EQ(out.Close(), E_FAIL);
  // The rejected block is not tried again at the close.
  EXPECT_EQ(target.writes, 1);
}

TEST(StorageStreams, TheDestructorWritesWhatCloseWasNotAskedFor) {
  FailingStream target;
  { StorageBinOStreamLite(&target).WriteInt32(7); }
  EXPECT_EQ(ToHex(target.Contents()), "aaaa1555" "07000000");
}

// Positions count the mark: 4 + 3 × 4 = 16, and position 4 is the placeholder just after the mark.
TEST(StorageStreams, SeeksInsideTheBufferPatchWithoutTouchingTheStream) {
  FailingStream target;
  StorageBinOStreamLite out(&target);
  out.WriteInt32(0);  // placeholder for the count
  out.WriteInt32(5);
  out.WriteInt32(6);
  DWORD end = 0;
  EXPECT_EQ(out.GetPosition(&end), S_OK);
  EXPECT_EQ(end, 16u);
  EXPECT_EQ(out.Seek(4), S_OK);
  out.WriteInt32(2);
  EXPECT_EQ(out.Seek(end), S_OK);
  out.WriteInt32(9);
  EXPECT_EQ(target.writes, 0);
  EXPECT_EQ(out.Close(), S_OK);
  EXPECT_EQ(ToHex(target.Contents()), "aaaa1555" "02000000" "05000000" "06000000" "09000000");
}

// After 1504 bytes, the first 1024 are in the stream, so a seek to 2 goes to the stream. 0x2233
// lands as 33 22 over the mark's last two bytes.
TEST(StorageStreams, SeeksBeyondTheBufferGoToTheStream) {
  FailingStream target;
  StorageBinOStreamLite out(&target);
  const Bytes block(1500, 0x11);
  out.WriteBytes(block.data(), DWORD(block.size()));
  EXPECT_EQ(out.Seek(2), S_OK);  // the first 1024 bytes were written already
  out.WriteInt16(0x2233);
  EXPECT_EQ(out.Close(), S_OK);
  const Bytes bytes = target.Contents();
  ASSERT_EQ(bytes.size(), 1504u);
  EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.begin() + 6)), "aaaa33221111");
}

// The data starts after the mark, so the byte at position p is (p − 4) & 0xFF.
TEST(StorageStreams, ReadPositionsCountTheBytesTakenFromTheBuffer) {
  Bytes data = kHeader21;
  for (int i = 0; i < 2000; ++i) data.push_back(BYTE(i));
  FailingStream target(data);
  StorageBinIStreamLite in(&target);
  DWORD position = 0;
  in.GetPosition(&position);
  EXPECT_EQ(position, 4u);
  Bytes skip(1500);
  in.ReadBytes(skip.data(), DWORD(skip.size()));
  in.GetPosition(&position);
  EXPECT_EQ(position, 1504u);
  EXPECT_EQ(skip[1499], BYTE(1499 & 0xFF));
  // Skipped bytes count, inside the buffer and past it, and positions past 4 GiB are told in
  // 64 bits; in 32 bits such a position fails instead of wrapping around.
  ULONGLONG wide = 0;
  in.Skip(6);
  ASSERT_TRUE(in.Position(wide));
  EXPECT_EQ(wide, 1510u);
  BYTE next = 0;
  in.ReadUInt8(&next);
  EXPECT_EQ(next, BYTE((1510 - 4) & 0xFF));
  // After one more byte the position is 1511, so this skip brings it to 2^32 + 7.
  in.Skip((ULONGLONG{1} << 32) - 1511 + 7);
  ASSERT_TRUE(in.Position(wide));
  EXPECT_EQ(wide, (ULONGLONG{1} << 32) + 7);
  EXPECT_EQ(in.GetPosition(&position), E_FAIL);
}

// Rewind drops what was written and what is buffered, and starts again at position 0. No mark is
// written again, so the stream holds the 4 alone.
TEST(StorageStreams, RewindStartsTheStreamAnew) {
  FailingStream target;
  StorageBinOStreamLite out(&target);
  const Bytes block(3000, 0x33);
  out.WriteBytes(block.data(), DWORD(block.size()));
  out.Rewind();
  EXPECT_EQ(out.GetState(), S_OK);
  EXPECT_TRUE(target.Contents().empty());
  DWORD position = 99;
  out.GetPosition(&position);
  EXPECT_EQ(position, 0u);
  out.WriteInt32(4);
  EXPECT_EQ(out.Close(), S_OK);
  EXPECT_EQ(ToHex(target.Contents()), "04000000");
}

// Rewind cuts the stream to size 0, so a stream that refuses a new size fails it.
TEST(StorageStreams, ARewindThatCannotCutTheStreamFailsIt) {
  FailingStream target;
  target.failSetSize = true;
  StorageBinOStreamLite out(&target);
  out.Rewind();
  EXPECT_EQ(out.State(), BinStream::kTransferFailed);
}

// The COM-style calls are stubs. AddRef and Release answer 1 and keep no count, and the unused
// slots answer E_NOTIMPL.
TEST(BinStreams, CountNothingAndAnswerNothing) {
  FailingStream target;
  StorageBinOStreamLite out(&target);
  StorageBinIStreamLite in(&target);
  void* object = nullptr;
  EXPECT_EQ(out.QueryInterface(IID_IUnknown, &object), E_NOTIMPL);
  EXPECT_EQ(in.QueryInterface(IID_IUnknown, &object), E_NOTIMPL);
  EXPECT_EQ(out.AddRef(), 1u);
  EXPECT_EQ(in.Release(), 1u);
  EXPECT_EQ(in.Unused6(), E_NOTIMPL);
  EXPECT_EQ(in.Unused16(nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(out.Unused7(), E_NOTIMPL);
  EXPECT_EQ(out.Unused19(nullptr), E_NOTIMPL);
}

}  // namespace
