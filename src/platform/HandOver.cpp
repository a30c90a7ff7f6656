/*
 * Converts paths and replies to and from the bytes of the hand-over, works out the socket's path
 * and keeps the program's path in an INI file. Sending runs BuildPayload and then EncodeFrame;
 * receiving runs DecodeHeader on the first bytes, then ParsePayload with the CbData found there.
 * The functions share no state and none of them sends or receives, so gathering a whole frame is
 * the caller's part.
 */
#include "platform/HandOver.h"

#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "base/Errors.h"
#include "base/Paths.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/SystemError.h"
#include "platform/XdgFolders.h"

namespace qorv::handover {

namespace {
template <typename T>
void PutLE(std::string& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
}

// Reads sizeof(T) bytes without a length check, so callers test the size first. The unsigned char
// cast keeps a byte such as 0xFF from being sign-extended over the higher ones.
template <typename T>
T GetLE(std::string_view bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return static_cast<T>(value);
}
}  // namespace

std::string SocketPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/TQorvMain";
  const uid_t uid = geteuid();
  const std::string folder = fmt::format("{}/qorvane-{}", std::filesystem::temp_directory_path().string(), uid);
  // A folder left by an earlier run is accepted here; the checks below decide whether it may be
  // used.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw Exception(fmt::format("Cannot make the folder \"{}\": {}", folder, SystemErrorText(errno)));
  // lstat does not follow a link, so a link under this name fails the S_ISDIR test.
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0)
    throw Exception(fmt::format("Cannot read the folder \"{}\": {}", folder, SystemErrorText(errno)));
  // Any group or other bit refuses the folder: 0755 & 077 leaves 055, while 0700 leaves 0.
  if (!S_ISDIR(info.st_mode) || info.st_uid != uid || (info.st_mode & 077) != 0) {
    throw Exception(fmt::format(
        "The folder \"{}\" is not a folder that only you may enter, so paths are not handed over through it. "
        "Remove it, or set XDG_RUNTIME_DIR.",
        folder));
  }
  return folder + "/TQorvMain";
}

bool PeerIsSameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == geteuid();
}

// "/a" and "/b" give "/a\r/b\r" and a zero byte, 7 bytes in all.
std::string BuildPayload(const std::vector<std::string>& paths) {
  std::string payload;
  for (const std::string& path : paths) {
    payload += path;
    payload += '\r';
  }
  payload += '\0';
  return payload;
}

std::vector<std::string> ParsePayload(std::string_view payload, std::size_t cbData) {
  std::string_view text = payload.substr(0, std::min(cbData, payload.size()));
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> paths;
  // Text after the last carriage return is dropped, so a cut-off path is never taken for a whole
  // one.
  for (std::size_t start = 0, end; (end = text.find('\r', start)) != std::string_view::npos; start = end + 1)
    paths.emplace_back(text.substr(start, end - start));
  return paths;
}

std::string EncodeFrame(std::string_view payload, std::uint64_t dwData) {
  std::string frame;
  frame.reserve(kHeaderSize + payload.size());
  PutLE(frame, dwData);
  PutLE(frame, static_cast<std::uint32_t>(payload.size()));
  frame += payload;
  return frame;
}

std::optional<TFrameHeader> DecodeHeader(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  return TFrameHeader{GetLE<std::uint64_t>(bytes), GetLE<std::uint32_t>(bytes.substr(8))};
}

namespace {
constexpr std::string_view kRegistrySection = "software\\Pemdrake\\Qorvane";
}

std::string RegistryFile() { return XdgConfigHome() + "Pemdrake/Registry.ini"; }

std::string ReadProgramPath() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(RegistryFile(), ec)) return {};
  return TIniFile(RegistryFile()).ReadString(kRegistrySection, "path", "");
}

void WriteProgramPath(const std::string& path) {
  if (const TFileOpResult made = ForceDirectories(ExtractFilePath(RegistryFile())); !made) {
    throw Exception(made.Message);
  }
  // Loading the existing file first keeps its other sections and keys when it is written back.
  TIniFile ini(RegistryFile());
  ini.WriteString(kRegistrySection, "path", path);
  ini.UpdateFile();
}

std::string EncodeReply(std::int32_t result) {
  std::string reply;
  PutLE(reply, static_cast<std::uint32_t>(result));
  return reply;
}

std::int32_t DecodeReply(std::string_view bytes) {
  // A short reply gives -1, which is neither kReplyAdded nor kReplyTooLarge, so a lost answer
  // cannot pass for success.
  return bytes.size() < kReplySize ? -1 : static_cast<std::int32_t>(GetLE<std::uint32_t>(bytes));
}

}  // namespace qorv::handover
