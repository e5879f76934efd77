/*
 * Checks the Win32 file calls declared in files.h against a real folder made by mkdtemp. Each
 * FilesTest gets a fresh folder in SetUp, and TearDown removes it whole. Name turns a leaf into a
 * UTF-16 path inside that folder through NameFromUtf8Path. Results are checked both through the
 * Win32 calls and through std::filesystem on the same paths, so a difference in names or contents
 * between the two views shows. The tests cover reading, seeking and sizing, sharing and
 * delete-on-close, creation dispositions, range locks, temporary names, full path names,
 * byte-exact names and the escaping of unprintable name bytes.
 */
#include "platform/win32/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win32/utf8_path.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable array
    // rather than a string literal.
    char pattern[] = "/tmp/files-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  std::u16string Name(const std::u16string& leaf) const {
    return win32::NameFromUtf8Path(folder.string()) + u"/" + leaf;
  }
  // Share 0 by default, so a handle from Create refuses any other opening until it is closed;
  // CREATE_ALWAYS makes the file or truncates it.
  HANDLE Create(const std::u16string& leaf, DWORD share = 0, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    return CreateFileW(Name(leaf).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                       CREATE_ALWAYS, flags, nullptr);
  }

  fs::path folder;
};

// Wraps a signed 64-bit offset for SetFilePointerEx, which takes its distance as a LARGE_INTEGER.
LARGE_INTEGER Distance(LONGLONG value) {
  LARGE_INTEGER distance;
  distance.QuadPart = value;
  return distance;
}

// Seeks from the start, then shrinks the result to the count ReadFile reported, so a read that
// meets the end returns fewer bytes instead of trailing zeros. It moves the handle's position, and
// later calls on the handle see that.
std::string ReadAt(HANDLE file, LONGLONG offset, DWORD count) {
  EXPECT_TRUE(SetFilePointerEx(file, Distance(offset), nullptr, FILE_BEGIN));
  std::string text(count, '\0');
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, text.data(), count, &read, nullptr));
  text.resize(read);
  return text;
}

TEST_F(FilesTest, ReadsWritesAndSizesAtTheHandlePosition) {
  HANDLE file = Create(u"data.bin");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "hello, world", 12, &written, nullptr));
  EXPECT_EQ(written, 12u);
  EXPECT_EQ(ReadAt(file, 7, 100), "world");  // a read past the end stops there

  LARGE_INTEGER position;
  // The file holds 12 bytes, so 5 back from the end is 7 and 2 back from there is 5; SetEndOfFile
  // then cuts the file to those 5 bytes, leaving "hello".
  ASSERT_TRUE(SetFilePointerEx(file, Distance(-5), &position, FILE_END));
  EXPECT_EQ(position.QuadPart, 7);
  ASSERT_TRUE(SetFilePointerEx(file, Distance(-2), &position, FILE_CURRENT));
  EXPECT_EQ(position.QuadPart, 5);
  ASSERT_TRUE(SetEndOfFile(file));
  LARGE_INTEGER size;
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 5);
  EXPECT_TRUE(FlushFileBuffers(file));

  // A seek before the start fails and leaves the position where it was.
  EXPECT_FALSE(SetFilePointerEx(file, Distance(-1), nullptr, FILE_BEGIN));
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  ASSERT_TRUE(SetFilePointerEx(file, Distance(0), &position, FILE_CURRENT));
  EXPECT_EQ(position.QuadPart, 5);

  // Writing past the end fills the gap with zeros.
  ASSERT_TRUE(SetFilePointerEx(file, Distance(8), nullptr, FILE_BEGIN));
  ASSERT_TRUE(WriteFile(file, "!", 1, &written, nullptr));
  // Position 8 is 3 past the 5-byte end, so the one-byte write makes the size 9 and bytes 5 to 7
  // read back as zeros.
  EXPECT_EQ(ReadAt(file, 0, 100), std::string("hello\0\0\0!", 9));

  FILETIME created{}, accessed{}, changed{};
  ASSERT_TRUE(GetFileTime(file, &created, &accessed, &changed));
  // Only the high word of the change time is compared against a fixed bound, so a zeroed or unset
  // time fails.
  EXPECT_GT(changed.dwHighDateTime, 0x01D00000u);  // after 2015
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_TRUE(fs::exists(folder / "data.bin"));
}

