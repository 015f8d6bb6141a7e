#pragma once

// One download over HTTPS into a file, for documents the program fetches
// from the web (the news feed). The address must use https; plain http is
// taken only when the caller allows it and the host is the loopback
// interface (tests serve files there). Redirects are followed to https
// addresses only.
//
// Bounds, since the peer is outside: at most `max_bytes` are accepted (a
// larger document fails and nothing is kept), connecting waits at most
// `connect_timeout_ms`, the whole transfer `total_timeout_ms`. The bytes go
// to a temporary file beside the target, which replaces the target only
// when the download is complete. A server's error status (404, ...) fails.
//
// Threads: any thread; each call is independent. `cancelled` is asked while
// the transfer runs (from the calling thread) and ends it when true.

#include <cstdint>
#include <functional>
#include <string>

struct TDownloadLimits {
  int64_t max_bytes = 1024 * 1024;
  int32_t connect_timeout_ms = 15000;
  int32_t total_timeout_ms = 60000;
  bool allow_loopback_http = false;
};

struct TDownloadResult {
  bool ok = false;
  std::string error;  // why it failed; empty on success
};

// The document at `address` written to `path`.
TDownloadResult DownloadToFile(const std::string& address, const std::string& path,
                               const TDownloadLimits& limits,
                               const std::function<bool()>& cancelled = {});

// The address may be fetched under the limits: https, or http to a loopback
// host when allowed. False with the reason in `error` otherwise.
bool DownloadAddressAllowed(const std::string& address, const TDownloadLimits& limits,
                            std::string& error);
