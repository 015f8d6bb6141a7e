/*
 * Turns plain values about the list into what the dock shows, without keeping state between calls:
 * captions, visible actions, location positions and the questions to ask.
 */
#include "views/reports/ReportsDockStates.h"

#include "foundation/support/AdvFormats.h"

namespace {

constexpr const char* kReportsActionCaptions[kReportsActionCount] = {
    "Generate a new report",  "Send report by email",    "Open selected report",
    "Delete selected report", "Delete all reports",      "Publish to web",
    "Create executable",      "Manage existing reports", "Open templates"};

}  // namespace

const char* ReportsActionCaption(int32_t action) {
  // The count itself is refused too, since the last caption sits one below it.
  if (action < 0 || action >= kReportsActionCount) return "";
  return kReportsActionCaptions[action];
}

TReportsPad ReportsPadFor(const TReportsView& view) {
  TReportsPad pad;
  // The focused row speaks for the selection only while it is the single selected one.
  const bool single_container = view.selected == 1 && view.focused_container;
  pad.visible[kReportsGenerate] = view.wizard;
  pad.visible[kReportsSendEmail] = view.mail && view.selected == 1;
  pad.visible[kReportsOpen] = view.selected >= 1;
  pad.visible[kReportsDelete] = view.selected >= 1;
  pad.visible[kReportsDeleteAll] = view.rows > 0;
  pad.visible[kReportsPublish] = single_container;
  pad.visible[kReportsExecutable] = single_container;
  pad.visible[kReportsManage] = true;
  pad.visible[kReportsOpenTemplates] = false;
  return pad;
}

int32_t ReportsLocationIndex(bool guide, int32_t item_count) {
  // With three items the guide is 2; an empty list gives 1 even at the guide.
  return guide && item_count > 0 ? item_count - 1 : 1;
}

TReportsLocationChoice ReportsLocationChoiceOf(int32_t k, int32_t item_count) {
  if (k == 0) return TReportsLocationChoice::Home;
  // Tested after 0, so the sole item of a one-item list is Home, not Guide.
  if (k == item_count - 1) return TReportsLocationChoice::Guide;
  return TReportsLocationChoice::Root;
}

std::string ReportsDeleteQuestion(int32_t selected) {
  if (selected <= 0) return {};
  if (selected == 1) return "Are you sure you want to delete the selected report?";
  return StringFormat("Are you sure you want to delete the %d selected reports?", {selected});
}

std::string ReportsOpenQuestion(int32_t selected) {
  if (selected < 2) return {};
  return StringFormat("Are you sure you want to open the %d selected reports?", {selected}) +
         "\n(It may take some time to open multiple reports)";
}
