#include "platform/Digest.h"

// Only for the types and constants: the library itself is opened at the first digest.
#include <openssl/evp.h>

#include "platform/LazyLibrary.h"

namespace qorv {

namespace {

// Only the digest tags and the extended XMP check need the crypto library, so a start does not load it.
struct TCryptoFunctions {
  explicit TCryptoFunctions(TLibraryBinder& bind) {
    bind(Md5, "EVP_md5");
    bind(Sha1, "EVP_sha1");
    bind(CtxNew, "EVP_MD_CTX_new");
    bind(CtxFree, "EVP_MD_CTX_free");
    bind(Init, "EVP_DigestInit_ex");
    bind(Update, "EVP_DigestUpdate");
    bind(Final, "EVP_DigestFinal_ex");
  }

  decltype(&EVP_md5) Md5 = nullptr;
  decltype(&EVP_sha1) Sha1 = nullptr;
  decltype(&EVP_MD_CTX_new) CtxNew = nullptr;
  decltype(&EVP_MD_CTX_free) CtxFree = nullptr;
  decltype(&EVP_DigestInit_ex) Init = nullptr;
  decltype(&EVP_DigestUpdate) Update = nullptr;
  decltype(&EVP_DigestFinal_ex) Final = nullptr;
};

using TCryptoLibrary = TLazyLibrary<TCryptoFunctions>;

TCryptoLibrary& Crypto() {
  static TCryptoLibrary library(kDigestLibrary, "File digests are not available");
  return library;
}

}  // namespace

struct TDigest::TState {
  std::shared_ptr<const TCryptoLibrary::TOpened> Library = Crypto().Open();
  // Null once the digest has failed.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Context{nullptr, nullptr};
};

TDigest::TDigest(TDigestKind kind) : state_(std::make_unique<TState>()) {
  if (!state_->Library->Error.empty()) return;
  const TCryptoFunctions& lib = state_->Library->Fn;
  state_->Context = {lib.CtxNew(), lib.CtxFree};
  if (state_->Context &&
      lib.Init(state_->Context.get(), kind == TDigestKind::Sha1 ? lib.Sha1() : lib.Md5(), nullptr) != 1)
    state_->Context.reset();
}

TDigest::~TDigest() = default;

bool TDigest::Update(std::string_view bytes) {
  if (state_->Context && state_->Library->Fn.Update(state_->Context.get(), bytes.data(), bytes.size()) != 1)
    state_->Context.reset();
  return state_->Context != nullptr;
}

std::string TDigest::Finish() {
  if (!state_->Context) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const bool ok = state_->Library->Fn.Final(state_->Context.get(), digest, &length) == 1;
  state_->Context.reset();
  return ok ? std::string(reinterpret_cast<const char*>(digest), length) : std::string();
}

namespace platform::testing {

void UseDigestLibrary(const std::string& soname) { Crypto().Use(soname); }

}  // namespace platform::testing

}  // namespace qorv
