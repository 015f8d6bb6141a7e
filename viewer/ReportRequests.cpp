/*
 * Turns the raw bytes of an HTTP request into either a document name or the status to refuse it
 * with. The caller collects bytes until ReportRequestHeadEnd finds the blank line, has the head
 * parsed into a TReportRequest, and passes that to RouteReportRequest; in both steps 0 means go
 * on. The functions keep no state between calls, so they can run on several threads at once.
 */
#include "viewer/ReportRequests.h"

#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "platform/MimeTypes.h"

namespace {

// The next line of a head without its line end; `at` moves past it.
std::string_view NextReportHeadLine(std::string_view head, std::size_t& at) {
  const std::size_t end = head.find('\n', at);
  std::string_view line =
      head.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
  // At the last line `at` becomes the head's size, which is what ends the caller's loop.
  at = end == std::string_view::npos ? head.size() : end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view TrimReportHeaderValue(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return value;
}

bool IsReportTokenCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '_' || c == '!' || c == '.';
}

int ParseReportRequestLine(std::string_view line, TReportRequest& request) {
  const std::size_t first = line.find(' ');
  if (first == std::string_view::npos || first == 0) return 400;
  const std::size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos || second == first + 1) return 400;
  const std::string_view version = line.substr(second + 1);
  // The method is checked character by character before anything is stored, so a refused line
  // leaves the request's method and target empty.
  for (std::size_t i = 0; i < first; ++i)
    if (!IsReportTokenCharacter(line[i])) return 400;
  // The version has exactly eight characters: "HTTP/1.1" passes, "HTTP/2.0" has the right shape
  // and gets 505, while "HTTP/2" is too short and gets 400.
  if (version.size() != 8 || version.substr(0, 5) != "HTTP/") return 400;
  if (version.substr(5, 2) != "1." || version[7] < '0' || version[7] > '9') return 505;
  request.method.assign(line.substr(0, first));
  request.target.assign(line.substr(first + 1, second - first - 1));
  return 0;
}

}  // namespace

std::size_t ReportRequestHeadEnd(std::string_view bytes) {
  // Looks after every line feed for a second one, with or without a carriage return between. In
  // "GET / HTTP/1.1\r\n\r\n" the first line feed is at 15, the next two bytes match, and the
  // result is 18, the full length.
  for (std::size_t at = bytes.find('\n'); at != std::string_view::npos;
       at = bytes.find('\n', at + 1)) {
    if (at + 1 < bytes.size() && bytes[at + 1] == '\n') return at + 2;
    if (at + 2 < bytes.size() && bytes[at + 1] == '\r' && bytes[at + 2] == '\n') return at + 3;
  }
  return std::string_view::npos;
}

int ParseReportRequestHead(std::string_view head, TReportRequest& request) {
  if (head.size() > kReportRequestHeadLimit) return 431;
  // Clears what an earlier parse left, above all has_host, which would make the first Host look
  // like a second.
  request = TReportRequest();
  std::size_t at = 0;
  const int status = ParseReportRequestLine(NextReportHeadLine(head, at), request);
  if (status != 0) return status;
  while (at < head.size()) {
    const std::string_view line = NextReportHeadLine(head, at);
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    // Headers other than Host are checked just this far, then passed over.
    if (colon == std::string_view::npos || colon == 0) return 400;
    if (StringCompareInsensitive(line.substr(0, colon), "Host") != 0) continue;
    if (request.has_host) return 400;  // two hosts: no telling which one is meant
    request.has_host = true;
    request.host.assign(TrimReportHeaderValue(line.substr(colon + 1)));
  }
  return 0;
}

bool ReportDocumentContained(std::string_view document) {
  if (!document.empty() && document.front() == '/') return false;
  if (document.find('\\') != std::string_view::npos) return false;
  if (document.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = document.find('/', start);
    // Without a further slash the count wraps to a huge number, which substr cuts down to the rest
    // of the name.
    const std::string_view segment = document.substr(start, slash - start);
    // Whole segments are compared, so names such as "a..b" or "..." pass.
    if (segment == ".." || segment == ".") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

int RouteReportRequest(const TReportRequest& request, std::string_view token, uint16_t port,
                       std::string& document) {
  if (request.method != "GET" && request.method != "HEAD") return 405;
  // The comparison is exact: "localhost" with the right port is refused as well.
  if (!request.has_host || request.host != "127.0.0.1:" + std::to_string(port)) return 403;
  std::string_view target = request.target;
  // Cut before decoding, so that an encoded "%3F" stays part of the name. With token "ab",
  // "/ab/img/a%20b.png?x=1" loses "?x=1", then the prefix "/ab/", and decodes to "img/a b.png".
  target = target.substr(0, target.find_first_of("?#"));
  const std::string prefix = "/" + std::string(token) + "/";
  // An empty token would make the prefix "//" and let requests through without one.
  if (token.empty() || target.substr(0, prefix.size()) != prefix) return 404;
  document = DecodeURL(target.substr(prefix.size()));
  // Checked after decoding, so "%2e%2e" is seen as "..". On 404 `document` still holds the refused
  // name.
  return ReportDocumentContained(document) ? 0 : 404;
}

const char* ReportStatusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

std::string ReportContentType(std::string_view document) {
  const std::size_t slash = document.rfind('/');
  const std::size_t dot = document.rfind('.');
  // A dot before the last slash belongs to a folder: "a.b/readme" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return "application/octet-stream";
  std::string type = platform::WellKnownMimeType(StringLower(document.substr(dot)));
  return type.empty() ? "application/octet-stream" : type;
}
