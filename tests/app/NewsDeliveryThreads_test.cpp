// The news hand-over between threads: the loader's thread posts, the main
// thread delivers to the receiver of the moment or drops the news. The
// "main thread" here is the test's thread draining a locked queue, as an
// event loop does.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/NewsDeliveries.h"
#include "tests/foundation/net/NetTesting.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

// Stands in for the event loop: other threads add tasks through the function from Post, and the
// test's thread runs them in Drain. The mutex guards the deque alone, not the running of the
// tasks.
class TMainQueue {
 public:
  // The returned function holds a plain pointer to this queue, so the queue must outlive whoever
  // posts through it. The tests declare it before the delivery for that reason.
  TNewsDelivery::TPost Post() {
    return [this](std::function<void()> task) {
      std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push_back(std::move(task));
    };
  }
  // Runs what was posted so far; answers how many tasks ran.
  int Drain() {
    std::deque<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Swapping under the lock and running after it lets a task post again without a deadlock;
      // such a task waits for the next Drain.
      tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
    return static_cast<int>(tasks.size());
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

struct TReceived {
  int calls = 0;
  std::string error;
  TNewsArticles articles;
};

TEST(NewsDeliveryThreads, TheMainThreadGetsTheNewsOnlyWhileAReceiverExists) {
  enum class TBefore { Nothing, ClearReceiver, DestroyDelivery };
  struct Case {
    const char* name;
    TBefore before_drain;
    int calls;
  };
  const Case cases[] = {
      {"a receiver waits", TBefore::Nothing, 1},
      {"the start page was closed", TBefore::ClearReceiver, 0},
      {"the delivery is gone", TBefore::DestroyDelivery, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMainQueue queue;
    TReceived received;
    auto delivery = std::make_unique<TNewsDelivery>(queue.Post());
    delivery->SetReceiver([&](const std::string& error, TNewsArticles articles) {
      ++received.calls;
      received.error = error;
      received.articles = std::move(articles);
    });
    TNewsHandOver hand_over = delivery->HandOver();
    // The hand-over is called on a second thread and joined, so the task is certainly in the queue
    // before the receiver is cleared or the delivery destroyed.
    std::thread loader([&] {
      hand_over("", TNewsArticles{{"Tue", "One", "Text", "https://x/1"}});
    });
    loader.join();
    EXPECT_EQ(received.calls, 0);  // nothing reaches the receiver on the loader's thread
    if (c.before_drain == TBefore::ClearReceiver) delivery->ClearReceiver();
    if (c.before_drain == TBefore::DestroyDelivery) delivery.reset();
    // The posted task runs in all three cases, even after the delivery is gone. Whether the news
    // is passed on is decided inside the task, which is why the count is 1 while the calls may be
    // 0.
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_EQ(received.calls, c.calls);
    if (c.calls == 1) {
      ASSERT_EQ(received.articles.size(), 1u);
      EXPECT_EQ(received.articles[0].Title, "One");
    }
  }
}

TEST(NewsDeliveryThreads, ALoadersResultCrossesToTheMainThread) {
  support_testing::TTempFolder folder;
  net_testing::TScriptedServer server([](TAdvInternet& connection) {
    while (net_testing::ReadLineOf(connection) != "\r\n") {
    }
    net_testing::WriteText(connection,
                           "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n"
                           "Connection: close\r\n\r\ngone");
  });
  TMainQueue queue;
  TNewsDelivery delivery(queue.Post());
  TReceived received;
  delivery.SetReceiver([&](const std::string& error, TNewsArticles) {
    ++received.calls;
    received.error = error;
  });
  TDownloadLimits limits;
  limits.allow_loopback_http = true;
  limits.connect_timeout_ms = 5000;
  limits.total_timeout_ms = 10000;
  {
    TNewsLoader loader("http://" + server.Address() + "/news.xml", folder.Path(),
                       delivery.HandOver(), limits);
    // Waiting here lets the download finish and its result be posted; leaving the block at once
    // would cancel it, as the loader's destructor does.
    loader.Join();
  }
  server.Join();
  // One failed download posts one task, and the receiver gets the loader's general message instead
  // of the 404.
  EXPECT_EQ(queue.Drain(), 1);
  EXPECT_EQ(received.calls, 1);
  EXPECT_EQ(received.error, "Failed to retrieve latest news.");
}

}  // namespace
