#pragma once

// The export wizard's rules, free of widgets: the document format chosen by
// the format frame's buttons and back, the publish options each format
// allows, the document name's characters, the pages that follow "Publish",
// "Location" and "Email", and the values moved between the wizard and the
// publish task it edits.

#include <cstdint>
#include <string>
#include <string_view>

class TEmailSettings;
class TPublishTask;

// The publish formats (TPublishTask::Format).
inline constexpr uint8_t kFormatReportContainer = 0;
inline constexpr uint8_t kFormatWordConverted = 1;
inline constexpr uint8_t kFormatCSV = 2;
inline constexpr uint8_t kFormatText = 3;
inline constexpr uint8_t kFormatMHT = 4;
inline constexpr uint8_t kFormatWordXML = 5;
inline constexpr uint8_t kFormatLooseHTML = 6;

// The format frame's buttons: four main choices (one at most), the three
// kinds of web document under "HTML", and "Compatibility mode" under DOC.
struct TDocumentChoice {
  bool html = false;
  bool doc = false;
  bool csv = false;
  bool text = false;
  bool vxr = false;
  bool mht = false;
  bool loose = false;
  bool compatibility = false;
  bool operator==(const TDocumentChoice&) const = default;
};

// DOC: 1 with compatibility mode, else 5; CSV 2; text 3; HTML: VXR 0, MHT 4,
// loose HTML 6, 4 when none of the three; no main button: 0.
uint8_t DocumentFormatOf(const TDocumentChoice& choice);
// The buttons that give `format`; compatibility mode only when the Word
// converter runs, so that format 1 falls back to 5 without it. A web
// document's sub-choice is MHT unless the format names another.
TDocumentChoice DocumentChoiceFor(uint8_t format, bool word_available);

// What the format frame enables.
struct TDocumentOptionStates {
  bool compatibility = false;  // the box and its second label
  bool web_kinds = false;      // VXR, MHT and loose HTML
};
TDocumentOptionStates DocumentOptionStatesFor(const TDocumentChoice& choice, bool word_available);

bool IsWebFormat(uint8_t format);
bool IsWordFormat(uint8_t format);

// The characters a file name cannot hold: " * / : < > ? \ |
bool HasInvalidFileNameCharacters(std::string_view name);
// `title` with each of those characters replaced by '_'.
std::string FileNameFromTitle(std::string_view title);
inline constexpr const char* kInvalidDocumentNameMessage =
    "The document name cannot contain invalid filename characters";

// What "Publish" offers for a format and the zip box.
struct TPublishOptionStates {
  bool executable_enabled = false;  // HTML with VXR only
  bool executable_visible = false;  // format 0 only
  bool email_enabled = false;       // not for loose HTML without zip
  bool dynamic_charts_enabled = false;
};
TPublishOptionStates PublishOptionStatesFor(uint8_t format, bool zip_compress);

// "Display the report using the default viewer ", with the browser note for
// web documents.
std::string DisplayCaptionFor(uint8_t format);
// "eg. <date prefix> <document name>".
std::string DocumentExampleText(std::string_view date_prefix, std::string_view document);

// Where Next and Back lead from the wizard's publishing pages.
enum class TExportPage : uint8_t { Stay, Location, Email, Last, OwnBack };
TExportPage PageAfterPublish(std::string_view document, bool location, bool email);
// `folder_exists`, or the user agreed to have it made (`create_agreed`).
TExportPage PageAfterLocation(bool folder_exists, bool create_agreed, bool email);
// With settings that can send, the last page; otherwise the wizard stays
// and opens the settings.
TExportPage PageAfterEmail(const TEmailSettings* settings);
TExportPage PageBeforeLast(bool email, bool location);
inline constexpr const char* kMissingFolderQuestion =
    "The specified folder does not exist and will be created when the document is copied.  Are "
    "you sure you want to continue?";
// Next on "Email" with at least one of the three lists.
bool EmailNextEnabled(std::string_view to, std::string_view cc, std::string_view bcc);

// The wizard's controls as the publish task holds them.
struct TExportValues {
  uint8_t format = kFormatReportContainer;
  std::string document;
  bool prefix = true;
  bool executable = false;
  bool dynamic_charts = true;
  bool zip_compress = false;
  bool display = false;
  bool location = false;
  std::string folder;
  bool extract = false;
  bool extract_visible = true;
  bool email = false;
  std::string to;
  std::string cc;
  std::string bcc;
  std::string subject;
};

// The task's values for the controls (the lists joined with ",").
TExportValues ExportValuesOf(const TPublishTask& task);
// The controls into the task: the folder ends with a delimiter (unless
// empty), Extract is false while its box is hidden, the lists are split at
// ",".
void ApplyExportValues(const TExportValues& values, TPublishTask& task);
