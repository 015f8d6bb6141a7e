// Worker copies: a tree cloned before Prepare is prepared, fed and completed
// on its own thread, and merged into the root on one thread afterwards; the
// result is the tree that one worker feeding every hit gets. Each worker
// reads its own storage, whose dictionary numbers the same texts in its own
// order.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

#include "model/summaries/SummaryLists.h"
#include "tests/model/summaries/SummaryPrinter.h"
#include "tests/model/summaries/SummaryTesting.h"

namespace {

const std::vector<std::string> kAgents = {"curl", "wget", "lynx", "opera", "links"};
const std::vector<std::string> kSites = {"a.com", "b.org", "c.net", "A.COM"};

struct TNamedHit {
  std::string agent;
  std::string site;
  uint32_t bytes_in;
};

std::vector<TNamedHit> Hits(std::size_t count) {
  std::mt19937 random(11);
  std::vector<TNamedHit> hits;
  for (std::size_t i = 0; i < count; ++i) {
    hits.push_back({kAgents[random() % kAgents.size()], kSites[random() % kSites.size()],
                    static_cast<uint32_t>(random() % 5000)});
  }
  return hits;
}

// The agents dictionary of worker `w`: the same texts, rotated.
std::vector<std::string> DictionaryOf(std::size_t w) {
  std::vector<std::string> dictionary;
  for (std::size_t i = 0; i < kAgents.size(); ++i) {
    dictionary.push_back(kAgents[(i + w) % kAgents.size()]);
  }
  return dictionary;
}

// Feeds `hits` to `tree` as read back from a storage with `dictionary`.
void FeedThreads(TSummaryList& tree, const std::vector<std::string>& dictionary,
          const std::vector<TNamedHit>& hits) {
  auto hit = MakeRef<THit>();
  for (const TNamedHit& named : hits) {
    const auto index = static_cast<uint32_t>(
        std::find(dictionary.begin(), dictionary.end(), named.agent) - dictionary.begin());
    FillHit(*hit, {"u", named.site.c_str(), index, named.bytes_in, 1, 2, 1});
    tree.AddHit(*hit);
  }
}

void RunWorker(TSummaryList& tree, const std::vector<std::string>& dictionary,
         const std::vector<TNamedHit>& hits) {
  static_cast<TTestAgents*>(tree.Member(1))->SetDictionary(&dictionary);
  tree.Prepare();
  FeedThreads(tree, dictionary, hits);
  tree.Complete();
}

TRef<TSummaryList> Tree() {
  auto tree = MakeRef<TSummariesList>();
  tree->Add(MakeRef<TTestSites>().release());
  tree->Add(MakeRef<TTestAgents>().release());
  return tree;
}

}  // namespace

TEST(SummaryThreads, ThreeMergedWorkersCountWhatOneCounts) {
  const std::vector<TNamedHit> hits = Hits(30000);
  std::vector<std::vector<std::string>> dictionaries;
  for (std::size_t w = 0; w < 3; ++w) dictionaries.push_back(DictionaryOf(w));

  TRef<TSummaryList> single = Tree();
  RunWorker(*single, dictionaries[0], hits);

  TRef<TSummaryList> root = Tree();
  std::vector<TRef<TSummaryList>> trees = {root};
  for (int w = 1; w < 3; ++w) trees.emplace_back(AdvClone(root.get()));
  std::vector<std::thread> workers;
  const std::size_t share = hits.size() / 3;
  for (std::size_t w = 0; w < 3; ++w) {
    workers.emplace_back([&, w] {
      const auto first = hits.begin() + static_cast<std::ptrdiff_t>(w * share);
      const auto last = w == 2 ? hits.end() : first + static_cast<std::ptrdiff_t>(share);
      RunWorker(*trees[w], dictionaries[w], std::vector<TNamedHit>(first, last));
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (std::size_t w = 1; w < 3; ++w) root->Merge(*trees[w]);

  const std::string printed = PrintSummaryList(*single);
  EXPECT_EQ(PrintSummaryList(*root), printed);
  EXPECT_NE(printed.find("  curl hits="), std::string::npos);
}
