/*
 * Fetches a URL over HTTP or HTTPS into a string with libcurl. The free DownloadToString calls the
 * class's Download, which calls the class's own DownloadToString, where the transfer is set up and
 * run. AppendBody collects the body as it arrives and enforces the size limit. Failures raise
 * nothing here: they give an empty string, as an empty body does.
 */
#include "core/WinDownloadFile.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace qorv {

namespace {

constexpr long kConnectTimeoutMs = 10'000;
constexpr long kMaxRedirects = 5;

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* userData) {
  auto* body = static_cast<std::string*>(userData);
  // The body never grows past the limit, so the subtraction in the test below cannot wrap, whereas
  // adding the sizes could.
  const std::size_t bytes = size * count;
  // Returning less than given makes curl stop with an error.
  if (bytes > kMaxDownloadBytes - body->size()) return 0;
  body->append(data, bytes);
  return bytes;
}

}  // namespace

std::string TWinDownloadFile::DownloadToString(const std::string& url, long timeoutMs) {
  static std::once_flag curlReady;
  // The global set-up must be done once, before any handle is made, even if several threads start
  // downloads together.
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return {};
  std::string body;
  CURL* h = curl.get();
  // No signals: curl's own time-out alarm is not thread-safe, and the update check runs on a worker thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects need their own limit, or a server could send the transfer on to another scheme.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  // 0 would mean no limit at all.
  timeoutMs = std::max(timeoutMs, 1L);
  // Connecting may take 10 seconds at most, and no longer than the whole transfer: a timeoutMs of
  // 3000 lowers this limit to 3000 as well.
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::min(kConnectTimeoutMs, timeoutMs));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "Qorvane/" QORV_VERSION);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  // What arrived before an error or time-out is dropped, so a caller never gets part of a body.
  if (curl_easy_perform(h) != CURLE_OK) return {};
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) return {};
  return body;
}

std::string TWinDownloadFile::Download(const std::string& url, long timeoutMs) {
  // Inside the class this name finds the member, not the free function below, which would call
  // back into here endlessly.
  return DownloadToString(url, timeoutMs);
}

std::string DownloadToString(const std::string& url, long timeoutMs) {
  return TWinDownloadFile::Download(url, timeoutMs);
}

}  // namespace qorv
