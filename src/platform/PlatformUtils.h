#pragma once
// File times, the tick counter and the excluded-folder test: the few system calls the engine needs beyond
// the file operations. File times on Linux are UTC timespecs; the program's dates are local TDateTime values.

#include <time.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/DateTime.h"

namespace qorv {

// What the item analysis reads of a path. Times are local.
struct TPathInfo {
  bool IsFolder = false;
  bool IsFile = false;     // a regular file
  std::uint64_t Size = 0;  // 0 for a folder
  TDateTime Created = 0;   // the modified time where the file system keeps no creation time
  TDateTime Modified = 0;
  TDateTime Accessed = 0;
  // The path itself, a link not followed: its inode and its modification time in nanoseconds since 1970, so
  // that a later operation on it need not look again to know what it is.
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t ModifiedNs = 0;
};

class TPlatformUtils {
 public:
  TPlatformUtils() = delete;

  // Linux keeps a creation time but offers no way to write it; the batch runner reports this detail for an
  // item whose only requested time change is the created time.
  static constexpr const char* CreatedTimeNotSettable = "Created time cannot be set on this system";

  // Milliseconds of the monotonic clock.
  static std::uint64_t GetTickCount64();

  // DateTime rounded to the millisecond, converted from local time to UTC when IsLocal (with the zone offset
  // valid at that date). Raises EConvertError for a value outside 0001-01-01 .. 9999-12-31.
  static timespec DateTimeToFileTime(TDateTime dateTime, bool isLocal);

  // The inverse: a UTC file time as a TDateTime, local when ToLocal; 0 for a time outside the valid range.
  static TDateTime FileTimeToDateTime(const timespec& fileTime, bool toLocal);

  // Writes the given accessed and modified times (local) of a file or folder, links followed; an absent
  // value stays as it is. Created is accepted but cannot be written (see CreatedTimeNotSettable). Raises
  // Exception "Could not change timestamp" when the path is missing or the times cannot be set.
  static void SetFileTimes(const std::string& fileName, std::optional<TDateTime> created,
                           std::optional<TDateTime> accessed, std::optional<TDateTime> modified);
  // The accessed and modified times that SetFileTimes writes (UTIME_OMIT for an absent one), for a file that is
  // given its times another way. Raises Exception "Could not change timestamp" for a time out of range.
  static std::array<timespec, 2> ToFileTimes(std::optional<TDateTime> accessed, std::optional<TDateTime> modified);

  // Size, kind and times of Path (links followed), and its identity; nullopt when it cannot be found.
  static std::optional<TPathInfo> ReadPathInfo(const std::string& path);

  // No folder is excluded from adding.
  static bool IsExcludedPath(const std::string& path);
};

// ReadPathInfo for many paths, in their order. Paths in one folder are looked at through the folder kept open;
// many paths are shared out to a few threads, as each answer waits on the system's lookups, which run side by side.
std::vector<std::optional<TPathInfo>> ReadPathInfos(std::span<const std::string> paths);
// The same into room for as many answers as there are paths, which need not hold any before: a caller that reads on a
// worker has it fill memory that the caller's own thread never touched.
void ReadPathInfos(std::span<const std::string> paths, std::optional<TPathInfo>* out);

// Paths whose facts are read together on workers: enough to keep the disk busy, few enough to wait in bounded room.
inline constexpr std::size_t kPathInfoBlock = 16384;

// ReadPathInfos over a long list in blocks, so that the answers wait for their items in bounded room; the next
// block is read on a worker while the caller works through the one before, and may take the strings of that one.
class TPathInfoReader {
 public:
  explicit TPathInfoReader(std::span<const std::string> paths);
  // The facts of the paths in their order, one path per call; none past the end.
  const std::optional<TPathInfo>& Next();

 private:
  using TInfos = std::vector<std::optional<TPathInfo>>;
  std::future<TInfos> ReadBlockAt(std::size_t start) const;

  static constexpr std::size_t kBlock = kPathInfoBlock;
  std::span<const std::string> paths_;
  std::size_t next_ = 0;  // the path of the next call
  TInfos block_;          // the facts of the block that holds it
  std::future<TInfos> ahead_;
};

// The facts of paths that arrive one after another (a drop's, as they are converted), read on workers a block at a
// time as they arrive, so that the disk answers while the rest are still converted and sorted. The paths must not
// move meanwhile: the caller makes room for Most of them before the first arrives and adds no more. The answers go
// into room of their own that the workers fill, not the caller's thread: fresh memory costs.
class TPathInfoBlocks {
 public:
  static constexpr std::size_t kBlock = kPathInfoBlock;

  TPathInfoBlocks(const std::vector<std::string>& paths, std::size_t most);
  TPathInfoBlocks(const TPathInfoBlocks&) = delete;
  TPathInfoBlocks& operator=(const TPathInfoBlocks&) = delete;
  // Waits for the workers before their room goes.
  ~TPathInfoBlocks();
  // Sends off every whole block of the paths there are, and with Last the rest as well.
  void Arrived(bool last = false);
  // The facts of the paths sent off, in their order, once every block is read; valid while this lives.
  std::span<std::optional<TPathInfo>> Wait();

 private:
  static constexpr std::size_t kMostInFlight = 4;
  const std::vector<std::string>& paths_;
  std::optional<TPathInfo>* room_;
  std::size_t most_;
  std::size_t sent_ = 0;
  std::vector<std::future<void>> pending_;
  std::size_t waited_ = 0;  // the blocks before it are read
};

}  // namespace qorv
