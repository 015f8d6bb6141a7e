// The pairwise merge of workers' copies on copies that record what was done
// to them: copy 0 must end holding every copy in copy order (as a serial
// merge leaves it), whatever the count; a copy is freed only once merged and
// never used after; copies of one storage complete on one thread in order; a
// failed step is raised once the threads have ended.
// Named for engines so that the ThreadSanitizer build runs it.

#include "reports/engines/CopyMerges.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Copy i starts as its own digit; a merge appends the source's text.
struct TRecordedMergeCopies {
  explicit TRecordedMergeCopies(int32_t count) {
    for (int32_t i = 0; i < count; ++i) texts.push_back(std::to_string(i));
    completed.assign(count, 0);
  }

  TCopyMerge Merge(int32_t storages) {
    TCopyMerge merge;
    merge.count = static_cast<int32_t>(texts.size());
    merge.threads = 3;
    merge.complete = [this](int32_t copy) {
      std::lock_guard<std::mutex> lock(mutex);
      completed[copy] = ++completions;
    };
    merge.complete_key = [this, storages](int32_t copy) -> const void* {
      return &storage_keys[copy % storages];
    };
    merge.merge_parts = [this](int32_t into, int32_t from, TCopyMerge::TParts& parts) {
      // Two parts per pair, as a list's members: each appends its half.
      parts.push_back([this, into, from] {
        if (released[into].load() != 0 || released[from].load() != 0) ++used_after_release;
        texts[into] += texts[from];
      });
      parts.push_back([this, from] { ++merged_parts[from]; });
    };
    merge.release_parts = [this](int32_t copy, TCopyMerge::TParts& parts) {
      parts.push_back([this, copy] {
        if (merged_parts[copy].load() != 1) ++released_unmerged;
        ++released[copy];
      });
    };
    return merge;
  }

  std::vector<std::string> texts;
  std::vector<int> completed;
  // By copy (at most 16 copies).
  std::atomic<int> released[16] = {};
  // By source copy.
  std::atomic<int> merged_parts[16] = {};
  // Merges that met a freed copy, and copies freed before their merge ended.
  std::atomic<int> used_after_release{0};
  std::atomic<int> released_unmerged{0};
  int completions = 0;
  std::mutex mutex;
  char storage_keys[16] = {};
};

}  // namespace

TEST(EngineCopyMerges, CopyZeroEndsWithEveryCopyInCopyOrder) {
  for (int32_t count : {1, 2, 3, 4, 5, 7, 8, 9, 13}) {
    SCOPED_TRACE("copies " + std::to_string(count));
    TRecordedMergeCopies copies(count);
    CompleteAndMergeCopies(copies.Merge(count));
    std::string expected;
    for (int32_t i = 0; i < count; ++i) expected += std::to_string(i);
    EXPECT_EQ(copies.texts[0], expected);
    for (int32_t i = 0; i < count; ++i) {
      SCOPED_TRACE("copy " + std::to_string(i));
      EXPECT_GT(copies.completed[i], 0);
      // Every copy but the first merged once, and then freed once.
      EXPECT_EQ(copies.merged_parts[i].load(), i > 0 ? 1 : 0);
      EXPECT_EQ(copies.released[i].load(), i > 0 ? 1 : 0);
    }
    EXPECT_EQ(copies.used_after_release.load(), 0);
    EXPECT_EQ(copies.released_unmerged.load(), 0);
  }
}

TEST(EngineCopyMerges, CopiesOfOneStorageCompleteInOrderOnOneThread) {
  // Seven copies over two storages: 0, 2, 4, 6 read one; 1, 3, 5 the other.
  TRecordedMergeCopies copies(7);
  CompleteAndMergeCopies(copies.Merge(2));
  EXPECT_LT(copies.completed[0], copies.completed[2]);
  EXPECT_LT(copies.completed[2], copies.completed[4]);
  EXPECT_LT(copies.completed[4], copies.completed[6]);
  EXPECT_LT(copies.completed[1], copies.completed[3]);
  EXPECT_LT(copies.completed[3], copies.completed[5]);
  EXPECT_EQ(copies.texts[0], "0123456");
}

TEST(EngineCopyMerges, TheLowestFailedStepIsRaisedOnceAllHaveRun) {
  std::atomic<int> ran{0};
  TCopyMerge::TParts steps;
  for (int i = 0; i < 6; ++i) {
    steps.push_back([&ran, i] {
      ++ran;
      if (i == 2 || i == 4) throw std::runtime_error("step " + std::to_string(i));
    });
  }
  try {
    RunSideBySide(steps, 3);
    FAIL() << "no failure raised";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "step 2");
  }
  EXPECT_EQ(ran.load(), 6);
}
