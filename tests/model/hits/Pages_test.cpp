/*
 * Follows a page from the hits it collects to the forms it is stored in. A page takes its
 * description from one hit, then adds up bytes, durations and counts in 64 bits. It can be turned
 * back into a single 84-byte hit record, where large sums are capped, or saved as XML, where they
 * are kept in full. Other tests cover the values derived from a page's fields, the strict order
 * between pages, and moving pages within a TPages list.
 */
#include "model/hits/Pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/FoundationClasses.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/streams/AdvMemories.h"
#include "model/ModelClasses.h"

namespace {

// Host and resource are set separately, without the URL split a hit goes through, so they stay
// exactly as given.
TRef<TPage> WebPage(std::string_view host, std::string_view resource) {
  auto page = MakeRef<TPage>();
  page->SetProtocol(kProtocolHTTP);
  page->SetDestination(host);
  page->SetResource(resource);
  return page;
}

std::string Hex(const uint8_t* bytes, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    // High half of the byte first, so the text reads in the order the bytes are stored.
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 15]);
  }
  return text;
}

}  // namespace

TEST(Pages, DerivedValuesOfThePagesOwnFields) {
  TRef<TPage> page = WebPage("Www.Example.COM", "/Dir/Index.HTML");
  // Set to show that the query enters neither the key nor the URL checked below.
  page->SetQuery("x=1");
  // A page keeps time as whole milliseconds since day 0, here day 45000 at 13:00, where a hit
  // holds a fractional day.
  page->SetStart(45000 * kMillisecondsPerDay + 13 * 3600000);
  char key[THit::kKeyCapacity + 1];
  page->GetKey(key);
  EXPECT_STREQ(key, "www.example.com/dir/index.html");
  EXPECT_EQ(page->GetDayNumber(), 45000);
  EXPECT_EQ(page->GetHour(), 13);
  EXPECT_EQ(page->GetExtension(), ".HTML");
  EXPECT_EQ(page->GetDomain(), "COM");
  std::string url;
  page->GetURL(url);
  EXPECT_EQ(url, "http://Www.Example.COM/Dir/Index.HTML");

  // News: the dotted destination address, then the group.
  auto news = MakeRef<TPage>();
  news->SetProtocol(kProtocolNNTP);
  // The highest byte comes first in the dotted form, so 0x0A000102 reads 10.0.1.2.
  news->SetDestinationAddress(0x0A000102);
  news->SetDestination("comp.lang");
  news->GetURL(url);
  EXPECT_EQ(url, "news://10.0.1.2/comp.lang");
  EXPECT_EQ(news->GetKey(key), 0u);  // not a URL protocol, no resource

  // The domain is what follows the last dot, but a numeric address has none, nor does a host that
  // ends in a dot.
  for (auto [host, domain] : {std::pair{"localhost", ""}, {"a.b.org", "org"}, {"10.0.0.1", ""},
                              {"host.", ""}}) {
    SCOPED_TRACE(host);
    EXPECT_EQ(WebPage(host, "/")->GetDomain(), domain);
  }
}

