// Version-3 data files made by the test writer, read into hits, sources and
// requests; damaged files give the "corrupted" message and nothing worse.

#include "upgrades/Organisations.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/support/AdvFormats.h"
#include "model/ModelClasses.h"
#include "platform/Files.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/upgrades/UpgradeTesting.h"
#include "tests/upgrades/UpgradeWriters.h"

namespace {

using Tallador3Upgrades::TCategoryRequest;
using Tallador3Upgrades::TDatePeriodRequest;
using Tallador3Upgrades::TDrilldown;
using Tallador3Upgrades::TFileSource;
using Tallador3Upgrades::THashTable;
using Tallador3Upgrades::THits;
using Tallador3Upgrades::TInputs;
using Tallador3Upgrades::TOrganisation;
using Tallador3Upgrades::TPeriodRequest;
using Tallador3Upgrades::TProtocol;
using Tallador3Upgrades::TRequests;
using Tallador3Upgrades::TSource;
using Tallador3Upgrades::TStatusRequest;
using Tallador3Upgrades::TSummaries;
using Tallador3Upgrades::TSummary;
using Tallador3Upgrades::TTimePeriodRequest;
using upgrade_writers::TDataFile;
using upgrade_writers::THitRecord;
using upgrade_writers::TTagged;

// Ends at the opening bracket, because the particular cause follows it. The tests therefore
// compare this text only as a prefix and search for the cause separately.
constexpr const char* kCorrupted =
    "Tallador is unable to load this data as it is an unknown version or has become corrupted. [";

// Old loader settings with every type the skipper takes, nested twice.
std::string NestedSettings() {
  // The three End calls close the unnamed Begin, TInner and TLoaderSettings in that order. The
  // Integer after them lies outside the object, so a skipper that stops at the first closed object
  // leaves it unread and misplaces the next source. The 64-bit value is 2^40, which no 32-bit read
  // can hold.
  TTagged t;
  t.Integer(3).String("W3C").Object("TLoaderSettings").Boolean(true).Integer16(-2).Integer8(7);
  t.ShortString("short").Real(1.25).Enumerated(2).Integer64(1LL << 40);
  t.Object("TInner").Begin().String("deeper").End().End().End();
  t.Integer(9);
  return t.Bytes();
}

// Each request stands in its own Begin and End pair. Their order is a contract with
// ReadsHitsSourcesAndRequests, which picks them by index and casts without a check: 0 status, 1
// period, 2 date period, 3 time period, 4 to 6 the categories.
std::string EveryRequest() {
  TTagged t;
  t.Begin().Object("TStatusRequest").Boolean(true).End().End();
  t.Begin().Object("TPeriodRequest").Real(44000).Boolean(true).Real(44100).Boolean(false);
  t.Integer(7).Real(0.25).Boolean(true).Real(0.75).Boolean(false).Boolean(false).Boolean(true);
  // Days 0, 2, 4 and 6 are set and the odd ones clear, so neighbouring flags differ.
  for (int day = 0; day < 7; ++day) t.Boolean(day % 2 == 0);
  t.End().End();
  t.Begin().Object("TDatePeriodRequest").Real(44000).Boolean(false).Real(44100).Boolean(true);
  t.Integer(30).Boolean(false);
  for (int day = 0; day < 7; ++day) t.Boolean(true);
  t.End().End();
  // One run takes 16 bytes here, two little-endian 64-bit bounds. Only the low byte of each is
  // set, which gives 60 and 120; the reading test then asks for 90, between them.
  std::string range(16, '\0');
  range[0] = 60;
  range[8] = 120;
  t.Begin().Object("TTimePeriodRequest").Object("TAdvLargeSet").Integer(1).Binary(range).End();
  t.End().End();
  // The number is the field value stored behind the include and exclude lists, so the profile
  // request, last of all at index 6, must come back with field 3.
  for (const auto& [name, field] :
       {std::pair{"TProtocolRequest", 7}, {"TDepartmentRequest", 1}, {"TProfileRequest", 3}}) {
    t.Begin().Object(name).Strings({"Web", "Mail"}).Strings({}).Enumerated(field).End().End();
  }
  return t.Bytes();
}

// Nearly every value derives from the hit's index, so a test can work out what record i must hold
// without keeping the input. Hit 8, for example, has user3, site1.example, size 1008 and resource
// /page/8.
TDataFile SampleFile(int hits) {
  TDataFile file;
  for (int i = 0; i < hits; ++i) {
    THitRecord r;
    r.protocol = static_cast<uint8_t>(i % 11);
    // No record may have an empty user: the reading test takes an empty one as page filler and
    // skips it.
    r.user = "user" + std::to_string(i % 5);
    r.user_address = 0x0A000000u + i;
    r.site = "site" + std::to_string(i % 7) + ".example";
    // Dates count in days, so 1/1440 puts the hits one minute apart.
    r.initiated = 45000.0 + i / 1440.0;
    r.size = 1000 + i;
    r.resource = "/page/" + std::to_string(i);
    r.failed = i % 3 == 0;
    // Only hit 1 points into the contents, at offset 0; the others carry -1. A single hit that
    // differs shows that the offset is read per record.
    r.content_offset = i == 1 ? 0 : -1;
    r.profile = "News";
    r.file_type = "html";
    file.hits.push_back(r);
  }
  // The source with the nested settings comes first on purpose: the second one can only be read
  // rightly if the skipper has consumed those settings to their exact end.
  file.sources.push_back(
      {"TFileSource", "/var/log/proxy/access.log", 200, 65536, 4096, NestedSettings()});
  file.sources.push_back({"TSource", "second.log", 0, 10, 10, ""});
  file.requests = EveryRequest();
  file.contents = "captured page";
  file.summary_names = {"alice", "bob"};
  return file;
}

class OrganisationsTest : public ::testing::Test {
 protected:
  // GoogleTest runs this before each test, so the three registrations are repeated within one
  // process and must bear that.
  void SetUp() override {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterUpgradesClasses();
  }

