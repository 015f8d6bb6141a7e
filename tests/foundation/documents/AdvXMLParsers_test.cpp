// The XML pull parser: its steps, its messages, and its bounds on outside
// input.

#include "foundation/documents/AdvXMLParsers.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/streams/AdvMemories.h"

namespace {

// A parser over its own copy of `text`.
struct TParserOn {
  // The parser is created on a bare pointer to the memory stream, so this struct holds a reference
  // to both for as long as the test reads.
  explicit TParserOn(std::string_view text) : memory(MakeRef<TAdvStretchMemory>()) {
    memory->Write(text.data(), static_cast<int32_t>(text.size()));
    // Writing leaves the stream at its end; going back to the start here is what gives the parser
    // something to read.
    memory->Reset();
    parser = TAdvStreamAdapter::CreateOn<TAdvXMLParser>(memory.get());
  }
  TAdvXMLParser* operator->() const { return parser.get(); }
  TRef<TAdvStretchMemory> memory;
  TRef<TAdvXMLParser> parser;
};

// E is the class the failure must have. An exception of an unrelated class is not caught here and
// fails the test, so the choice between EAdvStream and EAdvFiler is itself checked. The fallback
// text matches none of the expected messages, which makes an action that raises nothing fail too.
template <class E = EAdvanced, class F>
std::string MessageOf(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.Message();
  }
  return "<nothing raised>";
}

TEST(AdvXMLParsers, ReadsTagsAttributesAndTexts) {
  // The input puts blanks before the tag, around an equals sign and before the end of the close
  // tag, and a '>' inside a quoted value, which must not end the tag.
  TParserOn parser(
      " \r\n\t<Entry  id = \"7\" note=\"a > b &amp; c\" ID=\"8\">text &lt; here</entry >"
      "<value>x</value>");
  auto attributes = MakeRef<TAdvXMLAttributes>();
  attributes->Add("stale", "1");
  std::string name;
  parser->ReadOpenTag(attributes.get(), name);
  EXPECT_EQ(name, "Entry");
  EXPECT_EQ(parser->Depth(), 1);
  // Names that differ only in case are both kept, so id, note and ID make three. The entry added
  // beforehand is gone because reading a tag refills the list.
  ASSERT_EQ(attributes->Count(), 3);
  EXPECT_FALSE(attributes->Exists("stale"));
  EXPECT_TRUE(attributes->Exists("NOTE"));
  EXPECT_EQ(attributes->GetValue(0), "7");  // the first of two names that differ in case
  EXPECT_EQ(attributes->GetMatch("note"), "a > b &amp; c");  // as it stands
  EXPECT_EQ(parser->ReadText(), "text &lt; here");
  // Names are compared without regard to case, so ENTRY closes Entry.
  parser->ConsumeClose("ENTRY");
  EXPECT_EQ(parser->Depth(), 0);

  // A tag without attributes clears those of the last one.
  parser->ConsumeOpen("value", attributes.get());
  EXPECT_EQ(attributes->Count(), 0);
  EXPECT_EQ(parser->ReadTextOrCDATA(), "x");
  std::string close;
  parser->ReadCloseTag(close);
  // ReadCloseTag hands back the name with its slash, in the same form in which PeekTag shows a
  // close tag.
  EXPECT_EQ(close, "/value");
}

