/*
 * Checks how a raw request head becomes a status and a document name, without opening a socket.
 * RouteOf parses the head and, only if that gives 0, routes it with a fixed token and port, so a
 * case shows the status of whichever step refused it first. Two smaller tests cover where a head
 * ends and which content type a name gets.
 */
#include "viewer/ReportRequests.h"

#include <string>

#include <gtest/gtest.h>

namespace {

constexpr char kRequestsToken[] = "00112233445566778899aabbccddeeff";

// The status (0: served) and document of a request head, by the server's
// rules with the token above and port 4242.
std::string RouteOf(const std::string& head) {
  TReportRequest request;
  int status = ParseReportRequestHead(head, request);
  std::string document;
  if (status == 0) status = RouteReportRequest(request, kRequestsToken, 4242, document);
  // A served request keeps the space even when the document is empty, so the token's bare folder
  // gives 0 and a space.
  return std::to_string(status) + (status == 0 ? " " + document : "");
}

std::string Get(const std::string& target, const std::string& host = "127.0.0.1:4242") {
  return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nAccept: */*\r\n\r\n";
}

TEST(ReportRequests, RoutesOnlyTheTokensDocumentsInsideTheContainer) {
  const std::string base = std::string("/") + kRequestsToken + "/";
  // The first four are served: %20 is decoded, the query and fragment are cut off, and bare line
  // feeds, HTTP/1.0 and a Host without a space are accepted. In the last case the added bytes take
  // the text past the limit.
  const struct {
    std::string head;
    const char* route;
  } cases[] = {
      {Get(base), "0 "},
      {Get(base + "frame.html"), "0 frame.html"},
      {Get(base + "images/Chart%20one.gif?x=1#top"), "0 images/Chart one.gif"},
      {"HEAD " + base + "a.html HTTP/1.0\nHost:127.0.0.1:4242\n\n", "0 a.html"},
      {Get(base + "..%2fsecret"), "404"},
      {Get(base + "%2e%2e/secret"), "404"},
      {Get(base + "sub/../frame.html"), "404"},
      {Get(base + "%2fetc/passwd"), "404"},
      {Get(base + "a%5cb"), "404"},
      {Get(base + "a%00b"), "404"},
      {Get("/ffffffffffffffffffffffffffffffff/frame.html"), "404"},
      {Get(std::string("/") + kRequestsToken), "404"},
      {Get("/"), "404"},
      {Get(base, "localhost:4242"), "403"},
      {Get(base, "127.0.0.1:4243"), "403"},
      {Get(base, "127.0.0.1"), "403"},
      {"GET " + base + " HTTP/1.1\r\n\r\n", "403"},
      {"GET " + base + " HTTP/1.1\r\nHost: 127.0.0.1:4242\r\nHost: evil\r\n\r\n", "400"},
      {"POST " + base + " HTTP/1.1\r\nHost: 127.0.0.1:4242\r\n\r\n", "405"},
      {"GET " + base + " HTTP/2.0\r\nHost: 127.0.0.1:4242\r\n\r\n", "505"},
      {"GET\r\n\r\n", "400"},
      {"GET " + base + " HTTP/1.1\r\nno colon here\r\n\r\n", "400"},
      {Get(base) + std::string(kReportRequestHeadLimit, 'x'), "431"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head.substr(0, 120));
    EXPECT_EQ(RouteOf(c.head), c.route);
  }
}

TEST(ReportRequests, FindsTheEndOfAHead) {
  // The answer is the offset just past the blank line: 14 + 2 + 7 + 4 = 27, and with bare line
  // feeds 14 + 1 + 7 + 2 = 24.
  EXPECT_EQ(ReportRequestHeadEnd("GET / HTTP/1.1\r\nHost: a\r\n\r\nbody"), 27u);
  EXPECT_EQ(ReportRequestHeadEnd("GET / HTTP/1.1\nHost: a\n\nbody"), 24u);
  EXPECT_EQ(ReportRequestHeadEnd("GET / HTTP/1.1\r\nHost: a\r\n"), std::string::npos);
}

TEST(ReportRequests, ContentTypesByExtension) {
  EXPECT_EQ(ReportContentType("sub/Page.HTML"), "text/html");
  EXPECT_EQ(ReportContentType("images/a.gif"), "image/gif");
  EXPECT_EQ(ReportContentType("data.bin"), "application/octet-stream");
  // The dot belongs to the folder, so the name has no extension.
  EXPECT_EQ(ReportContentType("dir.d/noextension"), "application/octet-stream");
}

}  // namespace
