#pragma once
// The path hand-over from the file managers' "Add to Qorvane" entry to a running window, over a local socket.
// A frame is dwData (u64 LE, 0), cbData (u32 LE) and cbData bytes of payload; the payload is every path followed by
// a carriage return, then one zero byte, which cbData counts. The window answers with an i32 LE: kReplyAdded once
// the paths are added, kReplyTooLarge at once for a frame over kMaxPayload. Paths travel byte for byte: a path
// holding a carriage return cannot be sent. Both ends talk only to a peer of their own user.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorv::handover {

inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kReplySize = 4;
// Far beyond any selection; a larger frame is refused unread.
inline constexpr std::uint32_t kMaxPayload = 64u << 20;
inline constexpr std::int32_t kReplyAdded = 0;
inline constexpr std::int32_t kReplyTooLarge = 1;

// "$XDG_RUNTIME_DIR/TQorvMain"; without that variable "qorvane-UID/TQorvMain" in the temporary folder, the folder
// made for this user alone. Raises Exception when that folder is not a folder of this user that only it may
// enter, since another user could then take the name and receive the paths.
std::string SocketPath();
// Whether the process at the other end of the connected local socket Fd runs as this user.
bool PeerIsSameUser(int fd);

std::string BuildPayload(const std::vector<std::string>& paths);
// The pieces that end with a carriage return inside the first CbData bytes of Payload, up to its first zero byte.
std::vector<std::string> ParsePayload(std::string_view payload, std::size_t cbData);

std::string EncodeFrame(std::string_view payload, std::uint64_t dwData = 0);
struct TFrameHeader {
  std::uint64_t DwData = 0;
  std::uint32_t CbData = 0;
};
// The header at the start of Bytes; nullopt while fewer than kHeaderSize bytes are there.
std::optional<TFrameHeader> DecodeHeader(std::string_view bytes);

// Where the file managers' entry finds the program when no window runs: the "path" value of our stand-in for
// the system registry, $XDG_CONFIG_HOME/Pemdrake/Registry.ini. "" when missing.
std::string RegistryFile();
std::string ReadProgramPath();
// Raises Exception when the file cannot be written.
void WriteProgramPath(const std::string& path);

std::string EncodeReply(std::int32_t result);
std::int32_t DecodeReply(std::string_view bytes);

}  // namespace qorv::handover
