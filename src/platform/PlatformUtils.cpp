#include "platform/PlatformUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>

#include "base/Errors.h"
#include "platform/FileOps.h"
#include "platform/KeptFolder.h"

namespace qorv {

namespace {

constexpr const char* kCouldNotChangeTimestamp = "Could not change timestamp";

TDateTime StatxTimeToDateTime(const statx_timestamp& t) {
  return TPlatformUtils::FileTimeToDateTime(timespec{t.tv_sec, static_cast<long>(t.tv_nsec)}, true);
}

// What the system answers of one path, before its times are turned into local ones.
// Plain data, so that room for many is not cleared first: every entry is written by the thread that reads it.
struct TRawPathInfo {
  bool Found;
  bool IsFolder;
  bool IsFile;
  bool HasBirth;
  std::uint64_t Size;
  statx_timestamp Modified, Accessed, Created;
  std::uint64_t Device, Inode;
  std::int64_t OwnModifiedNs;
};

// Name relative to the open folder Fd (or the working folder). The path itself is looked at first, so that the
// identity is that of a link rather than of what it leads to; only a link costs a second look.
TRawPathInfo StatAt(int fd, const char* name) {
  struct statx st{};
  TRawPathInfo raw{};
  constexpr unsigned kMask = STATX_BASIC_STATS | STATX_BTIME;
  if (statx(fd, name, AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, kMask, &st) != 0) return raw;
  raw.Device = makedev(st.stx_dev_major, st.stx_dev_minor);
  raw.Inode = st.stx_ino;
  raw.OwnModifiedNs = static_cast<std::int64_t>(st.stx_mtime.tv_sec) * 1'000'000'000 + st.stx_mtime.tv_nsec;
  if (S_ISLNK(st.stx_mode) && statx(fd, name, AT_STATX_SYNC_AS_STAT, kMask, &st) != 0) return raw;
  raw.Found = true;
  raw.IsFolder = S_ISDIR(st.stx_mode);
  raw.IsFile = S_ISREG(st.stx_mode);
  raw.HasBirth = (st.stx_mask & STATX_BTIME) != 0;
  raw.Size = st.stx_size;
  raw.Modified = st.stx_mtime;
  raw.Accessed = st.stx_atime;
  raw.Created = st.stx_btime;
  return raw;
}

std::optional<TPathInfo> ToPathInfo(const TRawPathInfo& raw) {
  if (!raw.Found) return std::nullopt;
  TPathInfo info;
  info.IsFolder = raw.IsFolder;
  info.IsFile = raw.IsFile;
  if (!info.IsFolder) info.Size = raw.Size;
  // A file's times are often one instant, which needs turning into local time once.
  const auto same = [](const statx_timestamp& a, const statx_timestamp& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  info.Modified = StatxTimeToDateTime(raw.Modified);
  info.Accessed = same(raw.Accessed, raw.Modified) ? info.Modified : StatxTimeToDateTime(raw.Accessed);
  info.Created = !raw.HasBirth || same(raw.Created, raw.Modified) ? info.Modified
                 : same(raw.Created, raw.Accessed)                 ? info.Accessed
                                                                   : StatxTimeToDateTime(raw.Created);
  info.Device = raw.Device;
  info.Inode = raw.Inode;
  info.ModifiedNs = raw.OwnModifiedNs;
  return info;
}

void StatAll(std::span<const std::string> paths, TRawPathInfo* out) {
  TKeptFolder folder;
  for (const std::string& path : paths) {
    const TKeptFolder::TAt at = folder.At(path);
    *out++ = at.Fd < 0 ? StatAt(AT_FDCWD, path.c_str()) : StatAt(at.Fd, at.Name);
  }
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
  const std::array<timespec, 2> times = ToFileTimes(accessed, modified);
  if (platform::testing::TakeFault(&platform::testing::TFaults::Utimens) != 0 ||
      utimensat(AT_FDCWD, fileName.c_str(), times.data(), 0) != 0) {
    throw Exception(kCouldNotChangeTimestamp);
  }
}

std::array<timespec, 2> TPlatformUtils::ToFileTimes(std::optional<TDateTime> accessed,
                                                    std::optional<TDateTime> modified) {
  std::array<timespec, 2> times = {timespec{0, UTIME_OMIT}, timespec{0, UTIME_OMIT}};
  try {
    if (accessed) times[0] = DateTimeToFileTime(*accessed, true);
    if (modified) times[1] = DateTimeToFileTime(*modified, true);
  } catch (const EConvertError&) {
    throw Exception(kCouldNotChangeTimestamp);
  }
  return times;
}

std::optional<TPathInfo> TPlatformUtils::ReadPathInfo(const std::string& path) {
  return ToPathInfo(StatAt(AT_FDCWD, path.c_str()));
}

void ReadPathInfos(std::span<const std::string> paths, std::optional<TPathInfo>* out) {
  constexpr std::size_t kMostThreads = 8, kLeastShare = 2048;
  const std::size_t threads = std::clamp<std::size_t>(
      std::min<std::size_t>(std::thread::hardware_concurrency(), paths.size() / kLeastShare), 1, kMostThreads);
  const std::size_t share = (paths.size() + threads - 1) / threads;
  const auto raw = std::make_unique_for_overwrite<TRawPathInfo[]>(paths.size());
  {
    std::vector<std::jthread> helpers;
    std::size_t begin = share;  // the first share is this thread's
    try {
      for (; begin < paths.size(); begin += share)
        helpers.emplace_back(StatAll, paths.subspan(begin, std::min(share, paths.size() - begin)), &raw[begin]);
    } catch (const std::system_error&) {
      // No further thread to be had: this one reads the rest as well.
      StatAll(paths.subspan(begin), raw.get() + begin);
    }
    StatAll(paths.first(std::min(share, paths.size())), raw.get());
  }
  // Local times come from one zone table behind one lock: turned here, not on the threads.
  for (std::size_t i = 0; i < paths.size(); ++i) std::construct_at(out + i, ToPathInfo(raw[i]));
}

std::vector<std::optional<TPathInfo>> ReadPathInfos(std::span<const std::string> paths) {
  std::vector<std::optional<TPathInfo>> infos(paths.size());
  ReadPathInfos(paths, infos.data());
  return infos;
}

TPathInfoReader::TPathInfoReader(std::span<const std::string> paths) : paths_(paths), ahead_(ReadBlockAt(0)) {}

std::future<TPathInfoReader::TInfos> TPathInfoReader::ReadBlockAt(std::size_t start) const {
  if (start >= paths_.size()) return {};
  const std::span<const std::string> block = paths_.subspan(start, std::min(kBlock, paths_.size() - start));
  // Read here, not on a thread of its own, when the system has none to give.
  return std::async(std::launch::async | std::launch::deferred, [block] { return ReadPathInfos(block); });
}

const std::optional<TPathInfo>& TPathInfoReader::Next() {
  static const std::optional<TPathInfo> kNone;
  if (next_ >= paths_.size()) return kNone;
  const std::size_t at = next_ % kBlock;
  if (at == 0) {
    block_ = ahead_.get();
    ahead_ = ReadBlockAt(next_ + kBlock);
  }
  ++next_;
  return block_[at];
}

static_assert(std::is_trivially_destructible_v<std::optional<TPathInfo>>, "the room is freed without unmaking");

TPathInfoBlocks::TPathInfoBlocks(const std::vector<std::string>& paths, std::size_t most)
    : paths_(paths), room_(std::allocator<std::optional<TPathInfo>>().allocate(most)), most_(most) {}

TPathInfoBlocks::~TPathInfoBlocks() {
  pending_.clear();
  std::allocator<std::optional<TPathInfo>>().deallocate(room_, most_);
}

void TPathInfoBlocks::Arrived(bool last) {
  while (paths_.size() - sent_ >= kBlock || (last && sent_ < paths_.size())) {
    const std::span<const std::string> block(paths_.data() + sent_, std::min(kBlock, paths_.size() - sent_));
    std::optional<TPathInfo>* out = room_ + sent_;
    // Each block as soon as it is there, side by side with the ones before (waiting for them keeps the caller
    // waiting longer at the end), but a few at a time: each has threads of its own, and a drop may be a million.
    if (pending_.size() - waited_ >= kMostInFlight) pending_[waited_++].get();
    // Read here, not on a thread of its own, when the system has none to give.
    pending_.push_back(std::async(std::launch::async | std::launch::deferred, [block, out] {
                         ReadPathInfos(block, out);
                       }));
    sent_ += block.size();
  }
}

std::span<std::optional<TPathInfo>> TPathInfoBlocks::Wait() {
  for (; waited_ < pending_.size(); ++waited_) pending_[waited_].get();
  return {room_, sent_};
}

bool TPlatformUtils::IsExcludedPath(const std::string& /*path*/) { return false; }

}  // namespace qorv
