// The news loader against a real HTTP server on the loopback interface: the
// feed read, a feed that does not parse, a missing feed, a feed too large,
// and a download cancelled when the loader goes away.

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/NewsLoaders.h"
#include "tests/foundation/net/NetTesting.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

// Reads one request up to its blank line and answers `status` with `body`.
net_testing::TScriptedServer::TScript Answer(std::string status, std::string body) {
  // The strings are moved into the closure, so the script owns its answer and does not depend on
  // the caller's variables while the server runs it.
  return [status = std::move(status), body = std::move(body)](TAdvInternet& connection) {
    while (net_testing::ReadLineOf(connection) != "\r\n") {
    }
    // Content-Length is computed from the body, so the client can tell a complete answer from a
    // cut one, and the connection closes after it.
    net_testing::WriteText(connection, "HTTP/1.1 " + status +
                                           "\r\nContent-Type: application/rss+xml\r\n"
                                           "Content-Length: " +
                                           std::to_string(body.size()) +
                                           "\r\nConnection: close\r\n\r\n" + body);
  };
}

// Builds a feed whose items differ by their number: item 2 has the title "Title 2 &amp; more", a
// link ending in /2 and the date 12 Dec. The atom:link in the channel and the guid in each item
// are there to be ignored by the reader.
std::string Feed(int items) {
  std::string feed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
      "<title>Channel</title><atom:link href=\"https://x\" rel=\"self\" />";
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    feed += "<item><title>Title " + n + " &amp; more</title><link>https://news.example/" + n +
            "</link><pubDate>Tue, 1" + n +
            " Dec 2026 00:00:00 GMT</pubDate>"
            "<description><![CDATA[<b>bold</b> " +
            n + "]]></description><guid>g</guid></item>";
  }
  return feed + "</channel></rss>";
}

struct Outcome {
  int calls = 0;
  std::string error;
  TNewsArticles articles;
};

// Runs one load to its end and returns what the hand-over received. Plain HTTP to the loopback
// interface is allowed, because the test server speaks no TLS.
Outcome Load(const std::string& address, const support_testing::TTempFolder& folder,
             int64_t max_bytes = 1024 * 1024) {
  Outcome outcome;
  TDownloadLimits limits;
  limits.allow_loopback_http = true;
  limits.max_bytes = max_bytes;
  limits.connect_timeout_ms = 5000;
  limits.total_timeout_ms = 10000;
  // The hand-over writes into outcome by reference. The loader is declared after it and so is
  // destroyed first, and Join makes the result complete before it is read.
  TNewsLoader loader(
      address, folder.Path(),
      [&](const std::string& error, TNewsArticles articles) {
        ++outcome.calls;
        outcome.error = error;
        outcome.articles = std::move(articles);
      },
      limits);
  loader.Join();
  return outcome;
}

TEST(NewsLoaderThreads, ReadsTheFeedsItemsInDocumentOrder) {
  support_testing::TTempFolder folder;
  net_testing::TScriptedServer server(Answer("200 OK", Feed(3)));
  const Outcome outcome = Load("http://" + server.Address() + "/news.xml", folder);
  server.Join();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.error, "");
  ASSERT_EQ(outcome.articles.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TNewsArticle& article = outcome.articles[i];
    const std::string n = std::to_string(i);
    // The entity &amp; in the title is decoded to &, while the description below keeps its <b>
    // tags, since they stand in CDATA.
    EXPECT_EQ(article.Title, "Title " + n + " & more");
    EXPECT_EQ(article.Link, "https://news.example/" + n);
    EXPECT_EQ(article.PubDate, "Tue, 1" + n + " Dec 2026 00:00:00 GMT");
    EXPECT_EQ(article.Description, "<b>bold</b> " + n);
  }
  // A successful load leaves the feed in the folder under this name.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() + "News.xml"));
}

