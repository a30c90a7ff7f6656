/*
 * Downloads a URL into memory with libcurl and sorts the end of the transfer into a reply, a
 * cancellation or a kind of failure with a detail text. Fetch opens the library through the one
 * Curl() object, sets up an easy handle, drives it with a multi handle and then judges the result
 * code; the functions after it pass on only the body. During the transfer curl calls back
 * AppendBody, which fills the TBody local to Fetch, and CheckCancel, which reads the caller's
 * flag, so that flag must stay alive until Fetch returns.
 */
#include "items/HttpsDownload.h"

// Only for the types and constants: the library itself is opened at the first download.
#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/LazyLibrary.h"

namespace qorv {

namespace {

constexpr long kConnectTimeoutMs = 10'000;
// Must be a long, as this goes through curl's variadic option function, which reads a long for
// number options.
constexpr long kMaxRedirects = 5;

// The longest wait between two rounds of the transfer loop, and so about how late a cancel is
// noticed on an idle connection.
constexpr int kCancelPollMs = 50;

// libcurl and what it pulls in (TLS, HTTP/2, Kerberos, LDAP...) are a few dozen libraries that every start would
// load and relocate for a download that most runs never make: opened at the first download instead.
struct TCurlFunctions {
  explicit TCurlFunctions(TLibraryBinder& bind) {
    bind(GlobalInit, "curl_global_init");
    bind(EasyInit, "curl_easy_init");
    bind(EasyCleanup, "curl_easy_cleanup");
    bind(EasySetopt, "curl_easy_setopt");
    bind(EasyGetinfo, "curl_easy_getinfo");
    bind(EasyStrerror, "curl_easy_strerror");
    bind(MultiInit, "curl_multi_init");
    bind(MultiCleanup, "curl_multi_cleanup");
    bind(MultiAddHandle, "curl_multi_add_handle");
    bind(MultiRemoveHandle, "curl_multi_remove_handle");
    bind(MultiPerform, "curl_multi_perform");
    bind(MultiPoll, "curl_multi_poll");
    bind(MultiInfoRead, "curl_multi_info_read");
    // Never undone: curl's global state cannot be torn down while another thread may still use it.
    if (bind.Ok() && GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) bind.Fail("did not start");
  }

  // Taking the types from curl's header keeps each pointer in step with the declaration it stands
  // for.
  decltype(&curl_global_init) GlobalInit = nullptr;
  decltype(&curl_easy_init) EasyInit = nullptr;
  decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&curl_easy_setopt) EasySetopt = nullptr;
  decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&curl_easy_strerror) EasyStrerror = nullptr;
  decltype(&curl_multi_init) MultiInit = nullptr;
  decltype(&curl_multi_cleanup) MultiCleanup = nullptr;
  decltype(&curl_multi_add_handle) MultiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) MultiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) MultiPerform = nullptr;
  decltype(&curl_multi_poll) MultiPoll = nullptr;
  decltype(&curl_multi_info_read) MultiInfoRead = nullptr;
};

using TCurlLibrary = TLazyLibrary<TCurlFunctions>;

// The local static is built once, on the first call, even when several threads make that call
// together.
TCurlLibrary& Curl() {
  static TCurlLibrary library(kDownloadLibrary, "Downloads are not available");
  return library;
}

// A result other than 0 makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK. The flag may
// be null, for a download that cannot be cancelled.
int CheckCancel(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(userData);
  return cancel && cancel->load() ? 1 : 0;
}

struct TBody {
  std::string Text;
  bool TooLarge = false;
};

// Curl hands over the body in pieces. Text never grows past kMaxDownloadBytes, so the subtraction
// below cannot wrap, and a piece that would pass the limit is refused whole.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* userData) {
  auto* body = static_cast<TBody*>(userData);
  const std::size_t bytes = size * count;
  // Returning less than given makes curl stop with an error.
  if (bytes > kMaxDownloadBytes - body->Text.size()) {
    body->TooLarge = true;
    return 0;
  }
  body->Text.append(data, bytes);
  return bytes;
}

// Codes not listed, such as a failed name lookup, a refused connection or a time-out, count as
// Network.
TDownloadFailure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
      return TDownloadFailure::Tls;
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_WRITE_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
      return TDownloadFailure::BadAnswer;
    default:
      return TDownloadFailure::Network;
  }
}

}  // namespace

