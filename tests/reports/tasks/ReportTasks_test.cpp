/*
 * Checks how report and publish tasks read stored XML that lacks some keys or holds one no longer
 * written, and how saved analyses are looked up by name. The XML tests write a task with XmlOf,
 * edit that text and read it into a new object with ReadXml, so whatever a missing key leaves
 * behind is the reading side's default. Class registration comes first in those tests.
 */
#include "reports/tasks/ReportTasks.h"

#include <gtest/gtest.h>

#include <string>

#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/PublishTasks.h"
#include "tests/reports/ReportTesting.h"

namespace {

// The XML without the lines of the root's own values named in `keys`.
std::string WithoutTopValues(std::string xml, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    // A line break and exactly two spaces of indentation mark a value of the root; values of
    // nested objects are indented deeper.
    const std::string tag = std::string("\r\n  <");
    const std::size_t name = xml.find(std::string("name=\"") + key + "\"");
    EXPECT_NE(name, std::string::npos) << key;
    const std::size_t begin = xml.rfind(tag, name);
    const std::size_t end = xml.find("\r\n", name);
    // The cut runs from the line break before the value up to the one after it, so the
    // neighbouring lines stay separated by a single break.
    xml.erase(begin, end - begin);
  }
  return xml;
}

TEST(ReportTasks, AnOlderTaskWithoutTheOptionalKeysReadsTheirDefaults) {
  RegisterAllClasses();
  auto task = MakeRef<TReportTask>();
  // TemplateName stays in the XML and shows that the rest was read; the five values after it are
  // set away from the defaults expected below.
  task->TemplateName = "Weekly";
  task->SessionReportType = 2;
  task->UsingParams = true;
  task->NewName = "Copy";
  task->SaveAction = 2;
  task->CanCommitTask = true;
  const std::string full = XmlOf(*task);
  const std::string old = WithoutTopValues(
      full, {"SessionReportType", "UsingParams", "NewName", "SaveAction", "CanCommitTask"});

  auto read = MakeRef<TReportTask>();
  ReadXml(old, *read);
  EXPECT_EQ(read->TemplateName, "Weekly");
  EXPECT_EQ(read->SessionReportType, 0);
  EXPECT_FALSE(read->UsingParams);
  EXPECT_EQ(read->NewName, "");
  EXPECT_EQ(read->SaveAction, 0);
  EXPECT_FALSE(read->CanCommitTask);
  // Written back with all of them.
  read->Assign(task.get());
  EXPECT_EQ(XmlOf(*read), full);
}

TEST(ReportTasks, AnOldUseInstanceKeyIsReadAndDropped) {
  RegisterAllClasses();
  auto task = MakeRef<TReportTask>();
  std::string xml = XmlOf(*task);
  const std::size_t at = xml.find("\r\n  <object name=\"TemplateInst\"");
  ASSERT_NE(at, std::string::npos);
  // The key goes in as a line of its own among the root's values, just ahead of the TemplateInst
  // object.
  xml.insert(at, "\r\n  <boolean name=\"UseInstance\">True</boolean>");
  auto read = MakeRef<TReportTask>();
  ReadXml(xml, *read);
  EXPECT_EQ(XmlOf(*read).find("UseInstance"), std::string::npos);
}

TEST(ReportTasks, APublishTaskWithoutItsOptionalKeysKeepsTheirDefaults) {
  RegisterAllClasses();
  auto publish = MakeRef<TPublishTask>();
  // Each of the three is the opposite of the default expected below, so a value that slipped
  // through would be noticed.
  publish->Executable = true;
  publish->DynamicCharts = false;
  publish->ZipCompress = true;
  const std::string old =
      WithoutTopValues(XmlOf(*publish), {"Executable", "DynamicCharts", "ZipCompress"});
  auto read = MakeRef<TPublishTask>();
  ReadXml(old, *read);
  EXPECT_FALSE(read->Executable);
  EXPECT_TRUE(read->DynamicCharts);
  EXPECT_FALSE(read->ZipCompress);
  EXPECT_EQ(read->Email().Subject, "Vorlex Report");
  EXPECT_FALSE(read->Location().Enabled());
}

TEST(ReportTasks, SavedAnalysesAreFoundByTheirExactName) {
  auto tasks = MakeRef<TDrilldownTasks>();
  TDrilldownTask* sites = tasks->Force("Sites");
  // A name that differs only in case makes a second entry, while the repeated "Sites" returns the
  // first one, hence a count of 2.
  EXPECT_NE(tasks->Force("sites"), sites);
  EXPECT_EQ(tasks->Force("Sites"), sites);
  EXPECT_EQ(tasks->Count(), 2);
}

}  // namespace
