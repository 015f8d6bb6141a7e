/*
 * Exercises a hit from its raw stored block up to the values derived from it: host, path and query
 * split from a URL, extension, subject, search words, key and date parts. The numeric fields live
 * in a THitBlock, which is what gets saved; texts, addresses, match range and content sit beside
 * it and are checked apart. Hits are reused throughout, so many cases also prove that a setter or
 * Clear replaces what was there before. The last test orders a THits list by text, date and
 * content.
 */
#include "model/hits/Hits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/support/AdvDates.h"

namespace {

// Clear has to follow the constructor: a bare THit is all zero, which reads as a real protocol and
// as content at offset 0. Clear puts in kProtocolUnknown and -1 for the content offset and
// profile.
TRef<THit> NewHit() {
  TRef<THit> hit(new THit());
  hit->Clear();
  return hit;
}

// The protocol is set by hand because ApplyURL leaves it alone, even when the URL names another
// scheme.
TRef<THit> WebHit(std::string_view url) {
  TRef<THit> hit = NewHit();
  hit->SetProtocol(kProtocolHTTP);
  hit->ApplyURL(url);
  return hit;
}

// Every field of the block set to a distinct value.
void FillBlock(THitBlock& b) {
  b.Protocol = 6;
  b.Status = 3;
  // Negative, so that the stored bytes show two's complement: -2 becomes FE FF.
  b.StatusCode = -2;
  // Four different bytes, so a swapped byte order cannot go unnoticed; the source port and content
  // offset are chosen the same way.
  b.MethodIndex = 0x01020304;
  // A half is exact in binary, so the date can be compared with plain equality after a round trip.
  b.DateTime = 45000.5;
  b.SourceAddressIndex = 5;
  b.DestinationAddressIndex = 6;
  b.BytesIn = 7;
  b.BytesOut = 8;
  b.SourcePort = 0x0A0B;
  b.DestinationPort = 10;
  b.Duration = 11;
  b.SourceIndex = 12;
  b.DestinationIndex = 13;
  b.QueryIndex = 0xFFFFFFFF;
  b.AgentIndex = 15;
  b.RefererIndex = 16;
  b.ExtensionIndex = 17;
  b.KeywordIndex = 18;
  b.ContentOffset = 0x1122334455667788;
  b.ResourceIndex = 20;
  b.ProfileIndex = -1;
}

}  // namespace

TEST(THit, NewIsZeroAndClearedHasItsDefaults) {
  TRef<THit> fresh(new THit());
  EXPECT_EQ(fresh->Protocol(), 0);
  EXPECT_EQ(fresh->ContentOffset(), 0);
  // Offset 0 is a valid place for content; absence is marked by -1, which is why a hit that was
  // not cleared claims to have some.
  EXPECT_TRUE(fresh->HasContent());

  TRef<THit> hit = NewHit();
  hit->SetSource("alice");
  hit->Clear();
  EXPECT_EQ(hit->Protocol(), kProtocolUnknown);
  EXPECT_EQ(ProtocolCaptions[hit->Protocol()], "Unknown");
  EXPECT_EQ(StatusCaptions[hit->Status()], "Successful");
  EXPECT_FALSE(hit->HasContent());
  EXPECT_EQ(hit->ProfileIndex(), -1);
  EXPECT_EQ(hit->MatchPosition(), -1);
  EXPECT_EQ(hit->GetDayNumber(), 0);
  EXPECT_TRUE(hit->Source().empty());
}

