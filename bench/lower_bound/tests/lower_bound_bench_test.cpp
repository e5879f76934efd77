// The lower bound's program reads every sample of a one-signal record in each format it takes,
// format 212 (two samples in three bytes) and format 16 (two bytes a sample), whether the record
// is shorter than one of its blocks or runs over several and ends within one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A record of `count` samples of a slow ramp in `format`, as NAME.hea and NAME.dat in `folder`.
fs::path WriteRecord(const fs::path& folder, int format, std::size_t count) {
  const std::string name = "f" + std::to_string(format) + "-" + std::to_string(count);
  std::vector<int> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = int(i % 2001) - 1000;
  std::string bytes;
  if (format == 16) {
    for (const int sample : samples) {
      bytes += char(sample & 0xFF);
      bytes += char((sample >> 8) & 0xFF);
    }
  } else {
    for (std::size_t i = 0; i + 1 < count; i += 2) {
      const int first = samples[i] & 0xFFF, second = samples[i + 1] & 0xFFF;
      bytes += char(first & 0xFF);
      bytes += char(((first >> 8) & 0x0F) | ((second >> 4) & 0xF0));
      bytes += char(second & 0xFF);
    }
  }
  std::ofstream(folder / (name + ".dat"), std::ios::binary) << bytes;
  std::ofstream(folder / (name + ".hea")) << name << " 1 360 " << count << "\n"
                                          << name << ".dat " << format << " 200(0)/mV 12 0 0 0 0 ECG\n";
  return folder / (name + ".hea");
}

TEST(LowerBoundBench, ReadsEverySampleOfEachFormat) {
  char pattern[] = "/tmp/lower-bound-test-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  constexpr std::size_t kBlock = 65536;  // samples the program reads at a time
  for (const int format : {212, 16}) {
    for (const std::size_t count : {std::size_t(1000), kBlock, 3 * kBlock + 778}) {
      SCOPED_TRACE("format " + std::to_string(format) + ", " + std::to_string(count) + " samples");
      const fs::path record = WriteRecord(folder, format, count);
      const std::string output = (folder / "output").string();
      const int status =
          std::system(("'" LOWER_BOUND_EXECUTABLE "' '" + record.string() + "' > '" + output + "'").c_str());
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
      std::ifstream printed(output);
      std::string first;
      printed >> first;
      EXPECT_EQ(first, std::to_string(count)) << "the samples it read";
    }
  }
  fs::remove_all(folder);
}

}  // namespace
