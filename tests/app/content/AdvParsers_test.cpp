// The character parser under the mail parser: matches at the end of the
// data, texts found across the reads from the source, and its errors.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/content/AdvParsers.h"
#include "foundation/streams/AdvMemories.h"

namespace {

// Runs a test body as the parse step over a text.
class TStepParser : public TAdvParser {
  ADV_CLASS(TStepParser, TAdvParser)

  void ParseText(const std::string& text, std::function<void(TAdvParser&)> step) {
    TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(static_cast<int32_t>(text.size()) + 1);
    if (!text.empty()) memory->Write(text.data(), static_cast<int32_t>(text.size()));
    memory->SetPosition(0);
    step_ = std::move(step);
    Reset();
    ParseStream(memory.get());
  }

 protected:
  void Parse() override { step_(*this); }

 private:
  std::function<void(TAdvParser&)> step_;
};

TEST(AdvParsers, EveryTextMatchesOnceNothingIsLeft) {
  TRef<TStepParser> parser = MakeRef<TStepParser>();
  parser->ParseText("ab\r\n", [](TAdvParser& p) {
    EXPECT_TRUE(p.Matches("AB"));  // case is ignored
    EXPECT_FALSE(p.Matches("ax"));
    p.Consume("ab");
    // The rest equals the text's beginning: a match at the end of the data.
    EXPECT_TRUE(p.Matches("\r\n.\r\n"));
    EXPECT_EQ(p.MatchesAny({"x", "\r", "\r\n"}, 2), 2);
    EXPECT_EQ(p.ConsumeRest(), "\r\n");
    EXPECT_FALSE(p.More());
    EXPECT_TRUE(p.Matches("anything"));
    EXPECT_EQ(p.ConsumeUntilText("--b"), "");
  });
}

TEST(AdvParsers, FindsTextsAcrossTheReadsFromTheSource) {
  // The parser reads 64 KiB at a time: the separator straddles the first
  // read's end.
  const std::string before(65534, 'x');
  TRef<TStepParser> parser = MakeRef<TStepParser>();
  parser->ParseText(before + "--boundary" + "rest", [&](TAdvParser& p) {
    EXPECT_EQ(p.ConsumeUntilText("--BOUNDARY"), before);
    p.Consume("--boundary");
    p.PushBack("front ");
    EXPECT_EQ(p.ConsumeUntil(TCharSet(" ")), "front");
    EXPECT_EQ(p.ConsumeWhitespace(), " ");
    EXPECT_EQ(p.PeekAt(3), 't');
    EXPECT_EQ(p.PeekAt(4), '\0');
    EXPECT_EQ(p.ConsumeUntilAny({"zz", "st"}), "re");
  });
}

TEST(AdvParsers, RaisesWhatItExpectedAndWhatItFound) {
  struct TCase {
    const char* text;
    std::function<void(TAdvParser&)> step;
    const char* reason;
  };
  const TCase cases[] = {
      {"b", [](TAdvParser& p) { p.Consume('='); }, "Expected token $3d but found token $62"},
      {"begin", [](TAdvParser& p) { p.Consume("end"); },
       "Expected token 'end' but found token 'beg'"},
      {"x", [](TAdvParser& p) { p.ConsumeOnly(TCharSet("ab")); },
       "Token found 'x' not found in set"},
      {"", [](TAdvParser& p) { p.Next(); }, "Unexpected end of data"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    TRef<TStepParser> parser = MakeRef<TStepParser>();
    try {
      parser->ParseText(c.text, c.step);
      ADD_FAILURE() << "nothing raised";
    } catch (const EAdvParser& e) {
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
    }
  }
}

}  // namespace
