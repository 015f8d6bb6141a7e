/*
 * Runs ImportInput against scripted inputs held in memory and checks the outcome it returns, the
 * counters on the input and the issues left there. A script's letters decide what each read does:
 * TRun ties the loader, its format, the input and the sink together, and the input's index doubles
 * as the place in the script. Limits, resumed positions and failures are set on these objects
 * before the import starts, and their counts are read after it. One test uses lines of text
 * instead, and has its sink read an issue's line on a second thread midway through the import.
 */
#include "model/loaders/ImportProtocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/streams/AdvStreams.h"
#include "foundation/volumes/AfsEntities.h"
#include "model/hits/Hits.h"
#include "model/loaders/Formats.h"
#include "model/loaders/Loaders.h"
#include "tests/model/inputs/InputTesting.h"
#include "tests/model/loaders/LineFormatTesting.h"

namespace {

using input_testing::TTestStreamInput;
using line_format_testing::TLineLoader;

// Reads a script, one letter a record, each record one byte of the input:
// 'h' a hit of 10 bytes, 'n' a record without a hit, 'e' a bad record
// (EFormat), 'a' a failing file system (EAfs), 'x' a failure outside the
// class library. Records its issues on the input, as stream formats do.
class TScriptFormat : public TFormat {
  ADV_CLASS(TScriptFormat, TFormat)

  std::string script;
  // Not owned. It must be set before More or ReadHitCounted runs, and has to be the very input
  // given to ImportInput, since both read and move its index.
  TTestStreamInput* input = nullptr;
  bool fail_close = false;
  int opens = 0;
  int closes = 0;
  std::vector<uint8_t> protocols_seen;  // the hit's protocol as each read found it

  void Open() override { ++opens; }
  // Counts first and fails second, so a test sees that closing was tried even when it raises.
  void Close() override {
    ++closes;
    if (fail_close) Fail("Close failed");
  }
  // The script's length is the end, so an input resumed at 2 of "hhnn" reads just the two 'n'
  // records.
  bool More() override { return input->Index() < static_cast<int64_t>(script.size()); }
  bool ReadHitCounted(THit& hit, int64_t& bytes) override {
    const char record = script[static_cast<std::size_t>(input->Index())];
    // Moves on before the switch can throw. A bad record is then already behind the index, so
    // "hehe" still reaches 4; otherwise More would offer the same bad record for ever.
    input->SetIndex(input->Index() + 1);
    protocols_seen.push_back(hit.Protocol());
    hit.SetProtocol(1);
    // Set for records without a hit too, so a driver that added up bytes without looking at the
    // result would count too many.
    bytes = 10;
    switch (record) {
      case 'e': throw EFormat(this, "Read", "Bad record");
      case 'a': throw EAfs(this, "Read", "Connection lost");
      case 'x': throw std::runtime_error("out of order");
      // 'h' and 'n' both end here, and so would a letter that has no case of its own.
      default: return record == 'h';
    }
  }
  void RecordException(const std::exception& e) override { input->Issues()->AddException(e); }
};

// Gives out one and the same format object for each input, so a test can prepare it before the
// import and read its counts afterwards.
class TScriptLoader : public TLoader {
  ADV_CLASS(TScriptLoader, TLoader)

  TRef<TScriptFormat> format = MakeRef<TScriptFormat>();
  bool recognises = true;
  bool fail = false;

  // `fail` is looked at first and so wins over `recognises`. The pointer returned is borrowed: the
  // loader keeps its own reference.
  TFormat* FormatFor(TInput& /*input*/) override {
    if (fail) Error("Format", "No formats are registered with this loader.");
    return recognises ? format.get() : nullptr;
  }
};

class TCountingSink : public TImportSink {
 public:
  bool accept = true;
  int added = 0;
  bool Accepts(THit& /*hit*/) override { return accept; }
  // The comma counts the hit and then gives 1, whatever the count has reached.
  int32_t AddHit(THit& /*hit*/) override { return ++added, 1; }
};

struct TRun {
  TRef<TScriptLoader> loader = MakeRef<TScriptLoader>();
  TRef<TTestStreamInput> input = MakeRef<TTestStreamInput>();
  TCountingSink sink;
  THit hit;

