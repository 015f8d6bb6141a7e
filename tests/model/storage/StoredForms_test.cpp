// Goldens of a storage's files: the XML header and the tagged parts, each
// part one framed zlib block (a 32-bit length, then the stream). Each
// expected form is written out by hand; the storage built with known values
// must write exactly it, and reading it must give those values back. zlib
// itself frames and inflates the parts here, not the storage's adapter.

#include <cstring>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/inputs/Periods.h"
#include "model/loaders/Loaders.h"
#include "model/selection/HitFilters.h"
#include "model/selection/PeriodFilters.h"
#include "model/storage/MultiReferences.h"
#include "model/storage/Storages.h"
#include "tests/model/StoredFormsTesting.h"
#include "tests/model/storage/StorageTesting.h"

using namespace stored_forms;

namespace {

const std::string kHeader = Lines({
    R"(<object name="Storage" classname="TStorage">)",
    R"(  <integer name="Version">16</integer>)",
    R"(  <string name="Product"><![CDATA[Tallador &amp; Co &lt;4.3&gt;]]></string>)",
    R"(  <string name="Loader"><![CDATA[TLoader]]></string>)",
    R"(</object>)",
});

// A dictionary's value array: its (empty) own fields, the count, the values.
std::string Values(std::string_view class_name, const std::string& values, int32_t count) {
  return Object(class_name, "") + Integer(count) + "\x08" + values + "\x09";
}
std::string Dictionary(std::initializer_list<const char*> texts) {
  std::string values;
  for (const char* text : texts) values += String(text);
  return Object("TReference",
                Values("TStringReferences", values, static_cast<int32_t>(texts.size())));
}

// The plain bytes of every part of the storage below, by name.
std::map<std::string, std::string> GoldenParts() {
  const std::string no_addresses = Object(
      "TIPReference", Values("TStringReferences", "", 0) + Values("TCardinalReferences", "", 0));
  const std::string empty_filters = Object(
      "THitFilters",
      Object("TDatesFilter",
             Boolean(true) + Object("TAdvSet", Integer(0) + Binary("")) + Enumerated(0)) +
          Object("TRelativeFilter", Boolean(true) + Integer(0) + Enumerated(0) + Boolean(false)) +
          Object("TAbsoluteFilter", Boolean(true) + Integer(0) + Integer(0)) +
          Object("TTimesFilter", Boolean(true) + Object("TAdvLargeSet", Integer(0) + Binary(""))) +
          Object("TCriteria", Boolean(false) + Collection("TAdvList", {})) +
          Object("TDaysOfWeekFilter", Boolean(true) + Boolean(false) + Boolean(false) +
                                          Boolean(false) + Boolean(false) + Boolean(false) +
                                          Boolean(false) + Boolean(false)));
  return {
      {"_Periods",
       Collection("TPeriods",
                  {Object("TPeriod", Integer(45000) + Integer64(1234) + Integer(2)),
                   Object("TPeriod", Integer(45001) + Integer64(5000000000) + Integer(0))})},
      {"_Inputs", Collection("TStorageInputs", {})},
      {"_Loader", Object("TLoader", String("+01:00"))},
      {"_Sources", Dictionary({"alice", "bob"})},
      {"_Destinations", Dictionary({})},
      {"_Agents", Dictionary({})},
      {"_Referers", Dictionary({})},
      {"_Extensions", Dictionary({})},
      {"_Keywords", Dictionary({})},
      {"_HTTPMethods", Dictionary({})},
      {"_Profiles", Dictionary({})},
      // An update ends by saving the window and rounding the total up to a
      // whole window.
      {"_Resources",
       Object("TMultiReference", String("_Resources") + Integer(500000) + Integer(500000))},
      {"_Resources0", Dictionary({"/index.html"})},
      {"_Queries",
       Object("TMultiReference", String("_Queries") + Integer(500000) + Integer(500000))},
      {"_Queries0", Dictionary({})},
      {"_SourceIP",
       Object("TIPReference", Values("TStringReferences", "", 0) +
                                  Values("TCardinalReferences", Integer(0x0A000001), 1))},
      {"_DestinationIP", no_addresses},
      {"_Filters", empty_filters},
  };
}

// One zlib block: its length, then the stream.
std::string Framed(const std::string& plain) {
  std::string stream(compressBound(plain.size()), '\0');
  uLongf length = stream.size();
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(stream.data()), &length,
                     reinterpret_cast<const Bytef*>(plain.data()), plain.size()),
            Z_OK);
  stream.resize(length);
  return LittleEndian(length, 4) + stream;
}

