// Outputs whose items interleave: hits held back for outputs that are not
// open come out in their order, with their content, within the memory bound,
// and an output is opened a bounded number of times instead of once per hit.

#include <filesystem>
#include <string>
#include <vector>

#include "app/splits/SplitOutputs.h"
#include "foundation/streams/AdvMemories.h"
#include "tests/app/splits/SplitTesting.h"

namespace {

using split_testing::TSourceHit;

constexpr int32_t kBatchJanuary15 = 46037;   // 2026-01-15
constexpr int32_t kBatchFebruary10 = 46063;  // 2026-02-10

std::string BatchUser(int user) { return "user" + std::to_string(user); }
std::string BatchPage(int n) { return "/page" + std::to_string(n) + ".html"; }
// Every third hit carries content naming the hit.
bool BatchHasContent(int n) { return n % 3 == 0; }
std::string BatchContent(int n) { return "captured " + std::to_string(n); }

// Content that claims ten bytes more than it holds: reading it fails.
class TShortContent : public TAdvMemory {
 public:
  int64_t BytesLeft() const override { return TAdvMemory::BytesLeft() + 10; }
};

// Content whose size is not known, as a decompressing reader gives it.
class TUnsizedContent : public TAdvMemory {
 public:
  int64_t BytesLeft() const override { return -1; }
};

class SplitOutputBatchingTest : public ::testing::Test {
 protected:
  SplitOutputBatchingTest() { split_testing::RegisterSplitClasses(); }

  // What the output of `user` must hold: its hits of the round-robin
  // numbering over `users`, in order.
  static void ExpectUserOutput(const std::string& folder, int user, int users, int per_user) {
    SCOPED_TRACE(BatchUser(user));
    const auto output = split_testing::ReadOutput(folder + "/" + BatchUser(user) + ".Storage");
    EXPECT_TRUE(output.locked);
    std::vector<std::string> pages;
    std::vector<std::string> contents;
    for (int k = 0; k < per_user; ++k) {
      const int n = k * users + user;
      pages.push_back(BatchPage(n));
      if (BatchHasContent(n)) contents.push_back(BatchContent(n));
    }
    EXPECT_EQ(output.resources, pages);
    EXPECT_EQ(output.contents, contents);
  }