TEST(NewsLoaderThreads, ReportsWhyThereIsNoNews) {
  struct Case {
    const char* name;
    const char* status;
    std::string body;
    int64_t max_bytes;
    const char* error;  // a fragment
  };
  // The first two fail in the download and give the general message. Forty items are well past the
  // limit of 1000 bytes. The third arrives whole with status 200, so its error comes from the XML
  // reader.
  const Case cases[] = {
      {"a missing feed", "404 Not Found", "gone", 1024 * 1024, "Failed to retrieve latest news."},
      {"a feed too large", "200 OK", Feed(40), 1000, "Failed to retrieve latest news."},
      {"a feed that does not parse", "200 OK", "<rss><item><title>x</title></item", 1024 * 1024,
       "Unexpected end of the XML text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support_testing::TTempFolder folder;
    net_testing::TScriptedServer server(Answer(c.status, c.body));
    const Outcome outcome = Load("http://" + server.Address() + "/news.xml", folder, c.max_bytes);
    server.Join();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
    EXPECT_TRUE(outcome.articles.empty());
    // The name with .tmp must be gone after a failure of either kind, in the download or in the
    // parsing.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "News.xml.tmp"));
  }
}

TEST(NewsLoaderThreads, GoingAwayCancelsTheDownloadWithoutAHandOver) {
  support_testing::TTempFolder folder;
  // The server reads the request and then says nothing until the client
  // leaves.
  net_testing::TScriptedServer server([](TAdvInternet& connection) {
    while (net_testing::ReadLineOf(connection) != "\r\n") {
    }
    char c = 0;
    // The read ends when the client leaves, either by returning or by raising; both are a normal
    // end for this script.
    try {
      connection.Read(&c, 1);
    } catch (const EAdvanced&) {
    }
  });
  // Declared outside the block, so the counter outlives the loader that refers to it.
  int calls = 0;
  const auto start = std::chrono::steady_clock::now();
  {
    TDownloadLimits limits;
    limits.allow_loopback_http = true;
    TNewsLoader loader(
        "http://" + server.Address() + "/", folder.Path(),
        [&](const std::string&, TNewsArticles) { ++calls; }, limits);
    // Gives the loader time to connect and send its request, so that the destructor at the end of
    // the block meets a download that is waiting for an answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // The server sends nothing, so a destructor that merely waited for the download would hang on
  // until a timeout. Four seconds leaves room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  server.Join();
  EXPECT_EQ(calls, 0);
}

TEST(NewsLoaderThreads, FetchesOnlyHttpsOrLoopbackHttpWhenAllowed) {
  struct Case {
    const char* address;
    bool loopback_http;
    bool allowed;
  };
  const Case cases[] = {
      {"https://news.vorlex.example/feed.xml", false, true},
      {"http://127.0.0.1:8080/feed.xml", false, false},
      {"http://127.0.0.1:8080/feed.xml", true, true},
      {"http://localhost/feed.xml", true, true},
      {"http://news.vorlex.example/feed.xml", true, false},
      {"ftp://127.0.0.1/feed.xml", true, false},
      {"file:///etc/passwd", true, false},
      {"", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    TDownloadLimits limits;
    limits.allow_loopback_http = c.loopback_http;
    std::string error;
    EXPECT_EQ(DownloadAddressAllowed(c.address, limits, error), c.allowed);
    // A refusal must fill in a reason, and a permitted address must leave the text empty.
    EXPECT_EQ(error.empty(), c.allowed);
  }
  // Refused before anything is fetched, and reported as the news failing.
  support_testing::TTempFolder folder;
  // Load has loopback HTTP switched on, so it is the scheme that gets this address refused.
  const Outcome outcome = Load("ftp://127.0.0.1:1/feed.xml", folder);
  EXPECT_EQ(outcome.error, "Failed to retrieve latest news.");
}

// The title in entry lies outside an item and is skipped. The one inside other is not a direct
// child of its item, so it must not replace "a > b". A bare > in text is kept as it is.
TEST(NewsLoaderThreads, ReadsItemsWhereverTheyStandAndNothingElse) {
  const TNewsArticles articles = ReadNewsFeed(
      "<!-- a comment --><feed><entry><title>not an item</title></entry>"
      "<item><title>a &gt; b</title><other><title>nested</title></other>"
      "<description>x > y</description><empty/></item><item/></feed>");
  ASSERT_EQ(articles.size(), 2u);  // "<item/>" is an empty article
  EXPECT_EQ(articles[0].Title, "a > b");
  EXPECT_EQ(articles[0].Description, "x > y");
  // A field without an element in the item stays empty and is no error.
  EXPECT_EQ(articles[0].Link, "");
  // Empty input gives an empty list without raising, unlike a feed that breaks off in the middle.
  EXPECT_TRUE(ReadNewsFeed("").empty());
}

}  // namespace
