#pragma once

// The news feed: TNewsLoader downloads the maker's feed (an RSS document) on
// a thread of its own into "News.xml" of a folder, reads its items and hands
// the articles, or the reason it failed, to a routine of the caller.
//
// The loader is owned: destroying it cancels a download under way and waits
// for the thread, so it never outlives the program's shutdown. The hand-over
// routine runs on the loader's thread once, unless the loader was cancelled
// first; a user interface queues what it gets to its own thread (and drops
// it when the window it was meant for is gone). The feed is outside input:
// it is fetched over https only (see HttpDownloads.h for the bounds), and
// its texts come back decoded but otherwise as they stand, to be escaped
// wherever they are shown.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "foundation/net/HttpDownloads.h"

struct TNewsArticle {
  std::string PubDate;
  std::string Title;
  std::string Description;
  std::string Link;
};

using TNewsArticles = std::vector<TNewsArticle>;

// Receives the error text (empty when all went well) and the articles (none
// after an error), on the loader's thread.
using TNewsHandOver = std::function<void(const std::string& error, TNewsArticles articles)>;

// What the download of a failed feed reports.
inline constexpr std::string_view kNewsRetrieveFailed = "Failed to retrieve latest news.";

// The items of an RSS document in document order: of each "item" element,
// the texts of its "title", "link", "pubDate" and "description" children,
// entities decoded. A document that does not parse raises the parser's
// exception (EAdvanced).
TNewsArticles ReadNewsFeed(std::string_view document);

class TNewsLoader {
 public:
  // Starts the thread at once: `address` downloaded to `folder` + "News.xml"
  // (`folder` ends with a path delimiter), read, handed over.
  TNewsLoader(std::string address, std::string folder, TNewsHandOver hand_over,
              TDownloadLimits limits = {});
  // Cancel, then Join.
  ~TNewsLoader();
  TNewsLoader(const TNewsLoader&) = delete;
  TNewsLoader& operator=(const TNewsLoader&) = delete;

  // Ends a download under way soon and suppresses the hand-over that has not
  // begun. Any thread.
  void Cancel() { cancelled_ = true; }
  // Waits for the thread. The owner's thread only.
  void Join();

 private:
  void Execute();

  const std::string address_;
  const std::string folder_;
  const TNewsHandOver hand_over_;
  const TDownloadLimits limits_;
  std::atomic<bool> cancelled_{false};
  std::thread thread_;
};