// A hit is reused line after line: whatever the last line set, Clear leaves
// nothing of it behind.
TEST(THit, ClearLeavesNothingOfTheLastLineBehind) {
  // Kept untouched as the reference that the used hit must match after its own Clear.
  const TRef<THit> cleared = NewHit();
  TRef<THit> hit = NewHit();
  FillBlock(hit->Block());
  hit->SetSource("alice");
  hit->SetDestination("example.com");
  hit->SetResource("/index.html");
  hit->SetQuery("q=1");
  hit->SetAgent("agent");
  hit->SetReferer("http://example.org/");
  hit->SetCategory("news");
  hit->SetMethod("GET");
  TRef<TAdvMemory> content(new TAdvMemory());
  hit->SetContent(content.get());
  hit->SetSourceAddress(0x01020304);
  hit->SetDestinationAddress(0x05060708);
  hit->SetMatchPosition(3);
  hit->SetMatchLength(4);

  hit->Clear();
  EXPECT_EQ(hit->Block(), cleared->Block());
  // Texts, content, addresses and match range are not part of the block, so the block comparison
  // above says nothing about them.
  for (std::string_view text : {hit->Source(), hit->Destination(), hit->Resource(), hit->Query(),
                                hit->Agent(), hit->Referer(), hit->Category(), hit->Method()}) {
    EXPECT_TRUE(text.empty()) << text;
  }
  EXPECT_EQ(hit->Content(), nullptr);
  EXPECT_EQ(hit->SourceAddress(), 0u);
  EXPECT_EQ(hit->DestinationAddress(), 0u);
  EXPECT_EQ(hit->MatchPosition(), -1);
  EXPECT_EQ(hit->MatchLength(), 0u);
  // Comparing two cleared hits would miss a wrong default that both share. This block is built
  // without Clear and pins the defaults: three fields set here, the rest as a new THitBlock has
  // them.
  THitBlock expected;
  expected.Protocol = kProtocolUnknown;
  expected.ContentOffset = -1;
  expected.ProfileIndex = -1;
  EXPECT_EQ(hit->Block(), expected);
}

TEST(THit, StoredBlockIsLittleEndianFieldByField) {
  THitBlock block;
  FillBlock(block);
  uint8_t bytes[THitBlock::kSize];
  // A byte that Encode skipped would stay 0xEE and decode to a wrong field in the comparison at
  // the end.
  std::memset(bytes, 0xEE, sizeof bytes);
  block.Encode(bytes);
  EXPECT_EQ(bytes[0], 6);
  EXPECT_EQ(bytes[1], 3);
  EXPECT_EQ(bytes[2], 0xFE);
  EXPECT_EQ(bytes[3], 0xFF);
  const uint8_t method[] = {4, 3, 2, 1};
  EXPECT_EQ(std::memcmp(bytes + 4, method, 4), 0);
  double date;
  std::memcpy(&date, bytes + 8, 8);  // the test host is little-endian
  EXPECT_EQ(date, 45000.5);
  // The source port 0x0A0B starts at offset 32 with its low byte first.
  EXPECT_EQ(bytes[32], 0x0B);
  EXPECT_EQ(bytes[33], 0x0A);
  EXPECT_EQ(bytes[48], 0xFF);
  const uint8_t offset[] = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
  // The eight-byte offset starts at 68, which is no multiple of eight. The fields are packed
  // without padding, so a plain copy of a naturally aligned struct would not give this layout.
  EXPECT_EQ(std::memcmp(bytes + 68, offset, 8), 0);
  EXPECT_EQ(bytes[76], 20);
  // The profile index -1 fills the last four bytes, 80 to 83, and so ends the 84-byte block.
  EXPECT_EQ(bytes[80], 0xFF);
  EXPECT_EQ(bytes[83], 0xFF);

  THitBlock back;
  back.Decode(bytes);
  EXPECT_EQ(back, block);
}

