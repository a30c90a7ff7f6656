#pragma once
// MD5 and SHA-1 of a stream of bytes. Safe to use on any thread.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace qorv {

// Opened at the first digest; without it every digest fails, and the first one says why on stderr.
inline constexpr char kDigestLibrary[] = "libcrypto.so.3";

enum class TDigestKind { Md5, Sha1 };

class TDigest {
 public:
  explicit TDigest(TDigestKind kind);
  ~TDigest();
  TDigest(const TDigest&) = delete;
  TDigest& operator=(const TDigest&) = delete;

  // False once the digest has failed; the later calls are then ignored.
  bool Update(std::string_view bytes);
  // The digest's bytes; empty when it failed or the library cannot be used.
  std::string Finish();

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};

namespace platform::testing {
// The next digest opens Soname in place of kDigestLibrary.
void UseDigestLibrary(const std::string& soname);
}  // namespace platform::testing

}  // namespace qorv
