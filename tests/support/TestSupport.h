#pragma once
// Helpers shared by all test programs: the per-process sandbox folder, small file I/O, the shared sample folder.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qorv::test {

// The process's private folder; HOME, the XDG folders and TMPDIR all lie inside it.
const std::filesystem::path& SandboxDir();
// Makes the private folder and points HOME, the XDG folders, TMPDIR, the locale, the time zone and Qt's platform
// (offscreen) at it; LeaveSandbox removes it. Test programs and the screens tool call them around everything.
void EnterSandbox();
void LeaveSandbox();

// A new empty folder inside the sandbox, unique per call.
std::filesystem::path NewTempDir(const std::string& hint = "t");

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFileBytes(const std::filesystem::path& path);
// The pieces of a file that TAppendFile still holds open: its bytes without the zeros reserved after them.
std::string ReadAppendedBytes(const std::filesystem::path& path);

// Runs Body in a forked child, which then exits with 0 (1 when Body throws), and returns the child's wait status.
int RunInChild(const std::function<void()>& body);
// The same child, not waited for: the caller may go on (run its event loop) and then asks WaitForChild.
int StartInChild(const std::function<void()>& body);
// The wait status of the child, once it has ended.
int WaitForChild(int pid);

// Runs Body on a thread of its own and waits for it at most Wait, so that a call that should return at once but
// blocks (a read of a FIFO) fails its test instead of hanging it. True when Body returned (what it raised is
// raised again); a Body that did not is left running, detached, with what it captured.
bool ReturnsWithin(std::function<void()> body, std::chrono::seconds wait = std::chrono::seconds(60));

// Sets an environment variable (nullopt: unsets it) for the lifetime of the object.
class TScopedEnv {
 public:
  TScopedEnv(const char* name, const std::optional<std::string>& value);
  ~TScopedEnv();
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  void Set(const std::optional<std::string>& value);
  const char* name_;
  std::optional<std::string> old_;
};

// Object for a batch job, which shares what it runs, without owning it: the test's own object, which outlives every
// run of the job.
template <class T>
std::shared_ptr<T> Borrowed(T& object) {
  return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

// ../shared (or QORV_SHARED_DIR) when present; tests skip when it is absent.
std::optional<std::filesystem::path> SharedDir();

}  // namespace qorv::test

#define QORV_REQUIRE_SHARED(var)                                               \
  const auto var##_opt = ::qorv::test::SharedDir();                            \
  if (!var##_opt) GTEST_SKIP() << "shared sample folder not found; skipped";   \
  const std::filesystem::path var = *var##_opt