  // Calls that keep the default name share one path, so a later file of the same test takes the
  // place of the earlier one.
  std::string Write(const std::string& bytes, const std::string& name = "analysis.data") {
    const std::string path = folder_.File(name);
    TTempFolder::Write(path, bytes);
    return path;
  }
  // The closing slash is needed because names are appended directly, as in the temporary file
  // test's path plus process id plus ".Hits".
  std::string TempFolderPath() const { return folder_.File("Temp") + "/"; }
  TRef<TOrganisation> MakeOrganisation() {
    // Does nothing when the folder exists already, so a test may make several organisations in
    // turn.
    std::filesystem::create_directories(folder_.File("Temp"));
    return TOrganisation::Create(TempFolderPath());
  }
  // The reason of the failure of loading `bytes`; empty when it loads.
  std::string LoadFailure(const std::string& bytes) {
    // Both objects live only for this call. A caller must hold no TInputs and no organisation of
    // its own meanwhile, since a second TInputs throws and the temporary files are made
    // exclusively. Their release on return is what lets the next call start afresh.
    TRef<TOrganisation> organisation = MakeOrganisation();
    // Not passed to the loader, yet it must be alive: the sources and requests that are read turn
    // up in the current TInputs.
    auto inputs = MakeRef<TInputs>();
    try {
      organisation->LoadFromFile(Write(bytes));
    } catch (const ETallador3& e) {
      // Only ETallador3 becomes a text. An exception of an unrelated type leaves the function and
      // fails the test, which is how the damage tests notice a wrong kind of error.
      return e.Reason();
    }
    return {};
  }