  TRecordingContext context_;
  TTempFolder temp_;
};

// A split by user whose users take turns hit after hit, over two days: each
// output is opened once (not once per hit, nor closed for another and
// opened again) and keeps its hits and their content in order.
TEST_F(SplitOutputBatchingTest, InterleavedUsersOpenEachOutputABoundedNumberOfTimes) {
  constexpr int kUsers = 150;
  constexpr int kPerUser = 8;
  std::vector<TSourceHit> hits;
  for (int n = 0; n < kUsers * kPerUser; ++n) {
    const int32_t day = n < kUsers * kPerUser / 2 ? kBatchJanuary15 : kBatchFebruary10;
    hits.push_back({BatchUser(n % kUsers), day, 0, BatchHasContent(n) ? BatchContent(n) : ""});
  }
  TRef<TStorage> source = split_testing::WriteSourceStorage(temp_.File("source.storage"), hits,
                                                            hits.size(), 1000);
  const std::string folder = temp_.File("out");
  split_testing::TUserSplit split(*source, folder);
  TRef<TSplitEngine>& engine = split.engine;
  engine->Run();

  ASSERT_FALSE(engine->Stopped()) << engine->Action().FailureMessage();
  const TSplitOutputs& outputs = engine->Action().Outputs();
  ASSERT_EQ(outputs.Count(), kUsers);
  EXPECT_LT(outputs.MaxOpen(), kUsers);
  for (int32_t i = 0; i < outputs.Count(); ++i) {
    const TSplitOutput& output = *outputs.GetOutput(i);
    EXPECT_EQ(output.Opens(), 1) << output.FileName();
    EXPECT_EQ(output.Hits(), static_cast<uint64_t>(kPerUser)) << output.FileName();
  }
  for (int user : {0, 1, 77, kUsers - 1}) ExpectUserOutput(folder, user, kUsers, kPerUser);
}

// Written straight to the outputs under bounds that force hits out early
// (down to none held at all): the held bytes never exceed the bound, what
// goes beyond it waits in the spill file, each output is opened once, and
// every output ends with all its hits in order; the spill file is gone.
TEST_F(SplitOutputBatchingTest, HeldBackHitsStayWithinTheLimitAndKeepTheirOrder) {
  constexpr int kUsers = 40;
  constexpr int kPerUser = 25;
  TRef<TStorage> source = split_testing::WriteSourceStorage(
      temp_.File("source.storage"), {{"someone", kBatchJanuary15}}, 1, 100);
  struct TCase {
    const char* name;
    int32_t max_open;
    std::size_t limit;
  };
  const TCase cases[] = {
      {"nothing held", 3, 0},
      {"a few kilobytes held", 2, 16 << 10},
      {"everything held", 1, TSplitOutputs::kPendingLimit},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = temp_.File(std::string("out ") + c.name);
    std::filesystem::create_directories(folder);
    auto outputs = MakeRef<TSplitOutputs>();
    outputs->SetMaxOpen(c.max_open);
    outputs->SetPendingLimit(c.limit);
    auto hit = MakeRef<THit>();
    for (int n = 0; n < kUsers * kPerUser; ++n) {
      hit->Clear();
      hit->SetSource(BatchUser(n % kUsers));
      hit->SetResource(BatchPage(n));
      hit->SetDateTime((n % 2 == 0 ? kBatchJanuary15 : kBatchFebruary10) + 0.5);
      TRef<TAdvMemory> content;
      if (BatchHasContent(n)) {
        const std::string text = BatchContent(n);
        content = TAdvMemory::CreateCapacity(static_cast<int32_t>(text.size()));
        content->Write(text.data(), static_cast<int32_t>(text.size()));
        content->SetPosition(0);
        hit->SetContent(content.get());
      }
      outputs->Write(folder + "/" + BatchUser(n % kUsers) + ".Storage", *source, *hit);
      ASSERT_LE(outputs->PendingBytes(), c.limit) << n;
      ASSERT_LE(outputs->OpenCount(), c.max_open) << n;
    }
    outputs->Complete(*source, true);
    EXPECT_EQ(outputs->OpenCount(), 0);
    EXPECT_EQ(outputs->PendingBytes(), 0u);
    for (int user = 0; user < kUsers; ++user) ExpectUserOutput(folder, user, kUsers, kPerUser);
    for (int32_t i = 0; i < outputs->Count(); ++i) {
      EXPECT_EQ(outputs->GetOutput(i)->Opens(), 1) << outputs->GetOutput(i)->FileName();
    }
    outputs = nullptr;
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      EXPECT_EQ(entry.path().extension(), ".Storage") << entry.path();
      ++entries;
    }
    EXPECT_EQ(entries, kUsers);
  }
}

// A hit whose content cannot be taken fails its write and leaves nothing
// of itself behind: the hits around it, held back or not, arrive whole and
// in order.
TEST_F(SplitOutputBatchingTest, AHitWhoseContentFailsLeavesTheOthersWhole) {
  TRef<TStorage> source = split_testing::WriteSourceStorage(
      temp_.File("source.storage"), {{"someone", kBatchJanuary15}}, 1, 100);
  struct TCase {
    const char* name;
    TRef<TAdvMemory> bad;
  };
  const TCase cases[] = {
      {"short", TRef<TAdvMemory>(new TShortContent())},
      {"unsized", TRef<TAdvMemory>(new TUnsizedContent())},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = temp_.File(std::string("out ") + c.name);
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/" + BatchUser(0) + ".Storage";
    // One output open at a time, taken by another: the first hit is held.
    auto outputs = MakeRef<TSplitOutputs>();
    outputs->SetMaxOpen(1);
    auto hit = MakeRef<THit>();
    auto write = [&](int n, TAdvMemory* content, const std::string& to) {
      hit->Clear();
      hit->SetSource(BatchUser(0));
      hit->SetResource(BatchPage(n));
      hit->SetDateTime(kBatchJanuary15 + 0.5);
      hit->SetContent(content);
      outputs->Write(to, *source, *hit);
    };
    const std::string text = "some bytes";
    c.bad->SetCapacity(static_cast<int32_t>(text.size()));
    c.bad->Write(text.data(), static_cast<int32_t>(text.size()));
    c.bad->SetPosition(0);
    write(0, nullptr, folder + "/other.Storage");
    write(1, nullptr, file);
    EXPECT_ANY_THROW(write(2, c.bad.get(), file));
    write(4, nullptr, file);
    outputs->Complete(*source, true);
    const auto output = split_testing::ReadOutput(file);
    EXPECT_EQ(output.resources, (std::vector<std::string>{BatchPage(1), BatchPage(4)}));
    EXPECT_TRUE(output.contents.empty());
  }
}

}  // namespace
