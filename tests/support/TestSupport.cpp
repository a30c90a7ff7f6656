/*
 * Prepares the surroundings of a test process and offers helpers for files, child processes, time
 * limits and environment variables. EnterSandbox must run first, since NewTempDir builds on the
 * folder it stores and code under test reads the variables it sets. The child helpers split into
 * start and wait, and RunInChild joins the two.
 */
#include "support/TestSupport.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace qorv::test {

namespace fs = std::filesystem;

namespace {
fs::path g_sandbox;

void SetEnv(const char* name, const fs::path& value) { setenv(name, value.c_str(), 1); }
}  // namespace

const fs::path& SandboxDir() { return g_sandbox; }

void EnterSandbox() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/qorvtest.XXXXXX";
  // mkdtemp replaces the X's in templ itself; if it fails, a fixed folder is used, which the loop
  // below creates or reuses.
  if (!mkdtemp(templ.data())) templ = "/tmp/qorvtest.fallback";
  fs::path root(templ);
  for (const char* sub : {"home", "config", "data", "runtime", "tmp"}) fs::create_directories(root / sub);
  // The XDG rules want the runtime folder accessible to its owner alone, whatever the umask made
  // of it.
  chmod((root / "runtime").c_str(), 0700);
  SetEnv("HOME", root / "home");
  SetEnv("XDG_CONFIG_HOME", root / "config");
  SetEnv("XDG_DATA_HOME", root / "data");
  SetEnv("XDG_RUNTIME_DIR", root / "runtime");
  SetEnv("TMPDIR", root / "tmp");
  setenv("LC_ALL", "C", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // No test talks to the user's desktop services. An address where no bus listens, not none: without one the bus
  // library would start a bus of its own on a desktop's display.
  SetEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root / "runtime" / "no-bus").string());
  // A fixed zone with daylight saving, written as a POSIX rule so that it needs no tz database.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  g_sandbox = root;
}

void LeaveSandbox() {
  std::error_code ec;
  fs::remove_all(g_sandbox, ec);
}

fs::path NewTempDir(const std::string& hint) {
  static std::atomic<int> counter{0};
  // The atomic counter keeps names distinct across threads, even for the same hint: "t.1", then
  // "t.2".
  fs::path dir = SandboxDir() / "work" / (hint + "." + std::to_string(++counter));
  fs::create_directories(dir);
  return dir;
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int StartInChild(const std::function<void()>& body) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  // The child must never return into its copy of the test runner, so exceptions stop here too.
  // _exit skips the exit handlers and the flushing of stdio buffers inherited from the parent.
  if (child == 0) {
    try {
      body();
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  return child;
}

int WaitForChild(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal may interrupt the wait, which is then simply repeated.
    if (errno != EINTR) throw std::runtime_error("cannot wait for the child");
  }
  // The raw status, not the exit code: it needs WIFEXITED and WEXITSTATUS.
  return status;
}

int RunInChild(const std::function<void()>& body) { return WaitForChild(StartInChild(body)); }

bool ReturnsWithin(std::function<void()> body, std::chrono::seconds wait) {
  // Shared with the thread, which may still fulfil the promise after this function has timed out
  // and returned.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> returned = done->get_future();
  std::thread([body = std::move(body), done] {
    try {
      body();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  }).detach();
  if (returned.wait_for(wait) != std::future_status::ready) return false;
  returned.get();  // passes on what Body raised
  return true;
}

std::string ReadAppendedBytes(const fs::path& path) {
  std::string bytes = ReadFileBytes(path);
  const std::size_t end = bytes.find_last_not_of('\0');
  // "ab" followed by two zeros is cut to 2 bytes; a file that is empty or all zeros gives an empty
  // string. Zeros that end the data itself are cut as well.
  bytes.resize(end == std::string::npos ? 0 : end + 1);
  return bytes;
}

TScopedEnv::TScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
  // Copied before Set changes the variable. A variable that was not set leaves old_ empty, so the
  // destructor unsets it again. Only the pointer to the name is kept, so the name must outlive the
  // object.
  if (const char* old = std::getenv(name)) old_ = old;
  Set(value);
}

TScopedEnv::~TScopedEnv() { Set(old_); }

void TScopedEnv::Set(const std::optional<std::string>& value) {
  if (value) {
    setenv(name_, value->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

std::optional<fs::path> SharedDir() {
  const char* env = std::getenv("QORV_SHARED_DIR");
  // An empty variable counts as unset.
  fs::path dir = env && *env ? fs::path(env) : fs::path(QORV_DEFAULT_SHARED_DIR);
  std::error_code ec;
  // The folder counts as present only with "corpus" inside; through ec, a failed check reads as
  // absent instead of throwing.
  if (fs::is_directory(dir / "corpus", ec)) return dir;
  return std::nullopt;
}

}  // namespace qorv::test
