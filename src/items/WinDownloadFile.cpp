/*
 * Downloads a URL over HTTP or HTTPS into memory with libcurl. Fetch sets up one easy handle,
 * steps it through a multi handle until the transfer ends, fails or is cancelled, and sorts the
 * end into an outcome and a body. While it runs, curl calls back into AppendBody for the data and
 * CheckCancel for the caller's flag. The string functions are thin wrappers that pass on the body
 * and drop the outcome.
 */
#include "items/WinDownloadFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace qorv {

namespace {

constexpr long kConnectTimeoutMs = 10'000;
constexpr long kMaxRedirects = 5;

constexpr int kCancelPollMs = 50;

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct CurlMultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// A nonzero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK. Without a flag
// (null) the transfer cannot be cancelled.
int CheckCancel(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(userData);
  return cancel && cancel->load() ? 1 : 0;
}

// Each block is checked before it is appended, so the body never outgrows kMaxDownloadBytes and
// the subtraction below cannot wrap.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* userData) {
  auto* body = static_cast<std::string*>(userData);
  const std::size_t bytes = size * count;
  // Returning less than given makes curl stop with an error.
  if (bytes > kMaxDownloadBytes - body->size()) return 0;
  body->append(data, bytes);
  return bytes;
}

}  // namespace

TDownloadResult TWinDownloadFile::Fetch(const std::string& url, long timeoutMs, const std::atomic<bool>* cancel) {
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  TDownloadResult result;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  std::unique_ptr<CURLM, CurlMultiDeleter> multi(curl_multi_init());
  if (!curl || !multi) return result;
  std::string body;
  CURL* h = curl.get();
  // No signals: curl's own time-out alarm is not thread-safe, and the update check runs on a worker thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  // 0 would mean no limit at all.
  timeoutMs = std::max(timeoutMs, 1L);
  // Connecting gets no more than the whole transfer may take: 3000 ms in total allows 3000 ms for
  // it, 30000 ms allows 10000.
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::min(kConnectTimeoutMs, timeoutMs));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Qorvane/" QORV_VERSION);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  // Curl calls the progress function only with NOPROGRESS off; without this line CheckCancel would
  // never run.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, CheckCancel);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, cancel);

  // Driven here rather than by curl_easy_perform, which sleeps up to a second between its progress calls: the
  // short waits let a cancel end the transfer at once.
  curl_multi_add_handle(multi.get(), h);
  CURLcode code = CURLE_OK;
  // Starts at 1 to enter the loop. The pass in which curl sets it to 0 skips the wait but still
  // reads the final message, which carries the transfer's result.
  for (int running = 1; running;) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    if (running && curl_multi_poll(multi.get(), nullptr, 0, kCancelPollMs, nullptr) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued))
      if (message->msg == CURLMSG_DONE) code = message->data.result;
  }
  // Both breaks lead here too, so the easy handle is detached before either handle is cleaned up.
  curl_multi_remove_handle(multi.get(), h);
  // A flag set just after the last byte still counts: the finished body is then dropped.
  if (code == CURLE_ABORTED_BY_CALLBACK || (cancel && cancel->load())) {
    result.Outcome = TDownloadOutcome::Cancelled;
    return result;
  }
  if (code != CURLE_OK) return result;
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) return result;
  result.Outcome = TDownloadOutcome::Reply;
  result.Body = std::move(body);
  return result;
}

std::string TWinDownloadFile::DownloadToString(const std::string& url, long timeoutMs) {
  return Fetch(url, timeoutMs).Body;
}

std::string TWinDownloadFile::Download(const std::string& url, long timeoutMs) {
  return DownloadToString(url, timeoutMs);
}

std::string DownloadToString(const std::string& url, long timeoutMs) {
  return TWinDownloadFile::Download(url, timeoutMs);
}

}  // namespace qorv
