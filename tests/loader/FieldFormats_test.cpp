/*
 * Drives the field-splitting base format through small formats defined here and checks what
 * reaches the hit. A line is split into fields, the overridden getters read those fields by
 * position, and ParseLine stores their answers in the hit after its own rules for absent users,
 * sites in URLs and overlong texts. The format keeps its fields between calls, so several tests
 * parse a long line and then a short one to show that nothing of the earlier line is read again.
 */
#include "loader/FieldFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/support/AdvNetworks.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// Columns: user, user IP, site, resource, protocol, category, agent, status
// code, bytes in; the date and time are fixed. Lines holding "skip" are not
// valid; protocol "telnet" is not accepted.
class TColumnFormat : public TFieldFormat {
  ADV_CLASS(TColumnFormat, TFieldFormat)

  TColumnFormat() {
    // Empty fields must be kept here because the getters go by position: dropping one would shift
    // every later column to the left.
    SetSeparator("\t");
    SetEmptyValue("-");
    SetKeepEmpty(true);
  }

  // A false answer from IsValid or AcceptProtocol makes ParseLine return false, which the tests
  // provoke with "skip" and "telnet".
  bool IsValid() override { return Field(0) != "skip"; }
  bool AcceptProtocol(int protocol) override { return protocol != kProtocolTelnet; }
  // The fraction .75 is there to be dropped: ParseLine takes 45000 from the date and 0.5 from the
  // time, giving 45000.5.
  TDateTime GetDate() override { return 45000.75; }
  TDateTime GetTime() override { return 0.5; }
  int GetProtocol() override { return ProtocolFromText(Field(4)); }
  std::string_view GetUser() override { return Field(0); }
  uint32_t GetUserIP() override { return ParseIP(Field(1)); }
  std::string_view GetSite() override { return Field(2); }
  std::string_view GetResource() override { return Field(3); }
  std::string_view GetProfile() override { return Field(5); }
  std::string_view GetAgent() override { return Field(6); }
  int GetStatusCode() override { return ParseInt(Field(7)); }
  // Works from the field's text, not from GetStatusCode, so it applies its own reading of codes
  // that are not numbers.
  int GetStatus() override { return StatusFromCode(Field(7)); }
  uint32_t GetSourceSize() override { return ParseInt(Field(8)); }
};

// Holds copies as strings, since the hit they are taken from lives only as long as the call to
// Parse.
struct ParsedHit {
  bool parsed;
  std::string user, user_ip, site, site_ip, resource, query, category, agent, method;
  int protocol, status;
};

// Each line gets a new, cleared hit, so a value in the result cannot come from an earlier row;
// only the format is carried from row to row.
ParsedHit Parse(TColumnFormat& format, std::string_view line) {
  auto hit = MakeRef<THit>();
  hit->Clear();
  ParsedHit out{};
  out.parsed = format.ParseLine(line, *hit);
  out.user = hit->Source();
  // An address of 0 means none and is written as an empty text, so the expected rows can use ""
  // for it.
  out.user_ip = hit->SourceAddress() ? IPToString(hit->SourceAddress()) : "";
  out.site = hit->Destination();
  out.site_ip = hit->DestinationAddress() ? IPToString(hit->DestinationAddress()) : "";
  out.resource = hit->Resource();
  out.query = hit->Query();
  out.category = hit->Category();
  out.agent = hit->Agent();
  out.method = hit->Method();
  out.protocol = hit->Protocol();
  out.status = hit->Status();
  return out;
}

TEST(FieldFormats, ParseLineFixesUpUsersAndSites) {
  const struct {
    std::string_view line;
    std::string_view user, user_ip, site, site_ip, resource, query;
    int protocol;
  } cases[] = {
      // An absent user takes the dotted source address, else the unspecified text.
      {"-\t10.1.2.3\tsite.com\t/a\tftp", "10.1.2.3", "10.1.2.3", "site.com", "", "/a", "", 3},
      {"-\t200.100.0.9\ts\t/a\tftp", "200.100.0.9", "200.100.0.9", "s", "", "/a", "", 3},
      {"-\t-\t-\t/a\tftp", "<Unspecified>", "", "<Unspecified>", "", "/a", "", 3},
      {"\t\t\t\tftp", "<Unspecified>", "", "<Unspecified>", "", "", "", 3},
      // A dotted user or site gives the address.
      {"10.0.0.5\t-\t192.168.1.1\t/\tdns", "10.0.0.5", "10.0.0.5", "192.168.1.1", "192.168.1.1",
       "/", "", 7},
      // Web hits take the site from a full URL even beside a site column.
      {"fred\t-\tother.com\thttp://www.x.com/a/b?q=1\thttp", "fred", "", "www.x.com", "", "/a/b",
       "q=1", 0},
      {"fred\t-\tsite.com\t/a\thttps", "fred", "", "site.com", "", "/a", "", 6},
      {"fred\t-\t-\t/a\tgopher", "fred", "", "<Unspecified>", "", "/a", "", 8},
  };
  // One format parses all the rows. The row of four empty columns before "ftp" works only because
  // empty fields are kept: "ftp" stays field 4, and the empty user and site count as absent just
  // as "-" does.
  auto format = MakeRef<TColumnFormat>();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    const ParsedHit hit = Parse(*format, c.line);
    ASSERT_TRUE(hit.parsed);
    EXPECT_EQ(hit.user, c.user);
    EXPECT_EQ(hit.user_ip, c.user_ip);
    EXPECT_EQ(hit.site, c.site);
    EXPECT_EQ(hit.site_ip, c.site_ip);
    EXPECT_EQ(hit.resource, c.resource);
    EXPECT_EQ(hit.query, c.query);
    EXPECT_EQ(hit.protocol, c.protocol);
    // The column format does not override a method getter, so each row ends with the unspecified
    // text.
    EXPECT_EQ(hit.method, "<Unspecified>");
  }
}

