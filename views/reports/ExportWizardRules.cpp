/*
 * Holds the decisions behind the export wizard: how buttons and format numbers translate into each
 * other, which publish options a format allows and which page comes next. The functions keep no
 * state and work from their arguments alone. ExportValuesOf and ApplyExportValues form a pair
 * around the wizard's run, the first reading the publish task into plain values and the second
 * writing the edited values back.
 */
#include "views/reports/ExportWizardRules.h"

#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/PublishTasks.h"
#include "views/reports/EmailSendRules.h"

namespace {

constexpr std::string_view kInvalidFileNameCharacters = "\"*/:<>?\\|";

// The comma goes before each entry but the first, so "a" and "b" give "a,b" and an empty list
// gives an empty text. SetReportAddressList splits the result again.
std::string JoinExportAddressList(const TAdvStrings& list) {
  std::string text;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (i > 0) text += ',';
    text += list.GetString(i);
  }
  return text;
}

}  // namespace

// The flags are tested in a fixed order, so a choice with several main buttons set still gives one
// format: DOC wins over CSV, CSV over text, text over HTML.
uint8_t DocumentFormatOf(const TDocumentChoice& choice) {
  if (choice.doc) return choice.compatibility ? kFormatWordConverted : kFormatWordXML;
  if (choice.csv) return kFormatCSV;
  if (choice.text) return kFormatText;
  if (choice.html) {
    if (choice.vxr) return kFormatReportContainer;
    if (choice.loose) return kFormatLooseHTML;
    return kFormatMHT;
  }
  return kFormatReportContainer;
}

// An unknown format, such as 9, sets no main button, and DocumentFormatOf then answers 0 for it.
TDocumentChoice DocumentChoiceFor(uint8_t format, bool word_available) {
  TDocumentChoice choice;
  choice.html = IsWebFormat(format);
  choice.doc = IsWordFormat(format);
  choice.csv = format == kFormatCSV;
  choice.text = format == kFormatText;
  choice.compatibility = format == kFormatWordConverted && word_available;
  choice.vxr = format == kFormatReportContainer;
  choice.loose = format == kFormatLooseHTML;
  // This is also true for formats that are not web documents. For CSV it does no harm, as
  // DocumentFormatOf tests csv first, and it leaves MHT preselected if the user turns to HTML.
  choice.mht = !choice.vxr && !choice.loose;
  return choice;
}

TDocumentOptionStates DocumentOptionStatesFor(const TDocumentChoice& choice, bool word_available) {
  return {word_available && choice.doc, choice.html};
}

bool IsWebFormat(uint8_t format) {
  return format == kFormatReportContainer || format == kFormatMHT || format == kFormatLooseHTML;
}

bool IsWordFormat(uint8_t format) {
  return format == kFormatWordConverted || format == kFormatWordXML;
}

// An empty name passes, so a caller that needs a name must test for that separately.
bool HasInvalidFileNameCharacters(std::string_view name) {
  return name.find_first_of(kInvalidFileNameCharacters) != std::string_view::npos;
}

// The replacement is one for one and keeps the length: "Sales: Q1/Q2" becomes "Sales_ Q1_Q2".
std::string FileNameFromTitle(std::string_view title) {
  std::string name(title);
  for (char& c : name) {
    if (kInvalidFileNameCharacters.find(c) != std::string_view::npos) c = '_';
  }
  return name;
}

TPublishOptionStates PublishOptionStatesFor(uint8_t format, bool zip_compress) {
  TPublishOptionStates states;
  states.executable_enabled = format == kFormatReportContainer;
  states.executable_visible = format == kFormatReportContainer;
  // Loose HTML can be mailed only when zipped: format 6 gives false without the zip box and true
  // with it.
  states.email_enabled = format != kFormatLooseHTML || zip_compress;
  states.dynamic_charts_enabled = IsWebFormat(format) || IsWordFormat(format);
  return states;
}

std::string DisplayCaptionFor(uint8_t format) {
  std::string caption = "Display the report using the default viewer ";
  if (IsWebFormat(format)) caption += "(the web browser)";
  return caption;
}

std::string DocumentExampleText(std::string_view date_prefix, std::string_view document) {
  return "eg. " + std::string(date_prefix) + " " + std::string(document);
}

// A bad name holds the wizard back whatever is ticked. Location comes before Email, so with both
// ticked the mail page is reached through PageAfterLocation.
TExportPage PageAfterPublish(std::string_view document, bool location, bool email) {
  if (HasInvalidFileNameCharacters(document)) return TExportPage::Stay;
  if (location) return TExportPage::Location;
  if (email) return TExportPage::Email;
  return TExportPage::Last;
}

TExportPage PageAfterLocation(bool folder_exists, bool create_agreed, bool email) {
  if (!folder_exists && !create_agreed) return TExportPage::Stay;
  return email ? TExportPage::Email : TExportPage::Last;
}

// Missing settings count the same as invalid ones.
TExportPage PageAfterEmail(const TEmailSettings* settings) {
  return settings && settings->IsValid() ? TExportPage::Last : TExportPage::Stay;
}

// Tests in the reverse order of the way forward: with both pages ticked, Email was the last one
// shown and is the first to go back to.
TExportPage PageBeforeLast(bool email, bool location) {
  if (email) return TExportPage::Email;
  if (location) return TExportPage::Location;
  return TExportPage::OwnBack;
}

bool EmailNextEnabled(std::string_view to, std::string_view cc, std::string_view bcc) {
  return !to.empty() || !cc.empty() || !bcc.empty();
}

// extract_visible is not read from the task and keeps its default of true; the wizard derives it
// from the format in its Values method.
TExportValues ExportValuesOf(const TPublishTask& task) {
  TExportValues values;
  values.format = task.Format;
  values.document = task.DocumentName;
  values.prefix = task.Prefix;
  values.executable = task.Executable;
  values.dynamic_charts = task.DynamicCharts;
  values.zip_compress = task.ZipCompress;
  values.display = task.Display().Enabled();
  values.location = task.Location().Enabled();
  values.folder = task.Location().Folder;
  values.extract = task.Location().Extract;
  values.email = task.Email().Enabled();
  values.to = JoinExportAddressList(task.Email().Tos());
  values.cc = JoinExportAddressList(task.Email().Ccs());
  values.bcc = JoinExportAddressList(task.Email().Bccs());
  values.subject = task.Email().Subject;
  return values;
}

void ApplyExportValues(const TExportValues& values, TPublishTask& task) {
  task.Format = values.format;
  task.DocumentName = values.document;
  task.Prefix = values.prefix;
  task.Executable = values.executable;
  task.DynamicCharts = values.dynamic_charts;
  task.ZipCompress = values.zip_compress;
  task.Display().SetEnabled(values.display);
  task.Location().SetEnabled(values.location);
  // An empty folder stays empty rather than becoming the root.
  task.Location().Folder =
      values.folder.empty() ? std::string() : PathIncludeTrailingDelimiter(values.folder);
  // A tick left in the hidden box is not stored: with CSV chosen, extract true and extract_visible
  // false give false.
  task.Location().Extract = values.extract_visible && values.extract;
  task.Email().SetEnabled(values.email);
  SetReportAddressList(task.Email().Tos(), values.to);
  SetReportAddressList(task.Email().Ccs(), values.cc);
  SetReportAddressList(task.Email().Bccs(), values.bcc);
  task.Email().Subject = values.subject;
}