  explicit TRun(const std::string& script) {
    loader->format->script = script;
    loader->format->input = input.get();
    input->SetName("proxy.log");
    // One byte for each letter of the script. The dots carry no meaning, as the format moves the
    // index without reading the stream.
    input->SetSource(input_testing::MemoryOf(std::string(script.size(), '.')).get());
  }
  TImportOutcome Import(const TImportLimits& limits = {}) {
    return ImportInput(*loader, *input, hit, sink, limits);
  }
  // One digit for each issue, in the order recorded: "3" is a single issue of style 3, and an
  // empty text means no issues at all.
  std::string IssueStyles() const {
    std::string styles;
    for (int32_t i = 0; i < input->Issues()->Count(); ++i)
      styles += std::to_string(static_cast<int>(input->Issues()->GetInputIssue(i)->Style()));
    return styles;
  }
};

TEST(ImportProtocol, ReadsUntilTheFormatOrALimitEnds) {
  // `index` is where reading stopped, and `issues` counts only what the import added. With 3
  // issues present and a limit of 2, "heeh" reads 'h', 'e', 'e' and stops at index 3, since only
  // the 2 new issues count. A work limit ends the reading without setting `limit_reached`.
  struct Case {
    const char* label;
    std::string script;
    TImportLimits limits;
    int present_issues;
    uint64_t hits;
    int64_t index;
    int issues;
    bool limit_reached;
  } cases[] = {
      {"hits and records without", "hhnh", {}, 0, 3, 4, 0, false},
      {"bad records recorded, reading goes on", "hehe", {}, 0, 2, 4, 2, false},
      {"stops at the issue limit", "eehh", {.issue_limit = 2}, 0, 0, 2, 2, true},
      {"limit counts from the issues present", "heeh", {.issue_limit = 2}, 3, 1, 3, 2, true},
      {"no limit at 0", "eeehh", {.issue_limit = 0}, 0, 2, 5, 3, false},
      {"limit ignored", "eehh", {.issue_limit = 1, .ignore_issue_limit = true}, 0, 2, 4, 2, false},
      {"work limit", "hhhh", {.work_limit = 2}, 0, 2, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TRun run(c.script);
    for (int i = 0; i < c.present_issues; ++i)
      run.input->Issues()->Add("old", TInputIssueStyle::Date, -1, -1);
    const TImportOutcome outcome = run.Import(c.limits);
    EXPECT_EQ(outcome.hits, c.hits);
    EXPECT_EQ(run.input->GetHits(), c.hits);
    // "hhnh" gives 30 and not 40: the record without a hit reported 10 bytes as well, but adds
    // nothing.
    EXPECT_EQ(run.input->GetUsed(), static_cast<int64_t>(c.hits) * 10);
    EXPECT_EQ(run.input->Index(), c.index);
    EXPECT_EQ(run.input->Issues()->Count(), c.present_issues + c.issues);
    EXPECT_EQ(outcome.limit_reached, c.limit_reached);
    EXPECT_EQ(run.loader->format->opens, 1);
    EXPECT_EQ(run.loader->format->closes, 1);
  }
}

TEST(ImportProtocol, ClearsTheHitOnceAndHandsTheSameHitToEveryRead) {
  TRun run("hnh");
  run.hit.SetProtocol(4);
  run.Import();
  // The 4 is gone at the first read, which finds the 10 of a cleared hit. The later reads find the
  // 1 that the format itself left, so nothing clears the hit in between, not even after 'n'.
  EXPECT_EQ(run.loader->format->protocols_seen, (std::vector<uint8_t>{10, 1, 1}));
}

TEST(ImportProtocol, RejectedHitsAreNotCounted) {
  TRun run("hhh");
  run.sink.accept = false;
  const TImportOutcome outcome = run.Import();
  EXPECT_EQ(outcome.hits, 0u);
  EXPECT_EQ(run.sink.added, 0);
  EXPECT_EQ(run.input->GetUsed(), 0);
}

TEST(ImportProtocol, AFileSystemFailureEndsTheInputAsAFileIssueKeepingItsPlace) {
  TRun run("hhahh");
  const TImportOutcome outcome = run.Import();
  EXPECT_TRUE(outcome.file_failed);
  EXPECT_EQ(outcome.hits, 2u);
  // Just past the failing record, as the format had moved on before it threw. The two hits after
  // it stay unread.
  EXPECT_EQ(run.input->Index(), 3);
  ASSERT_EQ(run.IssueStyles(), "3");
  EXPECT_EQ(run.input->Issues()->GetInputIssue(0)->Message(), "Connection lost");
  EXPECT_EQ(run.loader->format->closes, 1);
}

TEST(ImportProtocol, FailuresAroundTheReadingBecomeIssues) {
  {
    SCOPED_TRACE("no format: nothing read, the input named in an issue");
    TRun run("hh");
    run.loader->recognises = false;
    const TImportOutcome outcome = run.Import();
    EXPECT_FALSE(outcome.recognised);
    EXPECT_EQ(run.input->Index(), 0);
    ASSERT_EQ(run.IssueStyles(), "2");
    EXPECT_NE(run.input->Issues()->GetIssue(0)->Message().find("proxy.log"), std::string::npos);
  }
  {
    SCOPED_TRACE("the loader fails");
    TRun run("hh");
    run.loader->fail = true;
    // A loader's error is no file failure: its issue has style 2, while an input that cannot be
    // opened gets style 3.
    EXPECT_FALSE(run.Import().file_failed);
    EXPECT_EQ(run.IssueStyles(), "2");
    EXPECT_EQ(run.loader->format->opens, 0);
  }
  {
    SCOPED_TRACE("the input cannot be opened");
    TRun run("hh");
    run.input->SetSource(nullptr);
    EXPECT_TRUE(run.Import().file_failed);
    EXPECT_EQ(run.IssueStyles(), "3");
  }
  {
    SCOPED_TRACE("closing fails after a failure outside the class library");
    TRun run("hxh");
    run.loader->format->fail_close = true;
    const TImportOutcome outcome = run.Import();
    EXPECT_EQ(outcome.hits, 1u);
    EXPECT_EQ(run.input->Index(), 2);
    // Reading ends at 'x' and closing then fails as well. The second issue has to follow the first
    // and not replace it.
    ASSERT_EQ(run.input->Issues()->Count(), 2);
    EXPECT_EQ(run.input->Issues()->GetInputIssue(0)->Message(), "out of order");
    EXPECT_NE(run.input->Issues()->GetInputIssue(1)->Message().find("Close failed"),
              std::string::npos);
  }
}

TEST(ImportProtocol, AnInputReadFromItsStartThatGivesNothingIsAnIssue) {
  const struct {
    const char* label;
    std::string script;
    int64_t resumed_at;
    bool accept;
    const char* styles;
  } cases[] = {
      {"records of another layout", "nnnn", 0, true, "2"},
      {"hits the filters refuse", "hhh", 0, false, ""},
      {"bad records are their own issues", "nen", 0, true, "0"},
      {"an empty log", "", 0, true, ""},
      {"nothing new but records without a hit", "hhnn", 2, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TRun run(c.script);
    // Starts where an earlier import would have ended: the hits of "hhnn" are already behind, so
    // finding none in the rest is no reason for an issue.
    run.input->SetIndex(c.resumed_at);
    run.sink.accept = c.accept;
    const TImportOutcome outcome = run.Import();
    EXPECT_EQ(outcome.hits, 0u);
    ASSERT_EQ(run.IssueStyles(), c.styles);
    if (std::string(c.label) == "records of another layout") {
      EXPECT_EQ(run.input->Issues()->GetIssue(0)->Message(),
                "No hits were found in proxy.log; it may not be a log of this loader's format.");
    }
  }
}

// Keeps the protocol of every hit; after the second, runs `peek`.
class TPeekingSink : public TImportSink {
 public:
  std::vector<uint8_t> protocols;
  std::function<void()> peek;
  bool Accepts(THit& /*hit*/) override { return true; }
  int32_t AddHit(THit& hit) override {
    protocols.push_back(hit.Protocol());
    // Runs inside AddHit on the importing thread, so the import stands between two records
    // meanwhile. The size is 2 only once, so `peek` runs once.
    if (protocols.size() == 2 && peek) peek();
    return 1;
  }
};

TEST(ImportProtocol, AnIssueLineIsReadOnAnotherThreadWithoutMovingTheImport) {
  // Each good line yields its length as the protocol: 3, 5, 4 and 5. "bad" comes before the second
  // hit, so its issue already exists when `peek` runs.
  const std::string log = "one\nbad\nthree\nfour\nfifth\n";
  auto import = [&](bool peek) {
    auto loader = MakeRef<TLineLoader>();
    auto input = MakeRef<TTestStreamInput>();
    input->SetName("lines.log");
    input->SetSource(input_testing::MemoryOf(log).get());
    loader->format->input = input.get();
    TPeekingSink sink;
    std::string seen;
    if (peek) {
      sink.peek = [&] {
        ASSERT_EQ(input->Issues()->Count(), 1);
        std::thread reader([&] { input->Issues()->GetInputIssue(0)->GetText(*input, seen); });
        // Joined before AddHit returns, so `seen` needs no lock.
        reader.join();
      };
    }
    THit hit;
    ImportInput(*loader, *input, hit, sink, {});
    if (peek) {
      EXPECT_EQ(seen, "bad\n");
    }
    EXPECT_EQ(input->Issues()->Count(), 1);
    EXPECT_EQ(input->Index(), static_cast<int64_t>(log.size()));
    return sink.protocols;
  };
  const std::vector<uint8_t> plain = import(false);
  EXPECT_EQ(plain, (std::vector<uint8_t>{3, 5, 4, 5}));
  EXPECT_EQ(import(true), plain);
}

TEST(ImportProtocol, AStopRequestEndsReading) {
  TRun run("hhh");
  std::atomic<bool> stop{true};
  // The limits hold only the address of `stop`, which has to outlive the import. It is set
  // beforehand, so not even the first record is read.
  const TImportOutcome outcome = run.Import({.stop = &stop});
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(run.input->Index(), 0);
}

}  // namespace