TEST(FieldFormats, ParseLineFillsTheRestOfTheHit) {
  auto format = MakeRef<TColumnFormat>();
  auto hit = MakeRef<THit>();
  hit->Clear();
  // Nine columns fill fields 0 to 8, so the getters for category, agent, status code and size all
  // have something to read.
  ASSERT_TRUE(format->ParseLine("fred\t-\ts\t/r\tftp\tNews\tMozilla\t404\t1234", *hit));
  EXPECT_EQ(hit->Category(), "News");
  EXPECT_EQ(hit->Agent(), "Mozilla");
  EXPECT_EQ(hit->StatusCode(), 404);
  EXPECT_EQ(hit->Status(), kStatusFailed);
  EXPECT_EQ(hit->BytesIn(), 1234u);
  // The whole days of the date and the time's fraction.
  EXPECT_DOUBLE_EQ(hit->DateTime(), 45000.5);

  // Absent texts are cleared, not kept from the hit.
  ASSERT_TRUE(format->ParseLine("fred\t-\ts\t/r\tftp\t-\t-", *hit));
  // The hit still held "News" and "Mozilla" from the line before, so ParseLine has to write the
  // empty texts over them.
  EXPECT_EQ(hit->Category(), "");
  EXPECT_EQ(hit->Agent(), "");

  // Texts are cut to 255 bytes, never inside a character.
  std::string user;
  // Builds 400 bytes from 200 characters of two bytes each. Byte 255 would be the first half of
  // the 128th character, so the cut falls after 127 characters, at 254 bytes.
  for (int i = 0; i < 200; ++i) user += "\xC3\xA9";
  ASSERT_TRUE(format->ParseLine(user + "\t-\ts\t/r\tftp", *hit));
  EXPECT_EQ(hit->Source().size(), 254u);

  // Lines that are not valid or of an unwanted protocol give no hit.
  EXPECT_FALSE(format->ParseLine("skip\t-\ts\t/r\tftp", *hit));
  EXPECT_FALSE(format->ParseLine("fred\t-\ts\t/r\ttelnet", *hit));
}

TEST(FieldFormats, FieldsOfAnEarlierLineReadEmpty) {
  auto format = MakeRef<TColumnFormat>();
  auto hit = MakeRef<THit>();
  // With empty fields dropped, "x", "", "y" becomes two fields and "y" moves to field 1. The
  // results of ParseLine are ignored because only the fields matter here.
  format->SetKeepEmpty(false);
  format->ParseLine("a\tb\tc\td\te", *hit);
  EXPECT_EQ(format->FieldCount(), 5);
  EXPECT_EQ(format->Field(4), "e");
  format->ParseLine("x\t\ty", *hit);
  EXPECT_EQ(format->FieldCount(), 2);
  EXPECT_EQ(format->Field(1), "y");
  EXPECT_EQ(format->Field(2), "");
  EXPECT_EQ(format->Field(4), "");
  // A negative index stands for an unmapped column and answers the empty-value marker, while an
  // index past the line's fields answers an empty text.
  EXPECT_EQ(format->Field(-1), "-");
  EXPECT_EQ(format->Field(101), "");

  format->SetKeepEmpty(true);
  format->ParseLine("x\t\ty", *hit);
  EXPECT_EQ(format->FieldCount(), 3);
  EXPECT_EQ(format->Field(2), "y");

  // A fixed field written beyond the count is the line's; those between
  // read empty.
  format->SetField(6, "fixed");
  EXPECT_EQ(format->Field(6), "fixed");
  EXPECT_EQ(format->Field(4), "");
  format->ParseLine("x", *hit);
  EXPECT_EQ(format->Field(6), "");

  std::string line;
  // Makes 150 fields, more than the format can hold: the surplus is dropped and the count stops at
  // kMaxFields.
  for (int i = 0; i < 150; ++i) line += "f" + std::to_string(i) + "\t";
  format->ParseLine(line, *hit);
  EXPECT_EQ(format->FieldCount(), TFieldFormat::kMaxFields);
  EXPECT_EQ(format->Field(100), "f100");
}

