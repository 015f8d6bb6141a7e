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
