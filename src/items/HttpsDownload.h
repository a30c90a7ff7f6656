#pragma once
// HTTPS GET of short texts (update check, GPS place lookup). Safe to call from any thread.

#include <atomic>
#include <cstddef>
#include <string>

namespace qorv {

// A larger body is not a short text: the download counts as failed.
inline constexpr std::size_t kMaxDownloadBytes = std::size_t{16} << 20;
// Opened at the first download; without it every download fails, and the first one says why on stderr.
inline constexpr char kDownloadLibrary[] = "libcurl.so.4";
// The longest a download may take unless the caller asks for less.
inline constexpr long kDownloadTimeoutMs = 30'000;

// How a download ended: a reply (Body holds it), a failure (no connection, TLS error, HTTP status 400 or above, a
// time-out, a body above kMaxDownloadBytes), or the caller's cancel flag.
enum class TDownloadOutcome { Reply, Failed, Cancelled };

// Why a download failed, so that a user can be told what to mend.
enum class TDownloadFailure {
  None,       // it did not fail
  NoLibrary,  // the download library cannot be opened
  Network,    // no connection: name lookup, refused, cut, timed out, or an address curl cannot use
  Tls,        // the secure connection failed: certificate, handshake
  BadAnswer,  // the server answered, but with an HTTP error status, a broken reply or one above kMaxDownloadBytes
};

struct TDownloadResult {
  TDownloadOutcome Outcome = TDownloadOutcome::Failed;
  std::string Body;  // empty unless Outcome is Reply
  TDownloadFailure Failure = TDownloadFailure::None;
  std::string Detail;  // a failure in the library's or the server's own (English) words
};

class TWinDownloadFile {
 public:
  TWinDownloadFile() = delete;

  // The one download. A set Cancel flag (read from another thread) ends it within a few tens of milliseconds, also
  // while the server keeps quiet.
  static TDownloadResult Fetch(const std::string& url, long timeoutMs = kDownloadTimeoutMs,
                               const std::atomic<bool>* cancel = nullptr);

  // The body of the response, byte for byte; an empty text on any failure (no connection, TLS error, HTTP status
  // 400 or above, more than TimeoutMs in all, a body above kMaxDownloadBytes), which callers treat as no answer.
  static std::string DownloadToString(const std::string& url, long timeoutMs = kDownloadTimeoutMs);
  static std::string Download(const std::string& url, long timeoutMs = kDownloadTimeoutMs);
};

// The shared-routine form of TWinDownloadFile::Download.
std::string DownloadToString(const std::string& url, long timeoutMs = kDownloadTimeoutMs);

namespace items::testing {
// The next download opens Soname in place of kDownloadLibrary.
void UseDownloadLibrary(const std::string& soname);
}  // namespace items::testing

}  // namespace qorv
