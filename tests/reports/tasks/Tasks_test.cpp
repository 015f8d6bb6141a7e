/*
 * Checks that filtered tasks stored in an older layout load into the current class, that the
 * current layout survives a round trip, and that task errors name their class. The older layout
 * comes from a stand-alone class that writes the old fields; its bytes are renamed to the real
 * class and loaded through the reader that matches the writer. Results are compared mostly as XML
 * text, which covers every stored value at once. The fixture registers the classes before any
 * stream is read.
 */
#include "reports/tasks/Tasks.h"

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "model/selection/Criteria.h"
#include "model/selection/HitFilters.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/StringSets.h"
#include "model/selection/ValueFilters.h"
#include "model/storage/StorageNames.h"
#include "reports/tasks/InputTasks.h"
#include "tests/reports/ReportTesting.h"

namespace {

// A filtered task as versions before "Version" stored it: the storage names
// as a plain set, then the six filters as objects of their own.
class TOldFilteredTask : public TAdvPersistent {
  ADV_CLASS(TOldFilteredTask, TAdvPersistent)

  std::string GetClassName() const override { return "TFilteredTask"; }
  // The order of the calls is the stored layout: Enabled, Storages, then the six filters, with no
  // "Version" among them. Enabled is stored as false so that the load can be told from a task left
  // at its cleared state, which is enabled.
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    bool enabled = false;
    filer.Field("Enabled").DefineBoolean(enabled);
    auto storages = MakeRef<TStringSet>();
    storages->Add("Web");
    storages->Add("Mail");
    filer.Field("Storages").DefineObject(storages);
    DefineFilter<TDatesFilter>(filer, "Dates");
    DefineFilter<TRelativeFilter>(filer, "Relative");
    DefineFilter<TAbsoluteFilter>(filer, "Absolute");
    DefineFilter<TTimesFilter>(filer, "Times");
    DefineFilter<TCriteria>(filer, "Criteria");
    auto days = MakeRef<TDaysOfWeekFilter>();
    days->SetDay(1, true);  // Mondays only
    filer.Field("DaysOfWeek").DefineObject(days);
  }

 private:
  template <class Filter>
  static void DefineFilter(TAdvFiler& filer, const char* key) {
    // The filter is stored just as it is made; only DaysOfWeek carries a setting that the test
    // looks for.
    auto filter = MakeRef<Filter>();
    filer.Field(key).DefineObject(filter);
  }
};

// The keys of the root object's own values, in order.
std::string TopKeys(const std::string& xml) {
  // The two spaces must be followed directly by "<", so keys of nested objects, indented deeper,
  // do not match. A line such as <integer name="Version"> adds "Version " with its trailing space.
  static const std::regex top(R"re(\r\n  <\w+ name="(\w+)")re");
  std::string keys;
  for (std::sregex_iterator it(xml.begin(), xml.end(), top), end; it != end; ++it) {
    keys += (*it)[1].str() + " ";
  }
  return keys;
}

class TasksTest : public ::testing::Test {
 protected:
  TasksTest() { RegisterAllClasses(); }
};

TEST_F(TasksTest, AnOlderFilteredTaskLoadsAndSavesInTheCurrentForm) {
  struct Form {
    const char* what;
    TAdvClass writer;
    TAdvClass reader;
  };
  // A stream can only be read by the counterpart of its writer, so the two travel together; both
  // formats must give the same result.
  const Form forms[] = {
      {"xml", &TAdvXMLWriter::ClassInfo(), &TAdvXMLReader::ClassInfo()},
      {"tagged", &TAdvWriter::ClassInfo(), &TAdvReader::ClassInfo()},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.what);
    auto memory = MakeRef<TAdvStretchMemory>();
    MakeRef<TOldFilteredTask>()->SaveToStreamWith(memory.get(), form.writer);
    std::string bytes(reinterpret_cast<const char*>(memory->GetData()),
                      static_cast<std::size_t>(memory->GetSize()));
    // The XML writer names the root by its real class.
    bytes = std::regex_replace(bytes, std::regex("TOldFilteredTask"), "TFilteredTask");
    // The new class name is three characters shorter, so the edited bytes go into a fresh memory
    // stream rather than over the old one, which would keep a stale tail.
    memory = MakeRef<TAdvStretchMemory>();
    memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Loading starts at the current position, which has to go back to the first byte after the
    // write.
    memory->SetPosition(0);
    auto filtered = MakeRef<TFilteredTask>();
    filtered->StorageNames().AddNew("stale", false);  // replaced by the stored names
    filtered->LoadFromStreamWith(memory.get(), form.reader);

    EXPECT_FALSE(filtered->Enabled());
    std::string names;
    filtered->StorageNames().GetRelativeNames("", names);
    EXPECT_EQ(names, "Web, Mail");
    // Day 2 is checked as well, since only day 1 was stored as set.
    EXPECT_TRUE(filtered->Filters().DaysOfWeek().Day(1));
    EXPECT_FALSE(filtered->Filters().DaysOfWeek().Day(2));
    // Saved again, the task has the current keys: "Version" occurs twice, ahead of StorageNames
    // and ahead of Filters, and the separate filter keys are gone from the root.
    EXPECT_EQ(TopKeys(XmlOf(*filtered)), "Enabled Version StorageNames Version Filters ");
  }
}

TEST_F(TasksTest, TheCurrentFormRoundTripsAndClearEmptiesIt) {
  auto task = MakeRef<TCheckTask>();
  // All three settings differ from what Clear leaves, so the checks at the end can tell that it
  // ran.
  task->SetEnabled(false);
  task->StorageNames().AddNew("Proxy", true);
  task->Filters().DaysOfWeek().SetDay(6, true);
  const std::string xml = XmlOf(*task);
  EXPECT_NE(xml.find("<integer name=\"Version\">2</integer>"), std::string::npos);

  auto loaded = MakeRef<TCheckTask>();
  ReadXml(xml, *loaded);
  // Equal text means that no stored value was lost or changed on the way through the reader.
  EXPECT_EQ(XmlOf(*loaded), xml);
  EXPECT_TRUE(loaded->HasStorages());

  auto copy = MakeRef<TCheckTask>();
  copy->Assign(loaded.get());
  EXPECT_EQ(XmlOf(*copy), xml);

  copy->Clear();
  // Clear does not just blank the fields: Enabled goes back to true.
  EXPECT_TRUE(copy->Enabled());
  EXPECT_FALSE(copy->HasStorages());
  EXPECT_FALSE(copy->Filters().DaysOfWeek().Day(6));
}

TEST_F(TasksTest, ATaskErrorNamesTheTask) {
  auto task = MakeRef<TAnalysisTask>();
  try {
    task->Error("Run", "no storages");
    // Reached only if Error returns; it is expected to throw, with the class name and the given
    // method in front of the text.
    FAIL();
  } catch (const ETask& e) {
    EXPECT_EQ(e.Message(), "(TAnalysisTask.Run): no storages");
  }
}

}  // namespace
