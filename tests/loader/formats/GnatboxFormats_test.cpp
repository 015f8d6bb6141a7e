// The name reader the Gnatbox formats (and the firewalls logging in its
// style) read every value with. What the formats make of whole logs is
// tested from the golden folders (data/gnatbox).

#include "loader/formats/GnatboxFormats.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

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

// The one-pass index must find every name where the plain scan finds it.
TEST(GnatboxNames, FindsEveryNameWhereThePlainScanDoes) {
  const std::vector<std::string> lines = {
      "src=10.0.0.1 dst=10.0.0.2",
      "orig_dst=6.6.6.6 dst=10.0.0.2 src_port=1 srcport=2",
      "orig_dst=6.6.6.6",
      "arg=/a?dst=6.6.6.6&src=1 dst=10.0.0.2",
      "msg=\"x src=6.6.6.6\" src=10.0.0.1",
      "msg=\"a\\\" src=6.6.6.6\" src=10.0.0.1 dst=\"q\"dst=2",
      "msg=\"never closed src=6.6.6.6",
      "msg=\"\"doubled src=1\"\" src=2",
      "msg=\"\",src=1,dst=2",
      "\"src=10.0.0.1\",\"dst=10.0.0.2\"",
      "a\tsrc=1\tdst=2,user=x srcuser=y",
      "src zone=Trust dst zone=Untrust src=1 zone=3",
      "x time=08:00 time=\"2026-01-01 08:00\" a sent=5 rcvd=6 b\tsent=7",
      "a,sent=1 sent=2 \" sent=3\" rcvd=\"4\" rcvd=5",
      "a==b =c ==d x=\"y=\"z\" z=1",
      "x=\"\\\\\" src=1 y=\"\\",
      "Jan 1 10:00:00 fw WWW: x proto=http dur=0:0:1:0 duration=3",
      "a,Bytes 10 20 bytes=1:2 xbytes=3",
      "name_longer_than_the_index_holds_at_all=1 src=2",
      "=\"x\" src=1",
      "src=",
      "",
      "=",
      "\"",
  };
  const std::vector<std::string> names = {
      "src=",      "dst=",      "src_port=", "srcport=", "zone=",  "src zone=", "user=",
      "srcuser=",  "msg=",      "time=",     "time=\"",  " sent=", " rcvd=",    "sent=",
      "rcvd=",     "x=",        "z=",        "y=",       "b=",     "a=",        "Bytes ",
      ": ",        "bytes=",    "proto=",    "dur=",     "duration=", "",       "=",
      " src=",     "  src=",    "\"src=",    ",dst=",    "name_longer_than_the_index_holds_at_all="};
  for (const std::string& line : lines) {
    TGnatboxNames index;
    index.Index(line);
    for (const std::string& name : names) {
      SCOPED_TRACE(line + " / " + name);
      EXPECT_EQ(index.Find(name), GnatboxFindName(line, name));
      EXPECT_EQ(index.ValueOf(name), GnatboxValueOf(line, name));
    }
  }
}

// Lines made of the characters that decide where a name stands, and lines
// with more names than the index holds: the index agrees with the scan.
TEST(GnatboxNames, AgreesWithThePlainScanOnGeneratedLines) {
  const std::string alphabet = "ab= \"\\,\t_";
  const std::vector<std::string> names = {"a=", "b=", "ab=", "a b=", " a=", "a=\"", "b=a", "_="};
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  TGnatboxNames index;
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    const std::size_t size = next() % 24;
    for (std::size_t i = 0; i < size; ++i) line += alphabet[next() % alphabet.size()];
    index.Index(line);
    for (const std::string& name : names) {
      ASSERT_EQ(index.Find(name), GnatboxFindName(line, name)) << line << " / " << name;
    }
  }
  std::string crowded;
  for (int i = 0; i < 200; ++i) crowded += "n" + std::to_string(i) + "=1 ";
  crowded += "src=9";
  index.Index(crowded);
  for (const std::string name : {"src=", "n0=", "n150=", "n199="}) {
    EXPECT_EQ(index.ValueOf(name), GnatboxValueOf(crowded, name)) << name;
  }
}

}  // namespace
