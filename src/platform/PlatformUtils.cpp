#include "platform/PlatformUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string_view>

#include "core/Errors.h"
#include "platform/FileOps.h"

namespace qorv {

namespace {

constexpr const char* kCouldNotChangeTimestamp = "Could not change timestamp";

TDateTime StatxTimeToDateTime(const statx_timestamp& t) {
  return TPlatformUtils::FileTimeToDateTime(timespec{t.tv_sec, static_cast<long>(t.tv_nsec)}, true);
}

// What ReadPathInfo tells of Name, relative to the open folder Fd (or the working folder).
std::optional<TPathInfo> ReadPathInfoAt(int fd, const char* name) {
  struct statx st{};
  if (statx(fd, name, AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return std::nullopt;
  TPathInfo info;
  info.IsFolder = S_ISDIR(st.stx_mode);
  if (!info.IsFolder) info.Size = st.stx_size;
  info.Modified = StatxTimeToDateTime(st.stx_mtime);
  info.Accessed = StatxTimeToDateTime(st.stx_atime);
  info.Created = (st.stx_mask & STATX_BTIME) ? StatxTimeToDateTime(st.stx_btime) : info.Modified;
  return info;
}

}  // namespace

std::uint64_t TPlatformUtils::GetTickCount64() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec / 1000000);
}

timespec TPlatformUtils::DateTimeToFileTime(TDateTime dateTime, bool isLocal) {
  const TDateTime utc = isLocal ? LocalToUniversal(dateTime) : dateTime;
  const long long ms = std::llround(DateTimeToUnix(utc) * 1000.0);
  // Floor division: a time before 1970 has a negative second count and a non-negative nanosecond part.
  long long sec = ms / 1000, rest = ms % 1000;
  if (rest < 0) {
    sec -= 1;
    rest += 1000;
  }
  return timespec{static_cast<time_t>(sec), static_cast<long>(rest * 1000000)};
}

TDateTime TPlatformUtils::FileTimeToDateTime(const timespec& fileTime, bool toLocal) {
  // Milliseconds are all a TDateTime holds; cutting off the rest (not rounding) means that a time read and
  // written back never moves forward.
  const long long ms = fileTime.tv_nsec / 1000000;
  const double seconds = static_cast<double>(fileTime.tv_sec) + static_cast<double>(ms) / 1000.0;
  TDateTime utc = 0;
  try {
    utc = UnixToDateTime(seconds);
  } catch (const EConvertError&) {
    return 0;
  }
  return toLocal ? UniversalToLocal(utc) : utc;
}

void TPlatformUtils::SetFileTimes(const std::string& fileName, std::optional<TDateTime> /*created*/,
                                  std::optional<TDateTime> accessed, std::optional<TDateTime> modified) {
  timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
  try {
    if (accessed) times[0] = DateTimeToFileTime(*accessed, true);
    if (modified) times[1] = DateTimeToFileTime(*modified, true);
  } catch (const EConvertError&) {
    throw Exception(kCouldNotChangeTimestamp);
  }
  if (platform::testing::TakeFault(&platform::testing::TFaults::Utimens) != 0 ||
      utimensat(AT_FDCWD, fileName.c_str(), times, 0) != 0) {
    throw Exception(kCouldNotChangeTimestamp);
  }
}

std::optional<TPathInfo> TPlatformUtils::ReadPathInfo(const std::string& path) {
  return ReadPathInfoAt(AT_FDCWD, path.c_str());
}

std::optional<TPathInfo> TPathInfoReader::Read(const std::string& path) {
  const TKeptFolder::TAt at = folder_.At(path);
  if (at.Fd < 0) return TPlatformUtils::ReadPathInfo(path);
  return ReadPathInfoAt(at.Fd, at.Name);
}

bool TPlatformUtils::IsExcludedPath(const std::string& /*path*/) { return false; }

}  // namespace qorv