TEST(AdvXMLParsers, ReadsCDATASectionsAndPlainTexts) {
  struct Case {
    const char* content;
    const char* text;
  };
  // In the third row the section ends at the last "]]>", so of three brackets the first belongs to
  // the text. Text that merely starts like a CDATA opening must come back whole, including the
  // characters already matched.
  const Case cases[] = {
      {"<![CDATA[a < b]]>", "a < b"},
      {"<![CDATA[]]>", ""},
      {"<![CDATA[x]]]>", "x]"},
      {"plain", "plain"},
      {"<!x", "<!x"},  // a partial match begins the text
      {"<![CDATAx]", "<![CDATAx]"},
      {"", ""},  // the close tag is left peeked
      {"  ", "  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    // The extra tag after the element shows that neither the text nor the close tag took a byte
    // too many.
    TParserOn parser(std::string("<s>") + c.content + "</s><t/>");
    parser->ConsumeOpen("s");
    EXPECT_EQ(parser->ReadTextOrCDATA(), c.text);
    parser->ConsumeClose("s");
    EXPECT_EQ(parser->PeekTag(), "t/");
  }
}

TEST(AdvXMLParsers, PeeksTagsAndComments) {
  // A declaration ends at its first '>', which here is the one closing the ENTITY. The "]>" of the
  // DOCTYPE is therefore left over and has to be read as plain text before the next tag.
  TParserOn parser(
      "<!DOCTYPE d [<!ENTITY e \"boom\">]>"
      "<!-- first --><!second>\r\n<a>&e;</a>");
  // A declaration is only ever a comment-like tag: nothing of it is processed.
  EXPECT_EQ(parser->PeekTag(), "!DOCTYPE d [<!ENTITY e \"boom\"");
  std::string text;
  parser->ConsumeComment(text);
  EXPECT_EQ(text, "DOCTYPE d [<!ENTITY e \"boom\"");
  EXPECT_EQ(parser->ReadUntil(TCharSet("<")), "]>");
  // The expected text leaves out the '!' but includes the dashes, and case is ignored.
  parser->ConsumeCommentText("-- FIRST --");
  // The mismatching tag is used up by the failure: the next peek already shows "a".
  EXPECT_EQ(MessageOf<EAdvStream>([&] { parser->ConsumeCommentText("third"); }),
            "(TAdvXMLParser.ConsumeComment): Expected 'third' but found 'second'");
  EXPECT_EQ(parser->PeekTag(), "a");
  EXPECT_EQ(parser->PeekTag(), "a");  // read once
  // Here the peeked tag is no comment and stays in place, so ConsumeOpen can still take it
  // afterwards.
  EXPECT_EQ(MessageOf<EAdvStream>([&] { parser->ConsumeComment(text); }),
            "(TAdvXMLParser.ConsumeComment): Expected comment but found 'a'");
  parser->ConsumeOpen("a");
  // The entity declared above is not expanded; the reference comes back as written.
  EXPECT_EQ(parser->ReadText(), "&e;");
  EXPECT_EQ(parser->PeekTag(), "/a");
  parser->ConsumeClose("a");
}

// Each failure names what it expected and found; only a failure for want of
// bytes has met the end (a mismatch on the last byte has not).
TEST(AdvXMLParsers, NamesWhatItExpectedAndFound) {
  struct Case {
    const char* text;
    int step;  // 0 Consume("<?"), 1 ConsumeOpen("a"), 2 ConsumeClose("a"), 3 ReadOpenTag,
               // 4 ReadTextOrCDATA
    const char* message;
    bool met_end = false;
  };
  // Offsets count the bytes taken so far. The unfinished attribute value breaks off after all 7
  // bytes of its text. The CDATA row fails at 11: nine bytes of opening, then "a" and the '>' that
  // ends the tag too early when tag ends in CDATA are not allowed for.
  const Case cases[] = {
      {"<!x", 0, "(TAdvXMLParser.Consume): Expected token '<?' but found '<!'"},
      {"<b>", 1, "(TAdvXMLParser.ConsumeOpen): Expected 'a' but found 'b'"},
      {"  x", 1, "(TAdvXMLParser.Consume): Expected token '<' but found 'x'"},
      {"</b>", 2, "(TAdvXMLParser.ConsumeClose): Expected '/a' but found '/b'"},
      {"<a>", 2, "(TAdvXMLParser.Consume): Expected token '</' but found '<a'"},
      {"<a b >", 3, "(TAdvXMLParser.Consume): Expected token '=' but found '>'"},
      {"<a b=c>", 3, "(TAdvXMLParser.Consume): Expected token '\"' but found 'c'"},
      {"<a b=\"c", 3, "(TAdvXMLParser.NextChar): Unexpected end of the XML text at offset 7", true},
      {"<![CDATA[a>b]]>", 4,
       "(TAdvXMLParser.ReadTextOrCDATA): Expected ']]>' to end the CDATA section at offset 11"},
      {"", 1, "(TAdvXMLParser.NextChar): Unexpected end of the XML text at offset 0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TParserOn parser(c.text);
    std::string name;
    EXPECT_EQ(MessageOf<EAdvStream>([&] {
                if (c.step == 0) parser->Consume("<?");
                if (c.step == 1) parser->ConsumeOpen("a");
                if (c.step == 2) parser->ConsumeClose("a");
                // Without a list the attributes are still parsed, which is why the malformed ones
                // above are noticed.
                if (c.step == 3) parser->ReadOpenTag(nullptr, name);
                if (c.step == 4) parser->ReadTextOrCDATA();
              }),
              c.message);
    EXPECT_EQ(parser->MetEnd(), c.met_end);
  }
}

TEST(AdvXMLParsers, TakesEveryByteAsACharacter) {
  // NUL is an ordinary character, not "no look-ahead".
  const std::string text("<a>x\0y</a>", 10);
  TParserOn parser(text);
  parser->ConsumeOpen("a");
  EXPECT_EQ(parser->ReadText(), std::string("x\0y", 3));
  parser->ConsumeClose("a");
  EXPECT_EQ(parser->Offset(), 10);
}

// A stream that cannot say how much it holds until it is empty, as a pipe.
class TUnsizedStream : public TAdvStream {
  ADV_CLASS(TUnsizedStream, TAdvStream)
  void Read(void* buffer, int32_t count) override {
    // Asking for more than is left is an error, so a parser that read ahead blindly would be
    // caught here.
    if (count > static_cast<int32_t>(text.size() - taken)) Error("Read", "Past the end");
    text.copy(static_cast<char*>(buffer), static_cast<std::size_t>(count), taken);
    taken += static_cast<std::size_t>(count);
  }
  // Minus one stands for "not known"; zero is reported only once everything has been taken.
  int64_t Readable() const override { return taken == text.size() ? 0 : -1; }
  std::string text;
  std::size_t taken = 0;
};

TEST(AdvXMLParsers, ReadsAheadOnlyWhatTheStreamHolds) {
  // A sized stream is read in blocks; the parse position stays exact.
  TParserOn sized("<a>x</a>REST \r\n");
  sized->ConsumeOpen("a");
  EXPECT_EQ(sized->ReadText(), "x");
  sized->ConsumeClose("a");
  EXPECT_EQ(sized->Offset(), 8);
  EXPECT_EQ(sized->Unparsed(), 7);
  EXPECT_EQ(sized.memory->Readable(), 0);
  // As a stream it hands out what it has not parsed.
  EXPECT_EQ(sized->Readable(), 7);
  EXPECT_TRUE(sized->More());
  char rest[4];
  // Reading through the parser moves its offset as parsing does, from 8 to 12, and leaves three
  // blanks.
  sized->Read(rest, 4);
  EXPECT_EQ(std::string(rest, 4), "REST");
  EXPECT_EQ(sized->Offset(), 12);
  EXPECT_FALSE(sized->More());  // only blanks were left

  // A stream that cannot say is read byte by byte: what follows the parse
  // stays in it.
  auto unsized = MakeRef<TUnsizedStream>();
  unsized->text = "<a>x</a>REST";
  auto parser = TAdvStreamAdapter::CreateOn<TAdvXMLParser>(unsized.get());
  parser->ConsumeOpen("a");
  EXPECT_EQ(parser->ReadText(), "x");
  parser->ConsumeClose("a");
  EXPECT_EQ(unsized->taken, 8u);
  EXPECT_TRUE(parser->More());
  // More has to look at one byte to answer, so the stream gives up its ninth. That byte is kept by
  // the parser and not lost.
  EXPECT_EQ(unsized->taken, 9u);
  EXPECT_FALSE(parser->MetEnd());
  // No '<' follows, so the search runs through "REST" and fails after 8 + 4 = 12 bytes.
  EXPECT_EQ(MessageOf<EAdvStream>([&] { parser->ReadUntil(TCharSet("<")); }),
            "(TAdvXMLParser.NextChar): Unexpected end of the XML text at offset 12");
  // It knows it met the end although the stream could not count.
  EXPECT_TRUE(parser->MetEnd());
  // Setting a stream clears the mark of having met the end, even when it is the same stream.
  parser->SetStream(unsized.get());
  EXPECT_FALSE(parser->MetEnd());
}

TEST(AdvXMLParsers, BoundsNamesTextsAndNesting) {
  const std::string longest(kXMLMaxNameLength, 'n');
  // A name of exactly the limit passes, and the slash of the close tag does not push it over.
  TParserOn fits("<" + longest + "></" + longest + ">");
  fits->ConsumeOpen(longest);
  fits->ConsumeClose(longest);

  TParserOn long_name("<" + longest + "n>");
  // The failure comes on the first byte too many: one '<' and 4097 name bytes give offset 4098.
  // The name is never compared, so the one expected here does not matter.
  EXPECT_EQ(MessageOf<EAdvFiler>([&] { long_name->ConsumeOpen("n"); }),
            "(TAdvXMLParser.ReadUntil): The tag name is longer than 4096 bytes at offset 4098");
  TParserOn long_attribute("<a " + longest + "n=\"\">");
  // ConsumeOpen is given no list, yet the attribute names it passes over are held to the same
  // limit.
  EXPECT_NE(MessageOf<EAdvFiler>([&] {
              long_attribute->ConsumeOpen("a");
            }).find("The attribute name is longer than 4096 bytes"),
            std::string::npos);

  TParserOn text("0123456789<");
  // The limit is inclusive: ten digits are returned, while the eleventh character in the next text
  // raises.
  EXPECT_EQ(text->ReadUntil(TCharSet("<"), 10), "0123456789");
  TParserOn long_text("0123456789A<");
  EXPECT_NE(MessageOf<EAdvFiler>([&] {
              long_text->ReadUntil(TCharSet("<"), 10);
            }).find("The text is longer than 10 bytes"),
            std::string::npos);

  // Siblings do not add up; open tags do.
  std::string siblings;
  // A thousand siblings are far more than the 256 levels allowed, so this would fail if closing a
  // tag did not lower the depth.
  for (int i = 0; i < 1000; ++i) siblings += "<a>x</a>";
  TParserOn flat(siblings);
  for (int i = 0; i < 1000; ++i) {
    flat->ConsumeOpen("a");
    flat->ReadText();
    flat->ConsumeClose("a");
  }
  std::string nested;
  // The loop includes the limit itself and so writes one tag more than may be open; that last one
  // must fail.
  for (int i = 0; i <= kXMLMaxDepth; ++i) nested += "<a>";
  TParserOn deep(nested);
  for (int i = 0; i < kXMLMaxDepth; ++i) deep->ConsumeOpen("a");
  EXPECT_EQ(deep->Depth(), kXMLMaxDepth);
  EXPECT_NE(MessageOf<EAdvFiler>([&] {
              deep->ConsumeOpen("a");
            }).find("Elements are nested deeper than 256 levels"),
            std::string::npos);
}

}  // namespace

namespace {

// A feed as sites publish them: a declaration, a DOCTYPE, self-closing tags
// with and without attributes, and texts with entities.
TEST(AdvXMLParsers, WalksDeclarationsAndSelfClosingTags) {
  TParserOn parser(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE rss>\n"
      "<rss v=\"2\"><link href=\"x\" /><br/><?pi?><item>A &amp; B</item></rss>");
  auto attributes = MakeRef<TAdvXMLAttributes>();
  struct Step {
    const char* name;
    bool empty;
    int32_t depth;
    const char* attribute;  // the first attribute's value
  };
  // Depth is the value after the tag was read. Self-closing tags and those starting with '?' leave
  // it unchanged, and the mark that closes them is not part of the name.
  const Step steps[] = {{"?xml", true, 0, "1.0"}, {"rss", false, 1, "2"}, {"link", true, 1, "x"},
                        {"br", true, 1, ""},      {"?pi", true, 1, ""},   {"item", false, 2, ""}};
  std::string name;
  ASSERT_EQ(parser->PeekTag(), "?xml");
  parser->ReadOpenTag(attributes.get(), name);
  EXPECT_EQ(parser->PeekTag(), "!DOCTYPE rss");
  std::string comment;
  parser->ConsumeComment(comment);
  // The first step was read before the loop because the DOCTYPE stands between it and the next
  // tag. Name, attributes and the empty flag must survive the peek and the comment read in
  // between.
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(step.name);
    if (i > 0) parser->ReadOpenTag(attributes.get(), name);
    EXPECT_EQ(name, step.name);
    EXPECT_EQ(parser->LastTagEmpty(), step.empty);
    EXPECT_EQ(parser->Depth(), step.depth);
    // An empty list has no first value to ask for. The "br" step after "link" shows that old
    // attributes do not linger.
    EXPECT_EQ(attributes->Count() ? attributes->GetValue(0) : "", step.attribute);
  }
  EXPECT_EQ(DecodeXMLEntities(parser->ReadText()), "A & B");
  parser->ConsumeClose("item");
  parser->ConsumeClose("rss");
  EXPECT_EQ(parser->Depth(), 0);
  EXPECT_FALSE(parser->More());
}

TEST(AdvXMLParsers, ReadsTagEndsInCDATAOfDocumentsFromElsewhere) {
  struct Case {
    const char* content;
    const char* text;
  };
  // Only the full "]]>" ends a section: a lone '>' or "]>" belongs to the text.
  const Case cases[] = {
      {"<![CDATA[a>b]]>", "a>b"},
      {"<![CDATA[<b>x</b> ]>]]>", "<b>x</b> ]>"},
      {"<![CDATA[>]]>", ">"},
      {"<![CDATA[plain]]>", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TParserOn parser(std::string("<s>") + c.content + "</s>");
    // This is off unless set, and the same "a>b" section raises without it.
    parser->SetCDATAMayHoldTagEnd(true);
    parser->ConsumeOpen("s");
    EXPECT_EQ(parser->ReadTextOrCDATA(), c.text);
    parser->ConsumeClose("s");
  }
  // With the setting on, the '>' no longer ends anything, so the search for "]]>" runs on until
  // the bytes run out.
  TParserOn unended("<![CDATA[a>b");
  unended->SetCDATAMayHoldTagEnd(true);
  EXPECT_NE(MessageOf<EAdvStream>([&] { unended->ReadTextOrCDATA(); }).find("Unexpected end"),
            std::string::npos);
}

TEST(AdvXMLParsers, DecodesThePredefinedEntitiesAndCharacterReferences) {
  struct Case {
    const char* text;
    const char* decoded;
  };
  // Whatever cannot be decoded stays as written: unknown names, references without digits or
  // semicolon, zero, surrogates and values above 0x10FFFF. Eight digits are accepted and nine are
  // not, although both spell 65. Numbers become UTF-8, so 228 turns into the two bytes c3 a4. In
  // "&&lt;;" the first ampersand starts nothing and is copied, and decoding resumes at the second.
  const Case cases[] = {
      {"a &lt;b&gt; &amp;&amp; &quot;c&quot; &apos;d&apos;", "a <b> && \"c\" 'd'"},
      {"&#65;&#x42;&#X43;", "ABC"},
      {"&#228; &#x20AC; &#x1F600;", "\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"&nbsp; &unknown; &#; &#x; &#12a; &", "&nbsp; &unknown; &#; &#x; &#12a; &"},
      {"&#0; &#xD800; &#x110000; &#000000065;", "&#0; &#xD800; &#x110000; &#000000065;"},
      {"&#00000065; &amp", "A &amp"},
      {"&&lt;;", "&<;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecodeXMLEntities(c.text), c.decoded);
  }
}

}  // namespace
