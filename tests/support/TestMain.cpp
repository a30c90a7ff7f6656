// Runs every test process inside a fresh private folder, so that no test touches the user's files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "support/TestSupport.h"

namespace qorv::test {

namespace {
std::filesystem::path g_sandbox;
}

const std::filesystem::path& SandboxDir() { return g_sandbox; }

}  // namespace qorv::test

namespace {

void SetEnv(const char* name, const std::filesystem::path& value) { setenv(name, value.c_str(), 1); }

std::filesystem::path MakeSandbox() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/qorvtest.XXXXXX";
  if (!mkdtemp(templ.data())) templ = "/tmp/qorvtest.fallback";
  std::filesystem::path root(templ);
  for (const char* sub : {"home", "config", "data", "runtime", "tmp"}) std::filesystem::create_directories(root / sub);
  chmod((root / "runtime").c_str(), 0700);
  SetEnv("HOME", root / "home");
  SetEnv("XDG_CONFIG_HOME", root / "config");
  SetEnv("XDG_DATA_HOME", root / "data");
  SetEnv("XDG_RUNTIME_DIR", root / "runtime");
  SetEnv("TMPDIR", root / "tmp");
  setenv("LC_ALL", "C", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A fixed zone with daylight saving, written as a POSIX rule so that it needs no tz database.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  qorv::test::g_sandbox = MakeSandbox();
  testing::InitGoogleMock(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(qorv::test::g_sandbox, ec);
  return rc;
}