// The page's own split: a name runs to the next "=", so "a&q=x" finds no
// words, and the first name of the table ("ask") is never a parameter.
TEST(Pages, KeywordsSplitOnEqualsFirst) {
  // The value of an unknown name is not skipped. In "id=3&q=x", "id" is no search parameter, so
  // the next name starts right after its "=" and becomes "3&q". Once a name matches, its value
  // ends at "&", so "search=a&q=b" gives "a".
  struct {
    const char* query;
    const char* words;
  } cases[] = {{"q=red+shoes", "red shoes"},   {"a&q=x", ""},
               {"q=%22blue%22&id=3", "blue"}, {"id=3&q=x", ""},  // the name "3&q"
               {"ask=what", ""},              {"search=a&q=b", "a"},
               {"noequals", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    TRef<TPage> page = WebPage("h", "/");
    page->SetQuery(c.query);
    // Filled beforehand, so a query without words must clear the caller's string.
    std::string words = "stale";
    page->GetKeywords(words);
    EXPECT_EQ(words, c.words);
  }
}

TEST(Pages, EqualLastsOrderByCreationNeverEqual) {
  auto first = MakeRef<TPage>();
  auto second = MakeRef<TPage>();
  first->SetLast(500);
  second->SetLast(500);
  EXPECT_LT(first->CompareTo(*second), 0);
  EXPECT_GT(second->CompareTo(*first), 0);
  // The last time outranks creation order: at 499 the later-made page drops below the one at 500.
  second->SetLast(499);
  EXPECT_GT(first->CompareTo(*second), 0);
  // A renumbered page (a pool's record handed out again) is the newest.
  first->Renumber();
  second->SetLast(500);
  EXPECT_GT(first->CompareTo(*second), 0);
}

TEST(Pages, MoveShiftsOrExchanges) {
  auto pages = MakeRef<TPages>();
  for (int i = 0; i < 5; ++i) {
    auto page = MakeRef<TPage>();
    // The hit count serves as a label, so the order can be read as one digit per page.
    page->SetHits(i);
    // The list gets the reference itself; release leaves nothing behind for the local TRef to
    // drop.
    pages->Add(page.release());
  }
  auto order = [&] {
    std::string text;
    for (int i = 0; i < pages->Count(); ++i) text += std::to_string(pages->GetPage(i)->Hits());
    return text;
  };
  pages->Move(0, 3);
  // Moving 0 to place 3 takes it out and closes the gap, so 1, 2 and 3 each step down one place.
  // The next call undoes it in the other direction.
  EXPECT_EQ(order(), "12304");
  pages->Move(3, 0);
  EXPECT_EQ(order(), "01234");
  pages->Move(2, 1);
  EXPECT_EQ(order(), "02134");
  pages->Move(4, 4);
  EXPECT_EQ(order(), "02134");
  pages->SortWith(&TPages::CompareBySource);  // equal sources: by date, stable enough
  EXPECT_EQ(pages->Count(), 5);
}

TEST(Pages, CollectsHitsInSixtyFourBits) {
  auto hit = MakeRef<THit>();
  hit->Clear();
  hit->SetProtocol(kProtocolHTTP);
  hit->SetSource("ann");
  hit->SetSourcePort(4000);
  hit->SetDestination("h");
  hit->SetResource("/a");
  // Fits 32 bits once but not twice: two hits make 0x1E0000000, which a 32-bit sum would cut to
  // 0xE0000000.
  hit->SetBytesIn(0xF0000000u);
  hit->SetBytesOut(0xF0000000u);
  hit->SetDuration(7);
  TRef<TPage> page = WebPage("x", "/");
  // Takes the description without counting the hit, so the two AddHit calls alone make up the
  // totals below.
  page->SetFromHit(*hit);
  EXPECT_EQ(page->SourcePort(), 0);  // the source port is not taken
  page->AddHit(*hit);
  page->AddHit(*hit);
  EXPECT_EQ(page->BytesIn(), 2 * uint64_t{0xF0000000u});
  // Bytes in and out of both hits together, hence four times the value.
  EXPECT_EQ(page->GetTransferred(), 4 * uint64_t{0xF0000000u});
  EXPECT_EQ(page->Hits(), 2);
  auto copy = MakeRef<TPage>();
  copy->AddPage(*page);
  // AddPage carries over the page's sum, 7 + 7, not the duration of a single hit.
  EXPECT_EQ(copy->Duration(), 14u);
}

// What a page is written to a day store as: the 84-byte hit block, with the
// sums held at the largest 32-bit value rather than wrapped.
TEST(Pages, WrittenAsOneHitRecord) {
  TRef<TPage> page = WebPage("h", "/p.html");
  page->SetSource("ann");
  page->SetStart(45000 * kMillisecondsPerDay + 43200000);  // noon
  page->SetLast(page->Start() + 9000);
  page->SetStatus(kStatusCached);
  page->SetSourcePort(0x0102);
  page->SetDestinationPort(80);
  // One bit beyond 32, so the record must hold it at ffffffff; wrapping would store 0.
  page->SetBytesIn(uint64_t{1} << 33);
  page->SetBytesOut(5);
  page->SetDuration(70);
  page->SetHits(3);
  // Not cleared first: the -1 expected for the profile has to come from PageToHit, as a new hit
  // has 0 there.
  auto hit = MakeRef<THit>();
  PageToHit(*page, *hit);
  EXPECT_EQ(hit->Source(), "ann");
  EXPECT_EQ(hit->Resource(), "/p.html");
  // Noon becomes the fraction .5 of a day and must come back as the same millisecond.
  EXPECT_EQ(hit->GetMillisecondNumber(), page->Start());
  uint8_t block[THitBlock::kSize];
  hit->SaveBlock(block);
  EXPECT_EQ(Hex(block, sizeof block),
            "00" "03" "0000" "00000000"  // protocol, status, status code, method
            "0000000010f9e540"            // 45000.5
            "00000000" "00000000"         // address indexes
            "ffffffff" "05000000"         // bytes in (held), bytes out
            "0201" "5000" "46000000"      // ports, duration
            "00000000000000000000000000000000000000000000000000000000"  // 7 indexes
            "ffffffffffffffff" "00000000" "ffffffff");  // no content, resource, profile
}

TEST(Pages, StoredFormGolden) {
  // Both sets of classes are registered before a page is written or read.
  RegisterFoundationClasses();
  RegisterModelClasses();
  TRef<TPage> page = WebPage("h", "/p");
  page->SetSource("ann");
  page->SetStart(1000);
  page->SetLast(2000);
  page->SetDestinationPort(443);
  page->SetBytesIn(uint64_t{1} << 33);
  page->SetHits(2);
  auto memory = MakeRef<TAdvStretchMemory>();
  page->SaveToStreamWith(memory.get(), &TAdvXMLWriter::ClassInfo());
  // Built with an explicit size, since the memory holds counted bytes and not a zero-terminated
  // text.
  const std::string xml(reinterpret_cast<const char*>(memory->GetData()),
                        static_cast<std::size_t>(memory->GetSize()));
  // Fields left at their defaults are written too, empty texts included. The 2^33 bytes appear in
  // full as 8589934592, unlike in the hit record.
  EXPECT_EQ(xml,
            "<object name=\"Page\" classname=\"TPage\">\r\n"
            "  <integer64 name=\"Start\">1000</integer64>\r\n"
            "  <integer64 name=\"Last\">2000</integer64>\r\n"
            "  <integer8 name=\"Protocol\">0</integer8>\r\n"
            "  <string name=\"Source\"><![CDATA[ann]]></string>\r\n"
            "  <integer name=\"SourceAddress\">0</integer>\r\n"
            "  <integer16 name=\"SourcePort\">0</integer16>\r\n"
            "  <string name=\"Destination\"><![CDATA[h]]></string>\r\n"
            "  <integer name=\"DestinationAddress\">0</integer>\r\n"
            "  <integer16 name=\"DestinationPort\">443</integer16>\r\n"
            "  <string name=\"Resource\"><![CDATA[/p]]></string>\r\n"
            "  <string name=\"Query\"><![CDATA[]]></string>\r\n"
            "  <string name=\"Agent\"><![CDATA[]]></string>\r\n"
            "  <integer8 name=\"Status\">0</integer8>\r\n"
            "  <string name=\"Category\"><![CDATA[]]></string>\r\n"
            "  <integer64 name=\"BytesIn\">8589934592</integer64>\r\n"
            "  <integer64 name=\"BytesOut\">0</integer64>\r\n"
            "  <integer64 name=\"Hits\">2</integer64>\r\n"
            "  <integer64 name=\"Duration\">0</integer64>\r\n"
            "  <integer64 name=\"ContentOffset\">-1</integer64>\r\n"
            "</object>\r\n");
  // Writing left the position at the end, so the reader needs it back at the start.
  memory->SetPosition(0);
  auto loaded = MakeRef<TPage>();
  loaded->LoadFromStreamWith(memory.get(), &TAdvXMLReader::ClassInfo());
  EXPECT_EQ(loaded->BytesIn(), uint64_t{1} << 33);
  EXPECT_EQ(loaded->DestinationPort(), 443);
  EXPECT_EQ(loaded->Source(), "ann");
  EXPECT_EQ(loaded->Last(), 2000);
  EXPECT_EQ(loaded->ContentOffset(), -1);
}
