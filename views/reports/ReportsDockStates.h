#pragma once

// What the Reports dock shows, Qt-free: the task pad's actions and the
// popup's items from the list's state, the drop-down of locations, and the
// questions asked before deleting and opening.

#include <cstdint>
#include <string>

// --- Task pad: one group "Reports", actions by index.

enum TReportsAction : int32_t {
  kReportsGenerate = 0,
  kReportsSendEmail,
  kReportsOpen,
  kReportsDelete,
  kReportsDeleteAll,
  kReportsPublish,
  kReportsExecutable,
  kReportsManage,
  kReportsOpenTemplates,
  kReportsActionCount
};

// The captions in pad order.
const char* ReportsActionCaption(int32_t action);

struct TReportsView {
  int32_t rows = 0;
  int32_t selected = 0;
  // The focused row is selected and a report container.
  bool focused_container = false;
  // The report wizard and the send dialog are there to run.
  bool wizard = false;
  bool mail = false;
};

struct TReportsPad {
  bool visible[kReportsActionCount] = {};
};

// "Send report by email" with exactly one selected report; "Open" and
// "Delete selected report" with at least one; "Delete all reports" with
// rows; "Publish to web" and "Create executable" with exactly one selected
// report container; "Generate a new report" and "Manage existing reports"
// always; "Open templates" never (templates open in the Templates dock).
// Generation and mail only while their windows are there.
TReportsPad ReportsPadFor(const TReportsView& view);

// --- Locations: "Home", "Reports", "Guide".

// The last item at the guide, else 1.
int32_t ReportsLocationIndex(bool guide, int32_t item_count);
enum class TReportsLocationChoice : uint8_t { Home, Root, Guide };
// Item k of the drop-down: 0 home, the last the guide, any other the root.
TReportsLocationChoice ReportsLocationChoiceOf(int32_t k, int32_t item_count);

// --- Questions.

// "" when nothing is selected (nothing is asked then).
std::string ReportsDeleteQuestion(int32_t selected);
// "" for fewer than two.
std::string ReportsOpenQuestion(int32_t selected);
inline constexpr char kReportsDeleteAllQuestion[] = "Are you sure you want to delete all reports?";