// The plain bytes of a part that holds one block.
std::string Unframed(const std::string& framed) {
  if (framed.size() < 4) return "(" + std::to_string(framed.size()) + " bytes)";
  uint32_t length = 0;
  std::memcpy(&length, framed.data(), 4);
  if (length != framed.size() - 4) return "(not one block)";
  std::string plain(1 << 16, '\0');
  uLongf plain_length = plain.size();
  if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &plain_length,
                 reinterpret_cast<const Bytef*>(framed.data() + 4), length) != Z_OK) {
    return "(not a zlib stream)";
  }
  plain.resize(plain_length);
  return plain;
}

class StoredStorageFiles : public storage_testing::StorageFixture {
 protected:
  StoredStorageFiles() {
    RegisterFoundationClasses();
    RegisterModelClasses();
  }
};

}  // namespace

// Every file a saved storage holds, by name: the header as it stands (the
// one part in XML and not compressed, so that a storage of another version
// is recognised before anything else is read), each other part as one block
// of its tagged form.
TEST_F(StoredStorageFiles, HeaderAndParts) {
  storage_->SetProduct("Tallador & Co <4.3>");
  storage_->Loader()->SetTimezone("+01:00");
  storage_->Periods()->AddSize(45001, 5000000000);
  storage_->Periods()->AddSize(45000, 1234);
  storage_->Periods()->Force(45000)->SetIssues(2);
  storage_->BeginUpdate();
  storage_->Sources()->Intern("alice");
  storage_->Sources()->Intern("bob");
  storage_->SourceIP()->InternAddress(0x0A000001);
  storage_->Resources()->Intern("/index.html");
  storage_->EndUpdate();
  storage_->Save();

  const std::map<std::string, std::string> golden = GoldenParts();
  std::set<std::string> names;
  TAfsIterator* walk = storage_->Volume()->OpenIterator();
  for (walk->First(); walk->More(); walk->Next()) names.insert(walk->Current()->Name());
  storage_->Volume()->CloseIterator(walk);
  std::set<std::string> expected_names = {""};
  for (const auto& [name, plain] : golden) expected_names.insert(name);
  EXPECT_EQ(names, expected_names);
  EXPECT_EQ(ReadFile(""), kHeader);
  for (const auto& [name, plain] : golden) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Unframed(ReadFile(name)), plain);
  }

  // The same files, written here, read into the emptied storage.
  for (const auto& [name, plain] : golden) WriteFile(name, Framed(plain));
  WriteFile("", kHeader);
  storage_->Clear();
  storage_->SetProduct("");
  storage_->Loader()->SetTimezone("");
  storage_->Load();
  TStorage* loaded = storage_.get();
  EXPECT_EQ(loaded->Product(), "Tallador & Co <4.3>");
  EXPECT_EQ(loaded->Loader()->Timezone(), "+01:00");
  ASSERT_EQ(loaded->Periods()->Count(), 2);
  EXPECT_EQ(loaded->Periods()->GetPeriod(0)->Date(), 45000);
  EXPECT_EQ(loaded->Periods()->GetPeriod(0)->Size(), 1234);
  EXPECT_EQ(loaded->Periods()->GetPeriod(0)->Issues(), 2);
  EXPECT_EQ(loaded->Periods()->GetPeriod(1)->Date(), 45001);
  EXPECT_EQ(loaded->Periods()->GetPeriod(1)->Size(), 5000000000);
  EXPECT_EQ(loaded->Periods()->GetPeriod(1)->Issues(), 0);
  EXPECT_EQ(loaded->Sources()->Count(), 2);
  EXPECT_EQ(loaded->Sources()->Text(1), "bob");
  std::string text;
  loaded->SourceIP()->GetText(0, text);
  EXPECT_EQ(text, "10.0.0.1");
  EXPECT_EQ(loaded->Resources()->Total(), 500000);
  EXPECT_EQ(loaded->Resources()->WindowSize(), 500000);
  loaded->Resources()->GetText(0, text);
  EXPECT_EQ(text, "/index.html");
  EXPECT_EQ(loaded->Queries()->Total(), 500000);
  EXPECT_TRUE(loaded->Filters()->Dates().Enabled());
}