TEST(THit, SaveWritesTheBlockAloneAndLoadClearsTheTexts) {
  TRef<THit> hit = NewHit();
  FillBlock(hit->Block());
  hit->SetSource("alice");
  hit->SetSourceAddress(0x0A000001);

  TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(256);
  {
    TRef<TAdvBinaryWriter> writer = TAdvFiler::CreateOn<TAdvBinaryWriter>(memory.get());
    hit->Save(*writer);
  }
  // Must stop the test when it fails, since the comparison below reads 84 bytes. The exact size
  // also shows that no class name or text is written around the block.
  ASSERT_EQ(memory->GetSize(), 84);
  uint8_t expected[THitBlock::kSize];
  hit->SaveBlock(expected);
  EXPECT_EQ(std::memcmp(memory->GetData(), expected, 84), 0);

  memory->SetPosition(0);
  TRef<THit> other = NewHit();
  // Gives the target a text of its own, so that Load has something to clear.
  other->SetAgent("agent");
  TRef<TAdvBinaryReader> reader = TAdvFiler::CreateOn<TAdvBinaryReader>(memory.get());
  other->Load(*reader);
  EXPECT_EQ(other->Block(), hit->Block());
  // The block carries a source index but not the text "alice", nor the source address, so neither
  // can come back from the stored bytes.
  EXPECT_TRUE(other->Source().empty());
  EXPECT_TRUE(other->Agent().empty());
  EXPECT_EQ(other->SourceAddress(), 0u);
}

TEST(THit, AssignCopiesAllButContent) {
  TRef<THit> hit = NewHit();
  FillBlock(hit->Block());
  hit->SetReferer("http://r/");
  hit->SetDestinationAddress(7);
  hit->SetMatchLength(3);
  TRef<TAdvMemory> content(new TAdvMemory());
  hit->SetContent(content.get());
  // Clone returns a base pointer, hence the cast. The match length and destination address are
  // copied although they lie outside the block; the content alone is left null.
  TRef<THit> copy(static_cast<THit*>(hit->Clone()));
  EXPECT_EQ(copy->Block(), hit->Block());
  EXPECT_EQ(copy->Referer(), "http://r/");
  EXPECT_EQ(copy->DestinationAddress(), 7u);
  EXPECT_EQ(copy->MatchLength(), 3u);
  EXPECT_EQ(copy->Content(), nullptr);
}

TEST(THit, TextsKeep255BytesCutAtACharacterBoundary) {
  TRef<THit> hit = NewHit();
  // 300 one-byte characters are cut at exactly 255, as no character is split there.
  hit->SetAgent(std::string(300, 'a'));
  EXPECT_EQ(hit->Agent().size(), 255u);
  // 254 ASCII bytes and a two-byte character across the limit: the
  // character goes whole.
  std::string text(254, 'x');
  // The lead byte C3 lands at index 254 and A9 at 255. Keeping 255 bytes would leave half a
  // character, so the text ends at 254.
  text += "\xC3\xA9tail";
  hit->SetAgent(text);
  EXPECT_EQ(hit->Agent(), std::string(254, 'x'));
}

TEST(THit, TextsCutBytesThatAreNotUtf8AsCharactersOfTheirOwn) {
  const std::string x254(254, 'x');
  const std::string eacute = "\xC3\xA9";
  std::string eacutes;  // 254 bytes of two-byte characters
  for (int i = 0; i < 127; ++i) eacutes += eacute;
  struct Case {
    const char* name;
    std::string text;
    std::string kept;
  };
  // Backing up from the cut is right only when a well-formed character spans it. Any other byte
  // counts as a character by itself: in 254 x's followed by E2 82 z, the sequence is broken, so E2
  // stays as byte 255. Simply stepping back over continuation bytes would wipe out the whole first
  // case, 300 bytes of 0x80.
  const Case cases[] = {
      {"only continuation bytes", std::string(300, '\x80'), std::string(255, '\x80')},
      {"bytes no UTF-8 text holds", std::string(300, '\xFF'), std::string(255, '\xFF')},
      {"stray continuation bytes across the cut", std::string(250, 'x') + std::string(10, '\x80'),
       std::string(250, 'x') + std::string(5, '\x80')},
      {"a sequence that breaks off after the cut", x254 + "\xE2\x82z", x254 + "\xE2"},
      {"an overlong form across the cut", x254 + "\xC0\x80tail", x254 + "\xC0"},
      {"a surrogate across the cut", x254 + "\xED\xA0\x80", x254 + "\xED"},
      {"a stray byte after whole characters", eacutes + std::string(50, '\x80'), eacutes + "\x80"},
      {"a lead byte without its continuation", x254 + "\xC3tail", x254 + "\xC3"},
      // Well-formed characters across byte 255 go whole, as before.
      {"two bytes across the cut", x254 + eacute + "tail", x254},
      {"three bytes across the cut", std::string(253, 'x') + "\xE2\x82\xAC" + "tail",
       std::string(253, 'x')},
      {"four bytes across the cut", std::string(252, 'x') + "\xF0\x9F\x98\x80" + "tail",
       std::string(252, 'x')},
      {"two bytes ending at the cut", std::string(253, 'x') + eacute + "tail",
       std::string(253, 'x') + eacute},
      {"255 bytes kept as they are", std::string(255, '\x80'), std::string(255, '\x80')},
  };
  TRef<THit> hit = NewHit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hit->SetResource(c.text);
    EXPECT_EQ(hit->Resource(), c.kept);
  }
}