  TTempFolder folder_;
};

TEST_F(OrganisationsTest, ReadsHitsSourcesAndRequests) {
  auto inputs = MakeRef<TInputs>();
  TRef<TOrganisation> organisation = MakeOrganisation();
  organisation->LoadFromFile(Write(upgrade_writers::DataFileBytes(SampleFile(200))));

  THits& hits = organisation->Hits();
  EXPECT_EQ(hits.Capacity(), 200u);
  EXPECT_EQ(hits.PageCount(), 2);
  // The first counter takes every record of the pages, the second only real hits. The second also
  // serves as the index of the next expected hit, so the checks below prove the order as well as
  // the values.
  int walked = 0, with_user = 0;
  std::string seen;
  for (hits.First(); hits.More(); hits.Next()) {
    const TProtocol& hit = hits.Current();
    ++walked;
    if (hit.user.empty()) continue;  // filler of the last page
    EXPECT_EQ(hit.resource, "/page/" + std::to_string(with_user));
    EXPECT_EQ(hit.size, 1000u + with_user);
    EXPECT_EQ(hit.failed, with_user % 3 == 0);
    if (with_user == 1) seen = hit.user + " " + hit.site + " " + std::to_string(hit.content_offset);
    ++with_user;
  }
  // Two pages of 192 records make 384. The 200 hits fill the first page and 8 places of the
  // second, which leaves 184 fillers.
  EXPECT_EQ(walked, 384);
  EXPECT_EQ(with_user, 200);
  EXPECT_EQ(seen, "user1 site1.example 0");

  ASSERT_EQ(inputs->Sources().Count(), 2);
  const TSource& log = *inputs->Sources().GetSource(0);
  EXPECT_TRUE(IsA<TFileSource>(&log));
  EXPECT_EQ(log.Name(), "/var/log/proxy/access.log");
  EXPECT_EQ(log.extracted, 200u);
  EXPECT_EQ(log.progress_count, 65536);
  EXPECT_EQ(log.progress_position, 4096);
  EXPECT_EQ(inputs->Sources().GetSource(1)->Name(), "second.log") << "read after the settings";
  EXPECT_EQ(inputs->Sources().size, 4096);
  EXPECT_EQ(inputs->range_finish, 45000.0);

  const TRequests& requests = inputs->Requests();
  ASSERT_EQ(requests.Count(), 7);
  // These casts are unchecked and rely on the order in EveryRequest; a request inserted there
  // shifts each index after it.
  EXPECT_TRUE(static_cast<TStatusRequest*>(requests.GetObject(0))->failed);
  EXPECT_EQ(static_cast<TPeriodRequest*>(requests.GetObject(1))->last_days, 7);
  EXPECT_EQ(static_cast<TDatePeriodRequest*>(requests.GetObject(2))->last_days, 30);
  EXPECT_TRUE(static_cast<TTimePeriodRequest*>(requests.GetObject(3))->Times().Contains(90));
  EXPECT_EQ(static_cast<TCategoryRequest*>(requests.GetObject(6))->field, 3);
  EXPECT_EQ(static_cast<TCategoryRequest*>(requests.GetObject(4))->Includes().GetAsText(),
            "Web, Mail");

  TSummaries& users = organisation->Collection(2);
  EXPECT_EQ(users.Count(), 2);
  auto key = MakeRef<TSummary>();
  // Stored as "bob" and looked up as "BOB", so the lookup has to ignore case.
  key->SetName("BOB");
  const auto* bob = AdvCast<TDrilldown>(users.Find(*key));
  ASSERT_NE(bob, nullptr);
  ASSERT_EQ(bob->Range().Runs().size(), 1u);
  EXPECT_EQ(bob->Range().Runs()[0].last, 3u);
  EXPECT_EQ(organisation->Active().size(), 11u);
  EXPECT_EQ(organisation->FirstKind(), 0) << "set back after loading";

  // 13 is the length of "captured page", the whole of the stored contents.
  std::string contents(13, '\0');
  organisation->Contents().Read(contents.data(), 13);
  EXPECT_EQ(contents, "captured page");
}

TEST_F(OrganisationsTest, AFileWithoutPagesWalksNothing) {
  auto inputs = MakeRef<TInputs>();
  TRef<TOrganisation> organisation = MakeOrganisation();
  organisation->LoadFromFile(Write(upgrade_writers::DataFileBytes(SampleFile(0))));
  EXPECT_EQ(organisation->Hits().PageCount(), 0);
  // With no page to stand on, First must still leave the walk in a state where More answers false.
  organisation->Hits().First();
  EXPECT_FALSE(organisation->Hits().More());
}

// The file's version word is 11, written as 0B 00 00 00. A readable word with another number gets
// the "not supported" message, while a file that ends at or within the word counts as corrupted.
TEST_F(OrganisationsTest, TellsAnUnsupportedVersionFromACorruptedFile) {
  TDataFile twelve = SampleFile(3);
  twelve.version = 12;
  TDataFile set_in_settings = SampleFile(3);
  // Type byte 15 marks a set, which the skipper has no rule for. It cannot know how many bytes to
  // pass over, so it has to refuse.
  set_in_settings.sources[0].settings = TTagged().Byte(15).Raw("xx").Bytes();
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"version 12", upgrade_writers::DataFileBytes(twelve),
       "Tallador is unable to load this data as it is a version that is not supported."},
      {"only the version word", std::string("\x0B\0\0\0", 4), kCorrupted},
      {"shorter than the version word", std::string("\x0B\0", 2), kCorrupted},
      {"a set among the loader settings", upgrade_writers::DataFileBytes(set_in_settings),
       kCorrupted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reason = LoadFailure(c.bytes);
    // Compares only as much of the message as the case gives. A shorter message is no problem,
    // since substr from 0 stops at its end and the comparison then fails.
    EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << reason;
  }
  EXPECT_NE(LoadFailure(upgrade_writers::DataFileBytes(set_in_settings))
                .find("Unsupported data type in historical loader settings"),
            std::string::npos);
}

