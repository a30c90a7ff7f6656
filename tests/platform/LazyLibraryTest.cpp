/*
 * Tests loading a shared library on first use and binding its functions by name, with zlib as the
 * real library and a made-up name as the missing one. A function table gets a binder in its
 * constructor and asks it for each function; a failure there ends up as text in the Error of the
 * opened library. Further tests cover many threads opening at once and finding the full path of a
 * library.
 */
#include "platform/LazyLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace qorv {
namespace {

// Counts constructions of TZlibFunctions, including those made as a base class. It is atomic
// because the thread test may reach it from several threads.
std::atomic<int> gBindings{0};

// Two functions of the compression library, which every system has.
struct TZlibFunctions {
  explicit TZlibFunctions(TLibraryBinder& bind) {
    ++gBindings;
    bind(Version, "zlibVersion");
    bind(Crc32, "crc32");
  }
  const char* (*Version)() = nullptr;
  unsigned long (*Crc32)(unsigned long, const unsigned char*, unsigned) = nullptr;
};

// The base constructor has bound both real functions by the time the absent name is asked for, so
// the error can name just that one.
struct TZlibLacking : TZlibFunctions {
  explicit TZlibLacking(TLibraryBinder& bind) : TZlibFunctions(bind) { bind(Version, "qorv_absent"); }
};

struct TZlibNotStarting : TZlibFunctions {
  explicit TZlibNotStarting(TLibraryBinder& bind) : TZlibFunctions(bind) { bind.Fail("did not start"); }
};

TEST(LazyLibrary, BindsByNameOrSaysWhatIsMissing) {
  TLazyLibrary<TZlibFunctions> zlib("libz.so.1");
  const auto opened = zlib.Open();
  ASSERT_EQ(opened->Error, "");
  EXPECT_EQ(opened->Fn.Crc32(0, reinterpret_cast<const unsigned char*>("abc"), 3), 0x352441c2u);

  EXPECT_EQ(TLazyLibrary<TZlibLacking>("libz.so.1").Open()->Error, "libz.so.1 has no qorv_absent");
  EXPECT_EQ(TLazyLibrary<TZlibNotStarting>("libz.so.1").Open()->Error, "libz.so.1 did not start");
  TLazyLibrary<TZlibFunctions> absent("libqorv-absent.so.1", "Things are not available");
  testing::internal::CaptureStderr();
  // Two openings with one captured line: the failure is reported to stderr the first time and not
  // repeated.
  const std::string error = absent.Open()->Error;
  absent.Open();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("libqorv-absent.so.1"), std::string::npos) << error;
  EXPECT_EQ(said, "Things are not available: " + error + "\n") << "said once";

  // Another library for the next opening, while the first stays usable for who holds it.
  zlib.Use("libqorv-absent.so.1");
  EXPECT_NE(zlib.Open()->Error, "");
  // For a null buffer crc32 returns its starting value, 0, so this calls into the first library
  // without needing data.
  EXPECT_EQ(opened->Fn.Crc32(0, nullptr, 0), 0u);
}

TEST(LazyLibrary, FirstOpeningFromManyThreadsBindsOnce) {
  TLazyLibrary<TZlibFunctions> zlib("libz.so.1");
  // Other tests in the same process raise the counter too, so it starts again from zero here.
  gBindings = 0;
  std::vector<const void*> seen(8);
  std::vector<std::thread> threads;
  // The index is captured by value because the loop goes on changing it. A thread writes to its
  // own slot of a vector that no longer grows, so no lock is needed.
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = zlib.Open().get(); });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(gBindings, 1);
  for (const void* library : seen) EXPECT_EQ(library, seen[0]);
}

// A library in the program's search path comes back as the whole path, so that opening it cannot miss the path.
TEST(LazyLibrary, ProgramLibraryPathNamesTheFileFound) {
  const std::string found = ProgramLibraryPath("libz.so.1");
  EXPECT_TRUE(found.starts_with('/') && found.ends_with("/libz.so.1")) << found;
  EXPECT_EQ(TLazyLibrary<TZlibFunctions>(found).Open()->Error, "");
  EXPECT_EQ(ProgramLibraryPath("libqorv-absent.so.1"), "libqorv-absent.so.1");
}

}  // namespace
}  // namespace qorv