TEST(THit, WellFormedTextsAreCutAsBefore) {
  // Every character width at every position around the cut: well-formed
  // UTF-8 loses just the character that does not fit, as it always did.
  const std::string characters[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  TRef<THit> hit = NewHit();
  for (const std::string& character : characters) {
    // Moves the start of the repeated character through 17 positions, so the cut falls on each
    // byte of each width.
    for (std::size_t pad = 240; pad <= 256; ++pad) {
      std::string text(pad, 'p');
      while (text.size() < 270) text += character;
      // Works out the expected length by a simpler rule that holds for well-formed text: step back
      // from index 255 to the first byte of the character there. With a three-byte character after
      // 253 p's, index 255 and 254 are continuation bytes, so 253 bytes are kept. The text has at
      // least 270 bytes, so the index exists.
      std::size_t kept = 255;
      while ((static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) --kept;
      SCOPED_TRACE(std::to_string(character.size()) + " bytes after " + std::to_string(pad));
      hit->SetAgent(text);
      EXPECT_EQ(hit->Agent(), text.substr(0, kept));
    }
  }
}

TEST(THit, TextsOfEveryShortLengthCopyWhole) {
  TRef<THit> hit = NewHit();
  std::string source;
  // The letters repeat only after 50 places, so a block copied from or to a wrong offset shows up
  // as a difference.
  for (int i = 0; i < 80; ++i) source += static_cast<char>('A' + i % 50);
  for (std::size_t length = 0; length <= source.size(); ++length) {
    SCOPED_TRACE(length);
    // Longer than any text tried, so a leftover byte or a length that was not updated would show
    // '#' signs.
    hit->SetReferer(std::string(90, '#'));
    const std::string text = source.substr(0, length);
    hit->SetReferer(text);
    EXPECT_EQ(hit->Referer(), text);
  }
}

TEST(THit, ApplyURLSplitsHostPathAndQuery) {
  struct Case {
    const char* url;
    const char* destination;
    const char* resource;
    const char* query;
  };
  const Case cases[] = {
      {"http://proxy1:8080/a/b.html?x=1", "proxy1", "/a/b.html", "x=1"},
      {"user@host.example/path", "host.example", "/path", ""},
      {"mailer <bob@example.org>", "bob@example.org", "/", ""},
      {"host", "host", "/", ""},
      {"ftp://a:b@files.example/pub/?", "files.example", "/pub/", ""},
      {"//x//y", "x", "//y", ""},
      {"", "", "/", ""},
      // Hosts and names longer than the sixteen bytes looked at at once.
      {"http://www.a-rather-long-host-name.example.com:8080/a/b?c=d",
       "www.a-rather-long-host-name.example.com", "/a/b", "c=d"},
      {"sixteen-or-more-characters@a-rather-long-host-name.example/p",
       "a-rather-long-host-name.example", "/p", ""},
      {"a-rather-long-name-before <someone@a-rather-long-host.example>",
       "someone@a-rather-long-host.example", "/", ""},
      {"a-host-name-without-any-mark-at-all.example.com",
       "a-host-name-without-any-mark-at-all.example.com", "/", ""},
  };
  for (const Case& c : cases) {
    TRef<THit> hit = WebHit(c.url);
    EXPECT_EQ(hit->Destination(), c.destination) << c.url;
    EXPECT_EQ(hit->Resource(), c.resource) << c.url;
    EXPECT_EQ(hit->Query(), c.query) << c.url;
    EXPECT_EQ(hit->Protocol(), kProtocolHTTP) << c.url;
  }
  // A view of nothing holds no buffer at all.
  EXPECT_EQ(WebHit(std::string_view())->Resource(), "/");
  std::string input = "http://h:1/p?q";
  const std::string before = input;
  WebHit(input);
  EXPECT_EQ(input, before);  // the input is never written

  // The path has 301 bytes with its slash; it is cut at the end, so the leading slash survives.
  std::string long_path = "http://h/" + std::string(300, 'p');
  TRef<THit> hit = WebHit(long_path);
  EXPECT_EQ(hit->Resource().size(), 255u);
  EXPECT_EQ(hit->Resource()[0], '/');

  // A null pointer is an error, unlike the empty view above, which gives the default path.
  EXPECT_THROW(NewHit()->ApplyURL(static_cast<const char*>(nullptr)), EAdvanced);
}

TEST(THit, ExtensionOfResources) {
  // The extension runs from the last dot after the last slash, dot and letter case kept. A dot in
  // a directory name does not count, and a resource ending in "/" has "/" as its extension.
  const std::pair<const char*, const char*> cases[] = {
      {"/dir/", "/"}, {"/a.b/c", ""}, {"/x.tar.gz", ".gz"}, {"/", "/"},
      {"", ""},       {"/a.HTM", ".HTM"}, {"/a.b~c", ".b~c"}, {"abc", ""},
  };
  for (auto [resource, extension] : cases) {
    TRef<THit> hit = NewHit();
    hit->SetProtocol(kProtocolHTTP);
    hit->SetResource(resource);
    EXPECT_EQ(hit->GetExtension(), extension) << resource;
  }
  // For mail the resource is a subject, so the extension is ".eml" whatever dots it holds.
  TRef<THit> mail = NewHit();
  mail->SetProtocol(kProtocolSMTP);
  mail->SetResource("/a.html");
  EXPECT_EQ(mail->GetExtension(), ".eml");
}

TEST(THit, SubjectWithoutReplyAndForwardMarks) {
  // A mark is "re" or "fw" in any case, standing alone: "REPORT" keeps its first letters, and
  // "fwd" is no mark. Text made of marks alone leaves an empty subject.
  const std::pair<const char*, const char*> cases[] = {
      {"RE: FW: Hello", "Hello"}, {"Re:Report", "Report"}, {"REPORT", "REPORT"},
      {"  >fw re", ""},           {"", ""},                 {"fwd: x", "fwd: x"},
  };
  for (auto [resource, subject] : cases) {
    TRef<THit> hit = NewHit();
    hit->SetResource(resource);
    EXPECT_EQ(hit->GetSubject(), subject) << resource;
  }
}

TEST(THit, KeywordsFromTheFirstSearchParameterWithWords) {
  // An empty value does not end the search: "q=&p=news" goes on to "p". Plus signs and %20 become
  // blanks, quotes are dropped, and broken escapes vanish, so "%zz1%4" leaves "1".
  const std::pair<const char*, const char*> cases[] = {
      {"search=a%20b", "a b"},
      {"q=&p=news", "news"},
      {"a=1&q=cheap+flights", "cheap flights"},
      {"hl=en", ""},
      {"Q=%22quoted%22", "quoted"},
      {"q=%zz1%4", "1"},
      {"x&q=y", "y"},
      {"ask=words", "words"},
  };
  // Shared by all cases, so a query without words must empty it: "hl=en" follows one that left
  // "cheap flights".
  std::string words;
  for (auto [query, expected] : cases) {
    TRef<THit> hit = NewHit();
    hit->SetQuery(query);
    hit->GetKeywords(words);
    EXPECT_EQ(words, expected) << query;
  }
}

TEST(THit, StatusFlags) {
  // A cached hit counts as succeeded. The flag is set exactly for the two states that did not
  // succeed, 1 and 2.
  const struct {
    uint8_t status;
    bool succeeded, blocked, cached, flagged;
  } cases[] = {{0, true, false, false, false},
               {1, false, false, false, true},
               {2, false, true, false, true},
               {3, true, false, true, false}};
  for (const auto& c : cases) {
    TRef<THit> hit = NewHit();
    hit->SetStatus(c.status);
    EXPECT_EQ(hit->IsSucceeded(), c.succeeded);
    EXPECT_EQ(hit->IsBlocked(), c.blocked);
    EXPECT_EQ(hit->IsCached(), c.cached);
    EXPECT_EQ(hit->IsStatusFlagged(), c.flagged);
  }
}

TEST(THit, URLKeyAndPrefix) {
  TRef<THit> web = WebHit("http://Host.Example/Path");
  std::string url;
  web->GetURL(url);
  EXPECT_EQ(url, "http://Host.Example/Path");
  // One more than the capacity, for the closing zero; the returned length, 17 here, leaves it out.
  char key[THit::kKeyCapacity + 1];
  EXPECT_EQ(web->GetKey(key), 17u);
  // The key is host and path without the scheme, in lower case, while the URL and domain keep
  // their case.
  EXPECT_STREQ(key, "host.example/path");
  EXPECT_EQ(web->GetDomain(), "Example");

  TRef<THit> news = NewHit();
  news->SetProtocol(kProtocolNNTP);
  // The highest byte is the first number of the dotted form: C0 A8 00 01 gives 192.168.0.1.
  news->SetDestinationAddress(0xC0A80001);
  news->SetDestination("comp.lang");
  news->GetURL(url);
  EXPECT_EQ(url, "news://192.168.0.1/comp.lang");

  TRef<THit> mail = NewHit();
  mail->SetProtocol(kProtocolSMTP);
  mail->SetDestination("to@x");
  mail->SetResource("Subject");
  mail->GetKey(key);
  // A mail's key is its subject alone; the recipient appears in the URL instead.
  EXPECT_STREQ(key, "subject");
  mail->GetURL(url);
  EXPECT_EQ(url, "mailto:to@x");
  EXPECT_EQ(mail->GetPrefix(), "mailto:");
  mail->SetBytesIn(0xFFFFFFFF);
  mail->SetBytesOut(2);
  // 0xFFFFFFFF + 2 needs 33 bits; a 32-bit sum would wrap to 1.
  EXPECT_EQ(mail->GetTransferred(), 0x100000001ull);
}

TEST(THit, DateParts) {
  TRef<THit> hit = NewHit();
  // Saturday 1 January 2022, 13:30; its week began on Sunday 26 December.
  hit->SetDateTime(DateEncode(2022, 1, 1) + 13.5 / 24);
  EXPECT_EQ(hit->GetYear(), 2022);
  // Months count from 0, and weekdays from Sunday as 0, so Saturday is 6.
  EXPECT_EQ(hit->GetMonth(), 0);
  EXPECT_EQ(hit->GetDayOfWeek(), 6);
  EXPECT_EQ(hit->GetHour(), 13);
  // Days before the year's first Sunday are week 0; 2 January 2022 is that Sunday and opens week
  // 1.
  EXPECT_EQ(hit->GetWeek(), 0);
  hit->SetDateTime(DateEncode(2022, 1, 2));
  EXPECT_EQ(hit->GetWeek(), 1);
  EXPECT_EQ(hit->GetDayNumber(), static_cast<int32_t>(DateEncode(2022, 1, 2)));
  hit->SetDateTime(1 + 0.6 / 1440);
  // Day 1 is 1440 minutes, and the remaining 0.6 rounds up to the nearest minute.
  EXPECT_EQ(hit->GetMinuteNumber(), 1441);
  // 1/64 and 3/64 of a day are 22.5 and 67.5 minutes: halves go to even.
  hit->SetDateTime(1.0 / 64);
  EXPECT_EQ(hit->GetMinuteNumber(), 22);
  hit->SetDateTime(3.0 / 64);
  EXPECT_EQ(hit->GetMinuteNumber(), 68);
  hit->SetDateTime(0.25);
  EXPECT_EQ(hit->GetSecondNumber(), 21600);
  EXPECT_EQ(hit->GetMillisecondNumber(), 21600000);
  hit->SetDateTime(-1);
  // A date before day 0 is held at 0 rather than giving a negative day.
  EXPECT_EQ(hit->GetDayNumber(), 0);
}

// Values beyond the calendar come only from damaged data: every part of them
// is 0 (day 0, 00:00), never a conversion of a value that fits no integer.
TEST(THit, DatePartsOfValuesBeyondTheCalendarAreZero) {
  TRef<THit> hit = NewHit();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // The limit itself is already outside on both sides; the largest whole day inside, one below it,
  // is checked after the loop.
  for (double value : {std::nan(""), kInfinity, -kInfinity, 1e300, -1e300, kDateDayLimit,
                       -kDateDayLimit, 1e17}) {
    SCOPED_TRACE(value);
    hit->SetDateTime(value);
    EXPECT_FALSE(hit->HasCalendarDateTime());
    EXPECT_EQ(hit->GetDayNumber(), 0);
    EXPECT_EQ(hit->GetHour(), 0);
    EXPECT_EQ(hit->GetDayOfWeek(), DateDayOfWeek(0));
    // Day 0 lies in 1899, so the year is that of day 0 and not the number 0.
    EXPECT_EQ(hit->GetYear(), 1899);
    EXPECT_EQ(hit->GetMinuteNumber(), 0);
    EXPECT_EQ(hit->GetSecondNumber(), 0);
    EXPECT_EQ(hit->GetMillisecondNumber(), 0);
  }
  hit->SetDateTime(kDateDayLimit - 1);
  EXPECT_TRUE(hit->HasCalendarDateTime());
  // Widened before multiplying, because the milliseconds of so late a day do not fit 32 bits.
  EXPECT_EQ(hit->GetMillisecondNumber(), static_cast<int64_t>(kDateDayLimit - 1) * 86400000);
}

TEST(THits, SortsByTextThenDate) {
  TRef<THits> hits(new THits());
  const std::pair<const char*, double> rows[] = {{"bob", 3}, {"Alice", 2}, {"alice", 1}};
  for (auto [source, date] : rows) {
    THit* hit = new THit();
    hit->Clear();
    hit->SetSource(source);
    hit->SetDateTime(date);
    hits->Add(hit);
  }
  hits->SortBySource();
  // "Alice" and "alice" are equal to this sort, so the date decides and day 1 comes first. A
  // case-sensitive order would put "Alice" with day 2 ahead.
  EXPECT_EQ(hits->GetHit(0)->DateTime(), 1);
  EXPECT_EQ(hits->GetHit(1)->DateTime(), 2);
  EXPECT_EQ(hits->GetHit(2)->Source(), "bob");
  hits->SortByDate();
  EXPECT_EQ(hits->GetHit(0)->Source(), "alice");
  // Sorted by date, the first hit is "alice" of day 1. Offset 0 gives it content, while the other
  // two still have the -1 from Clear.
  hits->GetHit(0)->SetContentOffset(0);
  hits->SortByContent();
  EXPECT_EQ(hits->GetHit(2)->Source(), "alice");  // content sorts last
}