TEST_F(OrganisationsTest, EveryCutAndFlipEndsInAMessage) {
  const std::string whole = upgrade_writers::DataFileBytes(SampleFile(250));
  // The step grows with the file, so there are at most 150 cuts whatever its size. The first cut
  // is the empty file, and the whole file is never tried, as that one loads.
  for (std::size_t cut = 0; cut < whole.size(); cut += 1 + whole.size() / 150) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    EXPECT_FALSE(LoadFailure(whole.substr(0, cut)).empty());
  }
  // Starts behind the four-byte version word, so that the flips reach the data and not just the
  // version check.
  for (std::size_t at = 4; at < whole.size(); at += 1 + whole.size() / 150) {
    std::string flipped = whole;
    flipped[at] = static_cast<char>(flipped[at] ^ 0xA5);
    LoadFailure(flipped);  // a message or a load; never a crash or a hang
  }
}

// Builds the file by hand from its parts, so that the page table and the hits length can
// contradict the hits really stored.
TEST_F(OrganisationsTest, LengthsAndPagesOutsideTheFileAreRefused) {
  TDataFile file = SampleFile(200);
  std::vector<int32_t> pages;
  // Fills `pages` as it writes, so it has to run before anything uses the page table. 200 hits
  // give two pages, which the swapped case needs.
  const std::string hits = upgrade_writers::HitsStream(file.hits, pages);
  const auto assemble = [&](const std::vector<int32_t>& stored_pages, int32_t hits_length) {
    std::string out("\x0B\0\0\0", 4);
    out += upgrade_writers::BlockStream(upgrade_writers::ObjectStream(file, stored_pages, 200), 0,
                                        32768);
    out.append(reinterpret_cast<const char*>(&hits_length), 4);
    out += hits;
    out += std::string(4, '\0');
    return out;
  };
  const auto size = static_cast<int32_t>(hits.size());
  // The untouched parts must load first. Only then does a failure below come from the one value
  // that the case changes.
  ASSERT_EQ(LoadFailure(assemble(pages, size)), "");
  struct Case {
    const char* name;
    std::string bytes;
    const char* part;
  } cases[] = {
      {"pages out of order", assemble({pages[1], pages[0]}, size), "outside the hits stream"},
      {"a page past the stream", assemble({0, size + 10}, size), "outside the hits stream"},
      {"hits length past the file", assemble(pages, size * 2), "runs past the file's end"},
      {"negative hits length", assemble(pages, -5), "runs past the file's end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reason = LoadFailure(c.bytes);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(reason.rfind(kCorrupted, 0), 0u) << reason;
    EXPECT_NE(reason.find(c.part), std::string::npos) << reason;
  }
}

TEST_F(OrganisationsTest, SettingsNestedTooDeepAndRangesOfAnotherLengthAreCorruption) {
  TDataFile deep = SampleFile(1);
  TTagged nested;
  // None of the 300 levels is closed. The depth limit of 256 must be met first, or the message
  // would be about the missing ends.
  for (int i = 0; i < 300; ++i) nested.Begin();
  deep.sources[0].settings = nested.Bytes();
  EXPECT_NE(LoadFailure(upgrade_writers::DataFileBytes(deep)).find("nested deeper than 256"),
            std::string::npos);
  // A range whose count says more runs than its binary holds: edited in the
  // object stream, where the writer put Count 1 before 8 bytes.
  TDataFile file = SampleFile(1);
  std::vector<int32_t> pages;
  const std::string hits = upgrade_writers::HitsStream(file.hits, pages);
  std::string objects = upgrade_writers::ObjectStream(file, pages, 1);
  // An object tag, the name's length 6, the name, then tag 8 for Begin, tag 2 for an integer and
  // the first bytes of its value 1.
  const std::string range_count = std::string("\x07\x06TRange\x08\x02\x01\0\0\0", 12);
  const std::size_t at = objects.find(range_count);
  // Must stop the test here, as the line below would otherwise write at a position that means
  // nothing.
  ASSERT_NE(at, std::string::npos);
  // Tag, length and name take bytes 0 to 7, and the Begin and integer tags 8 and 9, so byte 10 is
  // the low byte of the count. At 8 bytes a run, 64 runs would need 512 bytes.
  objects[at + 10] = 0x40;  // 64 runs
  std::string bytes("\x0B\0\0\0", 4);
  bytes += upgrade_writers::BlockStream(objects, 0, 32768);
  const auto hits_length = static_cast<int32_t>(hits.size());
  bytes.append(reinterpret_cast<const char*>(&hits_length), 4);
  bytes += hits + std::string(4, '\0');
  EXPECT_NE(LoadFailure(bytes).find("A range of 64 runs stores 8 bytes"), std::string::npos)
      << LoadFailure(bytes);
}

TEST_F(OrganisationsTest, StoredNilsLeaveTheOrganisationAndTheInputsWhole) {
  // The inputs, the hit list or a collection stored as nil: refused, and the
  // organisation can load again.
  const std::string whole = upgrade_writers::ObjectStream(SampleFile(0), {}, 0);
  // Each pattern is an object tag, the length of the class name and the name: 2 + 7 = 9 bytes
  // here, 7 for THits and 13 for TDrilldowns.
  const std::string inputs_object = std::string("\x07\x07TInputs", 9);
  const std::string hits_object = std::string("\x07\x05THits", 7);
  const std::string collection = std::string("\x07\x0BTDrilldowns", 13);
  const auto with_nil = [&](const std::string& object) {
    const std::size_t at = whole.find(object);
    EXPECT_NE(at, std::string::npos);
    // The object up to its End becomes Nil.
    int depth = 0;
    std::size_t end = at + object.size();
    // Starts on the byte behind the class name, where tag 8 raises the depth to 1, and stops just
    // after the tag 9 that brings it back to 0. The test comes last because the depth is still 0
    // before the first byte.
    do {
      const auto type = static_cast<uint8_t>(whole[end]);
      if (type == 8) ++depth;
      if (type == 9) --depth;
      ++end;
    } while (depth > 0);
    // The single byte 0A, Nil, takes the place of the removed object. The eight zero bytes at the
    // end are a hits length of 0 and the four zeros that close the other hand-made files.
    std::string bytes("\x0B\0\0\0", 4);
    bytes +=
        upgrade_writers::BlockStream(whole.substr(0, at) + "\x0A" + whole.substr(end), 0, 32768);
    return bytes + std::string(8, '\0');
  };
  // One pair of objects goes through all three refusals and the good load after them, so anything
  // a failed load leaves behind would show.
  auto inputs = MakeRef<TInputs>();
  TRef<TOrganisation> organisation = MakeOrganisation();
  for (const std::string& object : {inputs_object, hits_object, collection}) {
    SCOPED_TRACE(object.substr(2));
    EXPECT_THROW(organisation->LoadFromFile(Write(with_nil(object))), ETallador3);
    // A refused load must neither replace nor release the current inputs.
    EXPECT_EQ(TInputs::Current(), inputs.get());
  }
  organisation->LoadFromFile(Write(upgrade_writers::DataFileBytes(SampleFile(3))));
  EXPECT_EQ(inputs->Sources().Count(), 2);
}

TEST_F(OrganisationsTest, ADamagedLoadFactorKeepsTheTableSmall) {
  // NaN needs its own case: it compares false with everything, so a check for "too small or too
  // large" would let it through.
  for (const double load : {0.0, -1.0, std::nan(""), 5.0}) {
    SCOPED_TRACE(load);
    TDataFile file = SampleFile(1);
    file.load = load;
    // Made inside the loop so that both are gone before the next round, which could not create
    // them otherwise.
    auto inputs = MakeRef<TInputs>();
    TRef<TOrganisation> organisation = MakeOrganisation();
    organisation->LoadFromFile(Write(upgrade_writers::DataFileBytes(file)));
    EXPECT_EQ(organisation->Collection(2).LoadFactor(), THashTable::kDefaultLoad);
    EXPECT_EQ(organisation->Collection(2).Capacity(), THashTable::kFirstCapacity);
  }
}

// A tiny positive factor made the table rehash at every entry, through
// every prime up to its refusal; it is taken as the least factor.
TEST_F(OrganisationsTest, ATinyLoadFactorIsTakenAsTheLeastOne) {
  TDataFile file = SampleFile(1);
  file.load = 1e-9;
  // 200 further names, so that a table which grew at every entry would end far above its first
  // capacity.
  for (int i = 0; i < 200; ++i) file.summary_names.push_back("user" + std::to_string(i));
  auto inputs = MakeRef<TInputs>();
  TRef<TOrganisation> organisation = MakeOrganisation();
  organisation->LoadFromFile(Write(upgrade_writers::DataFileBytes(file)));
  EXPECT_EQ(organisation->Collection(2).Count(), 202);  // and alice, bob
  EXPECT_EQ(organisation->Collection(2).LoadFactor(), THashTable::kLeastLoad);
  EXPECT_EQ(organisation->Collection(2).Capacity(), THashTable::kFirstCapacity);
}

TEST_F(OrganisationsTest, HashTablesGrowAlongThePrimes) {
  auto table = MakeRef<TSummaries>();
  for (int i = 0; i < 900; ++i) {
    auto entry = MakeRef<TSummary>();
    entry->SetName("entry" + std::to_string(i));
    // The entry gives up its reference here and the table takes it over.
    table->Add(entry.release());
  }
  // The 900 entries force several enlargements, and the lookup below shows that entries are still
  // found after being moved.
  EXPECT_EQ(table->Capacity(), 2161);
  auto key = MakeRef<TSummary>();
  key->SetName("ENTRY517");
  EXPECT_NE(table->Find(*key), nullptr);
  // The hash of a text: weights 1, 27, 27^2 over (upper-cased code - 65).
  key->SetName("ab");
  // "a" counts 0 and "b" counts 1 with weight 27, giving 27. The key was hashed before under
  // another name, so a hash kept from then would fail here.
  EXPECT_EQ(key->HashCode(), 0u + 27u * 1u);
}

TEST_F(OrganisationsTest, TemporaryFilesAreThisRunsAndGoWithTheOrganisation) {
  // The names carry the process id in hexadecimal, which keeps the files of two running processes
  // apart.
  const std::string pid = Format("%x", {platform::ProcessId()});
  const std::string hits = TempFolderPath() + pid + ".Hits";
  {
    TRef<TOrganisation> organisation = MakeOrganisation();
    EXPECT_TRUE(std::filesystem::exists(hits));
    EXPECT_TRUE(std::filesystem::exists(TempFolderPath() + pid + ".Contents"));
    // Made exclusively: a second organisation of this run cannot take them.
    EXPECT_THROW(TOrganisation::Create(TempFolderPath()), EAdvanced);
    auto inputs = MakeRef<TInputs>();
    // A failed load comes last in the block, so the checks after it also prove that the files go
    // when nothing was loaded.
    EXPECT_THROW(organisation->LoadFromFile(Write("junk")), ETallador3);
  }
  EXPECT_FALSE(std::filesystem::exists(hits));
  EXPECT_EQ(std::filesystem::exists(TempFolderPath() + pid + ".Contents"), false);
}

TEST_F(OrganisationsTest, OneConversionAtATime) {
  auto first = MakeRef<TInputs>();
  EXPECT_EQ(TInputs::Current(), first.get());
  EXPECT_THROW(MakeRef<TInputs>(), ETallador3);
  first.reset();
  // Releasing the instance must clear the current pointer; otherwise no second conversion could
  // ever begin in this process.
  EXPECT_EQ(TInputs::Current(), nullptr);
  EXPECT_NO_THROW(MakeRef<TInputs>());
}

}  // namespace