TDownloadResult TWinDownloadFile::Fetch(const std::string& url, long timeoutMs, const std::atomic<bool>* cancel) {
  TDownloadResult result;
  // Held until Fetch returns: it is declared before the two handles and so released after them,
  // and their deleters are functions of this library.
  const std::shared_ptr<const TCurlLibrary::TOpened> opened = Curl().Open();
  if (!opened->Error.empty()) {
    result.Failure = TDownloadFailure::NoLibrary;
    result.Detail = opened->Error;
    return result;
  }
  const TCurlFunctions* lib = &opened->Fn;
  const auto setopt = lib->EasySetopt;
  std::unique_ptr<CURL, decltype(lib->EasyCleanup)> curl(lib->EasyInit(), lib->EasyCleanup);
  std::unique_ptr<CURLM, decltype(lib->MultiCleanup)> multi(lib->MultiInit(), lib->MultiCleanup);
  if (!curl || !multi) {
    result.Failure = TDownloadFailure::NoLibrary;
    result.Detail = "did not start";
    return result;
  }
  TBody body;
  // Starts empty, so that a first character other than 0 later shows that curl wrote a message.
  char error[CURL_ERROR_SIZE] = {};
  CURL* h = curl.get();
  // No signals: curl's own time-out alarm is not thread-safe, and the update check runs on a worker thread.
  setopt(h, CURLOPT_NOSIGNAL, 1L);
  setopt(h, CURLOPT_URL, url.c_str());
  setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  // 0 would mean no limit at all.
  timeoutMs = std::max(timeoutMs, 1L);
  // With a time-out of 60000 connecting may take 10000 ms; with 3000 both limits are 3000.
  setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::min(kConnectTimeoutMs, timeoutMs));
  setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // A status of 400 or more ends the transfer with CURLE_HTTP_RETURNED_ERROR instead of delivering
  // the error page as the body.
  setopt(h, CURLOPT_FAILONERROR, 1L);
  setopt(h, CURLOPT_USERAGENT, "Qorvane/" QORV_VERSION);
  setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
  setopt(h, CURLOPT_WRITEDATA, &body);
  setopt(h, CURLOPT_ERRORBUFFER, error);
  // Curl calls the progress function, and with it CheckCancel, only when this is switched off.
  setopt(h, CURLOPT_NOPROGRESS, 0L);
  setopt(h, CURLOPT_XFERINFOFUNCTION, CheckCancel);
  setopt(h, CURLOPT_XFERINFODATA, cancel);

  // Driven here rather than by curl_easy_perform, which sleeps up to a second between its progress calls: the
  // short waits let a cancel end the transfer at once.
  lib->MultiAddHandle(multi.get(), h);
  CURLcode code = CURLE_OK;
  // Starts at 1 to enter the loop; MultiPerform then sets it to the number of unfinished
  // transfers, 0 once this one has ended.
  for (int running = 1; running;) {
    if (lib->MultiPerform(multi.get(), &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    if (running && lib->MultiPoll(multi.get(), nullptr, 0, kCancelPollMs, nullptr) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    // MultiPerform reports only trouble with the multi handle itself; how the transfer ended comes
    // as a message in this queue.
    while (CURLMsg* message = lib->MultiInfoRead(multi.get(), &queued))
      if (message->msg == CURLMSG_DONE) code = message->data.result;
  }
  lib->MultiRemoveHandle(multi.get(), h);
  // The flag is read once more, so a cancel set after the last progress call still counts, even
  // when the whole body has arrived.
  if (code == CURLE_ABORTED_BY_CALLBACK || (cancel && cancel->load())) {
    result.Outcome = TDownloadOutcome::Cancelled;
    return result;
  }
  long status = 0;
  lib->EasyGetinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK && status < 400) {
    result.Outcome = TDownloadOutcome::Reply;
    result.Body = std::move(body.Text);
    return result;
  }
  // Tested before the code, as curl reports the refused piece merely as a write error.
  if (body.TooLarge) {
    result.Failure = TDownloadFailure::BadAnswer;
    result.Detail = fmt::format("the reply is larger than {} MiB", kMaxDownloadBytes >> 20);
  } else if (code == CURLE_OK || code == CURLE_HTTP_RETURNED_ERROR) {
    result.Failure = TDownloadFailure::BadAnswer;
    result.Detail = fmt::format("HTTP status {}", status);
  } else {
    result.Failure = FailureOf(code);
    // The buffer's text is more specific; the general text for the code stands in when curl left
    // the buffer empty.
    result.Detail = error[0] ? error : lib->EasyStrerror(code);
  }
  return result;
}

// Body is filled only for a reply, so a failure, a cancellation and an empty reply all look the
// same here; Fetch tells them apart.
std::string TWinDownloadFile::DownloadToString(const std::string& url, long timeoutMs) {
  return Fetch(url, timeoutMs).Body;
}

std::string TWinDownloadFile::Download(const std::string& url, long timeoutMs) {
  return DownloadToString(url, timeoutMs);
}

std::string DownloadToString(const std::string& url, long timeoutMs) {
  return TWinDownloadFile::Download(url, timeoutMs);
}

namespace items::testing {

void UseDownloadLibrary(const std::string& soname) { Curl().Use(soname); }

}  // namespace items::testing

}  // namespace qorv
