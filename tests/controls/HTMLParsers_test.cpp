#include "controls/HTMLParsers.h"

#include <gtest/gtest.h>

#include "foundation/streams/AdvMemories.h"

namespace {

// The tree printed as text: tags in brackets with their children.
std::string Print(const THTMLNode& node) {
  std::string out;
  for (int32_t i = 0; i < node.Children()->Count(); ++i) {
    const THTMLNode* child = node.Node(i);
    if (const auto* tag = AdvCast<THTMLTag>(child)) {
      out += tag->SelfClosing() ? "[" + tag->Name() + "]" : "[" + tag->Name() + ":" + Print(*tag) + "]";
    } else {
      out += static_cast<const THTMLText*>(child)->Text();
    }
  }
  return out;
}

// The tag reached by going down the first open (not self-closing) tag of each
// level, and the number of levels.
const THTMLTag* DeepestTag(const THTMLNode& root, int& depth) {
  const THTMLTag* deepest = nullptr;
  const THTMLNode* node = &root;
  for (depth = 0;; ++depth) {
    const THTMLTag* inner = nullptr;
    for (int32_t i = 0; i < node->Children()->Count() && !inner; ++i) {
      const auto* tag = AdvCast<THTMLTag>(node->Node(i));
      if (tag && !tag->SelfClosing()) inner = tag;
    }
    if (!inner) return deepest;
    deepest = inner;
    node = inner;
  }
}

THTMLNode& Parse(THTMLParser& parser, std::string_view markup) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write(markup.data(), static_cast<int32_t>(markup.size()));
  memory->SetPosition(0);
  parser.SetSource(memory.get());
  parser.Parse();
  return *parser.Root();
}

TEST(HTMLParsers, BuildsTheTree) {
  struct Case {
    const char* markup;
    const char* tree;
  };
  const Case cases[] = {
      {"a <b>bold</b> word", "a [b:bold] word"},
      {"<b>x<i>y</i>z</b>w", "[b:x[i:y]z]w"},
      {"line1<br/>line2", "line1[br/]line2"},
      {"<a Edit>change</a> now", "[a:change] now"},
      {"<b>open", "[b:open]"},         // open at the end: no error
      {"<b>x</bold>y", "[b:x]y"},      // compared over the open name only
      {"x<", "x"},                     // an empty tag is nothing
      {"<b", "[b:]"},                  // a tag cut by the end
  };
  auto parser = MakeRef<THTMLParser>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(Print(Parse(*parser, c.markup)), c.tree);
  }
}

TEST(HTMLParsers, MarkupAndPlainTextOfTheTree) {
  auto parser = MakeRef<THTMLParser>();
  THTMLNode& root = Parse(*parser, "a &lt; <b class>b</b><br/>c");
  EXPECT_EQ(root.GetMarkup(), "a &lt; <b class>b</b><br/>c");
  EXPECT_EQ(root.GetPlainText(), "a < b\r\nc");
  auto tag = MakeRef<THTMLTag>("a Import");
  EXPECT_EQ(tag->Name(), "a");
  EXPECT_FALSE(tag->SelfClosing());
}

TEST(HTMLParsers, MismatchedClosingTagRaises) {
  auto parser = MakeRef<THTMLParser>();
  try {
    Parse(*parser, "<b>x</i>");
    FAIL() << "no error";
  } catch (const EParser& error) {
    EXPECT_EQ(error.MethodName(), "ReadTag");
    EXPECT_EQ(error.Reason(), "Expected </b>, found </i>");
  }
  EXPECT_THROW(Parse(*parser, "x</b>"), EParser);  // nothing open
}

TEST(HTMLParsers, TagsNestedTooDeepAreFlattenedKeepingTheirText) {
  // Far deeper than a walk of one frame a tag could go: each level opens a
  // tag and writes a letter, a line break sits at the bottom, and each
  // closing tag is followed by a letter.
  constexpr int kLevels = 100000;
  std::string markup;
  std::string plain;
  for (int i = 0; i < kLevels; ++i) {
    const char letter = static_cast<char>('a' + i % 26);
    markup += i % 2 ? "<i>" : "<b x>";
    markup += letter;
    plain += letter;
  }
  markup += "<br/>";
  plain += "\r\n";
  for (int i = kLevels - 1; i >= 0; --i) {
    const char letter = static_cast<char>('A' + i % 26);
    markup += i % 2 ? "</i>" : "</b>";
    markup += letter;
    plain += letter;
  }

  auto parser = MakeRef<THTMLParser>();
  const THTMLNode& root = Parse(*parser, markup);
  EXPECT_EQ(root.GetPlainText(), plain);
  int depth = 0;
  const THTMLTag* deepest = DeepestTag(root, depth);
  EXPECT_EQ(depth, THTMLParser::kMaxDepth);
  ASSERT_NE(deepest, nullptr);
  EXPECT_EQ(deepest->Name(), (THTMLParser::kMaxDepth - 1) % 2 ? "i" : "b");

  // A flattened tag's closing tag is checked like any other.
  std::string crossed;
  for (int i = 0; i < THTMLParser::kMaxDepth + 5; ++i) crossed += "<b>";
  crossed += "x</i>";
  EXPECT_THROW(Parse(*parser, crossed), EParser);
  // A parse after a deep one starts at the root again.
  EXPECT_EQ(Print(Parse(*parser, "<b>x</b>y")), "[b:x]y");
}

TEST(HTMLParsers, ExtractGivesPlainTextOrTheError) {
  auto extractor = MakeRef<THTMLExtractor>();
  EXPECT_EQ(extractor->Extract("a &lt; b<br/>c"), "a < b\r\nc");
  const std::string error = extractor->Extract("<b>x</i>");
  EXPECT_NE(error.find("Expected </b>, found </i>"), std::string::npos) << error;
  EXPECT_EQ(extractor->Extract(std::string(5000, 'x')), std::string(5000, 'x'));
  EXPECT_EQ(extractor->Extract("short"), "short");  // nothing left of the longer text
  EXPECT_EQ(extractor->Extract(""), "");
}

}  // namespace