// Three columns, the middle one free text that may hold blanks; every line
// dated.
class TFreeTextFormat : public TFieldFormat {
  ADV_CLASS(TFreeTextFormat, TFieldFormat)
  TDateTime GetDate() override { return 45000; }
  // Replaces the plain split with one for three columns in which column 1 takes the surplus
  // pieces. The joined text needs storage of its own, for which the format's JoinBuffer is passed,
  // and the resulting count has to be handed to SetFieldCount.
  void Split(std::string_view line) override {
    SetFieldCount(SplitFieldsJoinSurplus(line, ' ', GetFields(), 3, 1, false, JoinBuffer()));
  }
};

TEST(FieldFormats, ASplitJoinsSurplusIntoTheFormatsBuffer) {
  auto format = MakeRef<TFreeTextFormat>();
  auto hit = MakeRef<THit>();
  // Four pieces for three columns: "a" and "d" keep the outer ones, and "b" and "c" are joined by
  // a single blank although the line has two between them.
  const std::string line = "a b  c d";
  format->ParseLine(line, *hit);
  EXPECT_EQ(format->FieldCount(), 3);
  EXPECT_EQ(format->Field(1), "b c");
  EXPECT_EQ(format->Field(2), "d");
  EXPECT_EQ(line, "a b  c d");
  // With one piece too few it is the free-text column that stays empty, so "y" is still read as
  // the last column.
  format->ParseLine("x y", *hit);
  EXPECT_EQ(format->Field(1), "");
  EXPECT_EQ(format->Field(2), "y");
}

TEST(FieldFormats, StatusFromCode) {
  auto format = MakeRef<TColumnFormat>();
  // Failure starts at 400, with 399 still successful, and low codes such as 1 and 50 fail too.
  // Zero is successful, and texts without a number are treated like zero.
  const std::pair<std::string_view, int> cases[] = {
      {"404", kStatusFailed},     {"304", kStatusSuccessful}, {"0", kStatusSuccessful},
      {"50", kStatusFailed},      {"abc", kStatusSuccessful}, {"400", kStatusFailed},
      {"399", kStatusSuccessful}, {"1", kStatusFailed},       {"", kStatusSuccessful},
  };
  for (const auto& [code, status] : cases) EXPECT_EQ(format->StatusFromCode(code), status) << code;
}

TEST(FieldFormats, ValueOfFieldFindsANamedField) {
  auto format = MakeRef<TColumnFormat>();
  auto hit = MakeRef<THit>();
  format->SetSeparator(" ");
  format->SetNameValueSeparator("=");
  // Gives the fields src, DST, flag, dst and note at 0 to 4. Names match in any case, so a search
  // for "dst" from 0 finds field 1, and one from 2 finds field 3 with the value 9. Only the first
  // "=" parts name from value, which leaves "a=b" for note.
  format->ParseLine("src=1.2.3.4 DST=5.6.7.8 flag dst=9 note=a=b", *hit);
  const struct {
    std::string_view name;
    int first;
    bool found;
    std::string_view value;
  } cases[] = {
      {"dst", 0, true, "5.6.7.8"}, {"dst", 2, true, "9"},   {"flag", 0, true, ""},
      {"note", 0, true, "a=b"},    {"none", 0, false, ""},  {"src", 1, false, ""},
      {"src", -1, false, ""},      {"src", 100, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.first));
    // Starts with a text of its own so that a failed search is seen to empty the value instead of
    // leaving it.
    std::string_view value = "old";
    EXPECT_EQ(format->ValueOfField(c.name, c.first, value), c.found);
    EXPECT_EQ(value, c.value);
  }
  // Only the current line's fields are searched.
  format->ParseLine("a=1", *hit);
  std::string_view value;
  // "note" was field 4 of the line before; the current line has one field, so the search must stop
  // at the count.
  EXPECT_FALSE(format->ValueOfField("note", 0, value));
}

TEST(FieldFormats, AssignCopiesSeparatorAndMarker) {
  auto source = MakeRef<TColumnFormat>();
  source->SetSeparator(",");
  source->SetEmptyValue("n/a");
  source->SetNameValueSeparator(":");
  // Differs from the target's own setting on purpose: Assign copies the separator and the
  // empty-value marker, but neither KeepEmpty nor the name-value separator.
  source->SetKeepEmpty(false);
  auto target = MakeRef<TColumnFormat>();
  target->Assign(source.get());
  EXPECT_EQ(target->Separator(), ",");
  EXPECT_EQ(target->EmptyValue(), "n/a");
  EXPECT_EQ(target->NameValueSeparator(), "");
  EXPECT_TRUE(target->KeepEmpty());
  EXPECT_TRUE(target->IsPresent("x"));
  // The marker is compared without regard to case, so "N/A" is absent under the marker "n/a".
  EXPECT_FALSE(target->IsPresent("N/A"));
  EXPECT_FALSE(target->IsPresent(""));
}

}  // namespace
