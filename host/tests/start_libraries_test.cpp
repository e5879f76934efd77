// The libraries a host process has loaded when it starts: the platform's own, but none of the
// drawing libraries or image codecs, which are some forty libraries together and open only when
// something first draws or encodes an image. The list is taken while the process starts, before
// any test runs, so it holds whatever the tests do and in whatever order.
#include <link.h>

#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace HostTest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> LoadedLibraries() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* found) {
        static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

const std::vector<std::string> kLoadedAtStart = LoadedLibraries();

TEST(StartLibrariesTest, ThePlatformLoadsWithoutDrawingLibrariesOrImageCodecs) {
  ASSERT_THAT(kLoadedAtStart, Contains(HasSubstr("libplatform_win32.so")));
  ASSERT_THAT(kLoadedAtStart, Contains(HasSubstr("libplatform_gdiplus.so")));
  for (const char* library : {"libcairo", "libpango", "libglib", "libgobject", "libpng", "libjpeg",
                              "libtiff", "libgif", "libX11"}) {
    EXPECT_THAT(kLoadedAtStart, Not(Contains(HasSubstr(library)))) << library;
  }
}

}  // namespace
}  // namespace HostTest