TEST_F(FilesTest, ExclusiveFileRefusesOthersAndIsDeletedOnClose) {
  const std::u16string leaf = u"Ärger Mixed Case.TMP";
  HANDLE file = Create(leaf, 0, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(fs::exists(folder / "Ärger Mixed Case.TMP"));  // the name keeps its case

  // The first handle shares nothing, so this open fails even though it offers full sharing itself.
  EXPECT_EQ(Create(leaf, FILE_SHARE_READ | FILE_SHARE_WRITE), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);

  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(fs::exists(folder / "Ärger Mixed Case.TMP"));
  // The first close already ended the handle, so a second close of the same value fails.
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FilesTest, CreateAlwaysTruncatesAndTellsThatTheFileExisted) {
  HANDLE first = Create(u"again", FILE_SHARE_READ | FILE_SHARE_WRITE);
  // With CREATE_ALWAYS, ERROR_SUCCESS means the file was new, and ERROR_ALREADY_EXISTS below means
  // it existed and was truncated, as the size of 0 after 3 written bytes shows.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  DWORD written = 0;
  WriteFile(first, "abc", 3, &written, nullptr);
  CloseHandle(first);
  HANDLE second = Create(u"again");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  LARGE_INTEGER size;
  ASSERT_TRUE(GetFileSizeEx(second, &size));
  EXPECT_EQ(size.QuadPart, 0);
  CloseHandle(second);

  // OPEN_EXISTING never creates the file, so a missing name fails.
  EXPECT_EQ(CreateFileW(Name(u"absent").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, RangeLocksExcludeOtherHandlesAndUnlockOnlyWhatWasLocked) {
  const DWORD shared = FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE a = Create(u"locks", shared);
  HANDLE b = CreateFileW(Name(u"locks").c_str(), GENERIC_READ | GENERIC_WRITE, shared, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);

  // a holds bytes 100 to 149; the cases probe that range's edges from both handles, including a
  // itself.
  ASSERT_TRUE(LockFile(a, 100, 0, 50, 0));
  struct Case {
    HANDLE file;
    DWORD offset, count;
    bool locks;
  } cases[] = {
      {b, 120, 10, false},  // inside a's range
      {b, 149, 1, false},   // its last byte
      {a, 90, 20, false},   // a again, overlapping its own lock
      {b, 150, 10, true},   // right after
      {b, 0, 100, true},    // right before
  };
  for (const Case& c : cases) {
    // Comparing with FALSE turns the BOOL into a bool, and the offset is streamed to tell which
    // case failed.
    EXPECT_EQ(LockFile(c.file, c.offset, 0, c.count, 0) != FALSE, c.locks) << c.offset;
    if (!c.locks) {
      EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    }
  }
  // An unlock must name exactly a locked range: a 10-byte part of the 50-byte lock is refused, and
  // the whole lock stays in place.
  EXPECT_FALSE(UnlockFile(a, 100, 0, 10, 0));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  EXPECT_TRUE(UnlockFile(a, 100, 0, 50, 0));
  // The range b was refused above now locks, since a's lock is gone.
  EXPECT_TRUE(LockFile(b, 120, 0, 10, 0));
  // A range beyond what a POSIX length can say still locks.
  EXPECT_TRUE(LockFile(a, 0, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFF));
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(FilesTest, TemporaryNamesAreFreshFilesInTheTemporaryFolder) {
  const char* saved = std::getenv("TMPDIR");
  const std::string savedValue = saved ? saved : "";
  // GetTempPathW follows TMPDIR here. The old value is kept so it can be put back below, and only
  // EXPECT checks come between, so the restore is always reached.
  setenv("TMPDIR", folder.c_str(), 1);
  WCHAR path[MAX_PATH];
  const DWORD length = GetTempPathW(MAX_PATH, path);
  EXPECT_EQ(std::u16string(path, length), win32::NameFromUtf8Path(folder.string()) + u"/");
  // A 3-character buffer is too small, so the call returns the length plus one for the terminator
  // rather than a copied length.
  EXPECT_EQ(GetTempPathW(3, path), length + 1);  // too small: the size it needs
  if (saved) {
    setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }

  WCHAR first[MAX_PATH], second[MAX_PATH];
  // Name(u"") is the folder with a trailing slash. A unique value of 0 makes the call pick a fresh
  // name and create the file, so two calls give two different names.
  const UINT a = GetTempFileNameW(Name(u"").c_str(), u"Quor", 0, first);
  const UINT b = GetTempFileNameW(Name(u"").c_str(), u"Quor", 0, second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(std::u16string(first), std::u16string(second));
  std::string created;
  win32::Utf8PathFromName(first, created);
  EXPECT_TRUE(fs::exists(created));
  // Only the first three characters of the prefix reach the file name.
  EXPECT_TRUE(fs::path(created).filename().string().starts_with("Quo"));
  EXPECT_EQ(fs::path(created).parent_path(), folder);

  WCHAR named[MAX_PATH];
  // A nonzero unique value is written as hex between the prefix and .tmp, and it is also returned;
  // 0x1A2B with prefix ab under /x gives /x/ab1A2B.tmp.
  EXPECT_EQ(GetTempFileNameW(u"/x", u"ab", 0x1A2B, named), 0x1A2Bu);
  EXPECT_EQ(std::u16string(named), u"/x/ab1A2B.tmp");
  // With unique 0 and a folder that does not exist, no file can be made, so the result is 0.
  EXPECT_EQ(GetTempFileNameW(Name(u"no such folder").c_str(), u"Q", 0, named), 0u);
}

TEST(FullPathName, ResolvesAgainstTheWorkingFolderAndKeepsCase) {
  // Relative names resolve against the process's working folder, read here the same way.
  const std::u16string here = win32::NameFromUtf8Path(fs::current_path().string());
  struct Case {
    std::u16string name, full;
  } cases[] = {
      {u"Some File.TMP", here + u"/Some File.TMP"},
      {u"a/../B/./c", here + u"/B/c"},
      {u"/abs/Ölfeld", u"/abs/Ölfeld"},
  };
  for (const Case& c : cases) {
    WCHAR buffer[MAX_PATH];
    LPWSTR leaf = nullptr;
    // leaf is set to point inside buffer, at the character after the last slash.
    const DWORD length = GetFullPathNameW(c.name.c_str(), MAX_PATH, buffer, &leaf);
    EXPECT_EQ(std::u16string(buffer, length), c.full);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(std::u16string(leaf), c.full.substr(c.full.find_last_of(u'/') + 1));
    // A buffer of 2 is too small, so the call returns the needed size with the terminator, one
    // more than the full length.
    EXPECT_EQ(GetFullPathNameW(c.name.c_str(), 2, buffer, nullptr), length + 1);
  }
  // An empty name has no full path and gives 0, even with no buffer.
  EXPECT_EQ(GetFullPathNameW(u"", MAX_PATH, nullptr, nullptr), 0u);
}

}  // namespace

// A file name is any bytes: through UTF-16 it names the same file, whether its bytes are UTF-8
// or not; a lone surrogate that stands for no byte names no file.
TEST_F(FilesTest, NamesThatAreNoUtf8NameTheFileOfTheirBytes) {
  // The names mix well-formed UTF-8, bytes that form no UTF-8 and a control character; each must
  // survive the trip to UTF-16 and back unchanged.
  const std::string names[] = {
      "plain.csv", "caf\xC3\xA9 \xC3\x96lfeld.csv", "\xFF\xFEname.csv", "doc\xE9.rhy",
      "new\nline", "cut \xE2\x82", "\xED\xA0\x80 encoded surrogate", "four \xF0\x9F\x98\x80 bytes",
      "low half like an escape \xF0\x90\x82\x80"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::u16string wide = win32::NameFromUtf8Path((folder / name).string());
    // CREATE_NEW fails on an existing file, so two names that mapped to one file would stop the
    // loop at the second.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_TRUE(fs::exists(folder / name));
    std::string back;
    ASSERT_TRUE(win32::Utf8PathFromName(wide.c_str(), back));
    EXPECT_EQ(back, (folder / name).string());
  }
  // One directory entry per name shows that no two names landed on the same file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
            std::ssize(names));
  std::string none;
  // A lone surrogate maps to no byte, so the conversion back fails.
  EXPECT_FALSE(win32::Utf8PathFromName(u"lone \xD800 high", none));
  EXPECT_FALSE(win32::Utf8PathFromName(u"lone \xDC41 low", none));
}

TEST(PrintableBytes, EscapesEveryByteThatIsNoPrintableText) {
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"plain name.csv", "plain name.csv"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"\xFF\xFEname", "\\xff\\xfename"},
      {"doc\xE9.rhy", "doc\\xe9.rhy"},
      {"new\nline\ttab\r", "new\\x0aline\\x09tab\\x0d"},
      {std::string("nul\0!", 5), "nul\\x00!"},
      {"del\x7F c1\xC2\x85", "del\\x7f c1\\xc2\\x85"},
      {"cut \xE2\x82", "cut \\xe2\\x82"},
      {"\x1B[31mred", "\\x1b[31mred"},
  };
  // Valid multi-byte text stays as it is. Every other byte, and each control byte or DEL, becomes
  // a backslash, x and two lower-case hex digits, one escape per byte even inside a well-formed
  // sequence for an unprintable character.
  for (const auto& c : cases) EXPECT_EQ(win32::PrintableBytes(c.bytes), c.text) << c.text;
}
