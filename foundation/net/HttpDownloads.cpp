/*
 * Fetches one web document into a file with a single blocking libcurl transfer. DownloadToFile has
 * the address checked, then streams the body through DownloadWrite into a temporary file while
 * DownloadProgress polls for cancellation; both callbacks share one TDownloadSink that lives for
 * the length of the call. The temporary file becomes the target only after transfer and close have
 * both succeeded, and is removed when a later step fails.
 */
#include "foundation/net/HttpDownloads.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include <curl/curl.h>

namespace {

struct TDownloadSink {
  std::FILE* file = nullptr;
  int64_t written = 0;
  int64_t max_bytes = 0;
  bool too_large = false;
  const std::function<bool()>* cancelled = nullptr;
};

size_t DownloadWrite(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<TDownloadSink*>(user);
  const size_t bytes = size * count;
  // Tested before writing, so the file does not grow past the limit: with 1048576 allowed and
  // 1040000 written, a block of 16384 is refused. This catches a body whose size the server did
  // not announce; CURLOPT_MAXFILESIZE_LARGE refuses one announced as too large.
  if (sink->written + static_cast<int64_t>(bytes) > sink->max_bytes) {
    sink->too_large = true;
    return 0;  // ends the transfer
  }
  sink->written += static_cast<int64_t>(bytes);
  // A short write, as on a full disk, returns fewer bytes than were offered, and libcurl then ends
  // the transfer with a write error.
  return std::fwrite(data, 1, bytes, sink->file);
}

int DownloadProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* sink = static_cast<TDownloadSink*>(user);
  // The function itself may be empty, and calling an empty std::function would throw. A return of
  // 1 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK.
  return sink->cancelled && *sink->cancelled && (*sink->cancelled)() ? 1 : 0;
}

bool DownloadLibraryStarted() {
  // Runs once, even when several threads arrive together; a failed start is remembered, not tried
  // again.
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  return started == CURLE_OK;
}

struct TUrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct TCurlTextDeleter {
  void operator()(char* text) const { curl_free(text); }
};

}  // namespace

bool DownloadAddressAllowed(const std::string& address, const TDownloadLimits& limits,
                            std::string& error) {
  std::unique_ptr<CURLU, TUrlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
    error = "Not a valid address: " + address;
    return false;
  }
  char* raw_scheme = nullptr;
  char* raw_host = nullptr;
  curl_url_get(url.get(), CURLUPART_SCHEME, &raw_scheme, 0);
  curl_url_get(url.get(), CURLUPART_HOST, &raw_host, 0);
  std::unique_ptr<char, TCurlTextDeleter> scheme(raw_scheme);
  std::unique_ptr<char, TCurlTextDeleter> host(raw_host);
  const std::string scheme_text = scheme ? scheme.get() : "";
  const std::string host_text = host ? host.get() : "";
  if (scheme_text == "https") return true;
  // Compared as text, without a name lookup; libcurl gives an IPv6 host with its brackets.
  const bool loopback =
      host_text == "127.0.0.1" || host_text == "localhost" || host_text == "[::1]";
  if (scheme_text == "http" && limits.allow_loopback_http && loopback) return true;
  error = "Only https addresses are fetched: " + address;
  return false;
}

TDownloadResult DownloadToFile(const std::string& address, const std::string& path,
                               const TDownloadLimits& limits,
                               const std::function<bool()>& cancelled) {
  TDownloadResult result;
  if (!DownloadAddressAllowed(address, limits, result.error)) return result;
  if (!DownloadLibraryStarted()) {
    result.error = "The Internet library could not start";
    return result;
  }
  std::unique_ptr<CURL, TEasyDeleter> easy(curl_easy_init());
  if (!easy) {
    result.error = "The Internet library could not start";
    return result;
  }
  const std::string temporary = path + ".tmp";
  TDownloadSink sink;
  sink.max_bytes = limits.max_bytes;
  sink.cancelled = &cancelled;
  sink.file = std::fopen(temporary.c_str(), "wb");
  if (!sink.file) {
    result.error = "Cannot write " + temporary;
    return result;
  }
  char message[CURL_ERROR_SIZE] = {};
  CURL* h = easy.get();
  curl_easy_setopt(h, CURLOPT_URL, address.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, limits.allow_loopback_http ? "http,https" : "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  // Without this the server's error page would be saved as the document.
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout_ms));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total_timeout_ms));
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &DownloadWrite);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  // libcurl calls the progress function, and so asks `cancelled`, only while this is 0.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &DownloadProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &sink);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
  const CURLcode code = curl_easy_perform(h);
  // Closing writes out what stdio still buffers, so its failure counts as a failed download.
  const bool closed = std::fclose(sink.file) == 0;
  std::error_code ignored;
  if (code != CURLE_OK || !closed) {
    std::filesystem::remove(temporary, ignored);
    // The flag comes first, because a body refused by DownloadWrite arrives here as a plain write
    // error.
    if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED) {
      result.error = "The document is larger than " + std::to_string(limits.max_bytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
      result.error = "Cancelled";
    } else {
      result.error = message[0] ? message : curl_easy_strerror(code);
    }
    return result;
  }
  std::error_code renamed;
  std::filesystem::rename(temporary, path, renamed);
  if (renamed) {
    std::filesystem::remove(temporary, ignored);
    result.error = "Cannot write " + path + ": " + renamed.message();
    return result;
  }
  result.ok = true;
  return result;
}
