// The Gnatbox loader as made, and the name reader its formats (and the
// firewalls logging in its style) read every value with. What the formats
// make of whole logs is tested from the golden folders (data/gnatbox).

#include "loader/formats/GnatboxFormats.h"

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/GnatboxLoaders.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(GnatboxLoaders, MadeWithTheirTextsFormatsAndDateOrder) {
  golden::PinEnvironment();
  auto loader = MakeRef<TGnatboxLoader>();
  golden::ExpectLoaderTexts(
      *loader, {"Gnatbox", "GNATBox 3, 3.2.5, 3.31, Firewall 6.0, with Kiwi Syslog, and Raw Data.",
                "Gnatbox Custom Format, Gnatbox 3", "", "Y/M/D"});
  EXPECT_EQ(loader->Separator(), " ");
}

TEST(GnatboxValueOf, ReadsANameOnlyWhereANameCanBegin) {
  struct Case {
    const char* line;
    const char* name;
    const char* value;
  } cases[] = {
      {"src=10.0.0.1 dst=10.0.0.2", "src=", "10.0.0.1"},
      {"a src=10.0.0.1,dst=10.0.0.2", "src=", "10.0.0.1"},
      {"a\tsrc=10.0.0.1", "src=", "10.0.0.1"},
      {"a,src=10.0.0.1", "src=", "10.0.0.1"},
      {"\"src=10.0.0.1\"", "src=", "10.0.0.1\""},
      {"x", "src=", ""},
      {"src=", "src=", ""},
      // Inside another name or a URL's query: not this name.
      {"orig_dst=6.6.6.6 dst=10.0.0.2", "dst=", "10.0.0.2"},
      {"orig_dst=6.6.6.6", "dst=", ""},
      {"arg=/a?dst=6.6.6.6 dst=10.0.0.2", "dst=", "10.0.0.2"},
      {"srcuser=ann user=bob", "user=", "bob"},
      // Inside a quoted value: not a name; an escaped quote does not close it.
      {"msg=\"x src=6.6.6.6\" src=10.0.0.1", "src=", "10.0.0.1"},
      {"msg=\"a\\\" src=6.6.6.6\" src=10.0.0.1", "src=", "10.0.0.1"},
      {"msg=\"never closed src=6.6.6.6", "src=", ""},
      // Quoted values: to the closing quote, escapes kept as written; an
      // opening pair counts as one quote unless a comma follows it.
      {"msg=\"two words\" x", "msg=", "two words"},
      {"msg=\"a\\\"b\" x", "msg=", "a\\\"b"},
      {"msg=\"\"doubled\"\" x", "msg=", "doubled"},
      {"msg=\"\",next=1", "msg=", ""},
      {"msg=\"runs to the end", "msg=", "runs to the end"},
      // Names that begin with a non-word character carry their own start.
      {"Jan 1 10:00:00 fw WWW: x", ": ", "x"},
      {"a sent=5 rcvd=6", " sent=", "5"},
      {"a,Bytes 10 20", "Bytes ", "10"},
      {"xBytes 10 20", "Bytes ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " / " + c.name);
    EXPECT_EQ(GnatboxValueOf(c.line, c.name), c.value);
  }
}

TEST(GnatboxValueOf, ProtocolWordsOfTheLine) {
  struct Case {
    const char* line;
    int protocol;
  } cases[] = {
      {"fw: WWW x", 0},          {"fw: FTP x", 3},          {"a WWW: b", 0},
      {"a FTP: b", 3},           {"proto=http", 0},         {"proto=smtp", 1},
      {"proto=telnet", 2},       {"proto=ftp", 3},          {"proto=socks", 4},
      {"proto=stream", 5},       {"proto=https", 6},        {"proto=dns", 7},
      {"proto=gopher", 8},       {"proto=nntp", 9},         {"proto=HTTP", 10},
      {"proto=", 10},            {"nothing", 10},           {"x=\"proto=ftp\"", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(GnatboxLineProtocol(c.line), c.protocol);
  }
}

TEST(GnatboxValueOf, CopiedPartsCutToTheBufferAtACharacterBoundary) {
  const std::string ascii(2000, 'a');
  // A two-byte character straddling the last place is left out whole.
  const std::string straddling = std::string(1022, 'a') + "\xC3\xA9" + "tail";
  const std::string fitting = std::string(1021, 'a') + "\xC3\xA9" + "tail";
  struct Case {
    const std::string* text;
    std::size_t size;
  } cases[] = {{&ascii, 1023}, {&straddling, 1022}, {&fitting, 1023}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text->size());
    EXPECT_EQ(GnatboxCutToBuffer(*c.text).size(), c.size);
  }
  EXPECT_EQ(GnatboxCutToBuffer("short"), "short");
}

}  // namespace
