#pragma once

// The requests the report server answers, and the rules that pick a
// container's document for one. Qt-free and without sockets, so that the
// rules are tested and fuzzed alone.
//
//   head    := request-line CRLF *( header CRLF ) CRLF   (LF alone also ends a line)
//   request-line := method SP target SP "HTTP/1." digit
//   target  := "/" token "/" document [ "?" query ] [ "#" fragment ]
//
// The document is percent-decoded. An empty one names the container's start
// page. A document that would leave the container (a ".." segment, an
// absolute name, a back-slash, a NUL byte) is not found.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The most bytes a request head may take, its blank line included.
inline constexpr std::size_t kReportRequestHeadLimit = 8 * 1024;

struct TReportRequest {
  std::string method;
  std::string target;
  std::string host;
  bool has_host = false;
};

// Where a request head ends in `bytes` (the offset just after its blank
// line), or npos while the blank line has not come.
std::size_t ReportRequestHeadEnd(std::string_view bytes);

// Reads a whole head. 0 when it reads; else the HTTP status to answer (400
// for a malformed head, 431 for one over the limit, 505 for a version other
// than 1.x).
int ParseReportRequestHead(std::string_view head, TReportRequest& request);

// The document a request asks for. 0 with `document` set (empty: the start
// page) when it is to be served; else the HTTP status to answer: 405 for a
// method other than GET and HEAD, 403 for a Host other than exactly
// "127.0.0.1:<port>" (or none), 404 for another token or a document outside
// the container.
int RouteReportRequest(const TReportRequest& request, std::string_view token, uint16_t port,
                       std::string& document);

// Whether a decoded document name stays inside its container.
bool ReportDocumentContained(std::string_view document);

// The reason phrase of the statuses the server answers.
const char* ReportStatusText(int status);

// The content type served for a document name, by its extension;
// "application/octet-stream" for one not known.
std::string ReportContentType(std::string_view document);
