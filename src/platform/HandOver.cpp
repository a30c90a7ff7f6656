#include "platform/HandOver.h"

#include <cstdlib>
#include <filesystem>

namespace qorv::handover {

namespace {
template <typename T>
void PutLE(std::string& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
}

template <typename T>
T GetLE(std::string_view bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return static_cast<T>(value);
}
}  // namespace

std::string SocketPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime && *runtime ? runtime : std::filesystem::temp_directory_path().string();
  return folder + "/TQorvMain";
}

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

std::string EncodeReply(std::int32_t result) {
  std::string reply;
  PutLE(reply, static_cast<std::uint32_t>(result));
  return reply;
}

std::int32_t DecodeReply(std::string_view bytes) {
  return bytes.size() < kReplySize ? -1 : static_cast<std::int32_t>(GetLE<std::uint32_t>(bytes));
}

}  // namespace qorv::handover
