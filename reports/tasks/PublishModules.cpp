/*
 * Writes a report document in a private folder and moves it to its final path once it is complete.
 * Reset leads to StartDocument, which names the document, opens it and writes the title page;
 * Finish leads to FinishDocument, which closes, optionally zips, moves and then publishes it. The
 * state shared between these steps is document_, private_folder_, target_path_ and zipped_, and
 * ReleaseDocument brings all but the target path back to rest. A failure to start leaves started_
 * false, which makes CanRun false and lets Finish skip straight to the release.
 */
#include "reports/tasks/PublishModules.h"

#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/DateTimeFormats.h"
#include "foundation/threads/WorkActions.h"
#include "platform/Files.h"
#include "platform/PrivateFolders.h"
#include "reports/documents/Documents.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportZips.h"

namespace {

// The images of the title and contents pages: picture name, file in the
// styles folder.
constexpr const char* kPublishImages[][2] = {
    {"Expand", "expand.bmp"},   {"Collapse", "collapse.bmp"},  {"Document", "document.bmp"},
    {"pie", "pie.bmp"},         {"horz", "horzbar.bmp"},       {"vert", "vertbar.bmp"},
    {"piesel", "piesel.bmp"},   {"horzsel", "horzbarsel.bmp"}, {"vertsel", "vertbarsel.bmp"},
};

// The private folders documents are written in start with this.
constexpr char kPublishingFolderPrefix[] = ".publishing-";

// The refusal of the replace question, whose message is already HTML.
class EPublishCancelled : public std::exception {
 public:
  explicit EPublishCancelled(std::string html) : html_(std::move(html)) {}
  const char* what() const noexcept override { return html_.c_str(); }

 private:
  std::string html_;
};

// A document name must name one file in the reports folder: it must not
// reach into another folder, name the folder itself or its parent, or carry
// control characters.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Read as unsigned, so that the bytes of UTF-8 letters, 0x80 and above, pass; as negative signed
  // values they would fall below 0x20 and be refused.
  for (unsigned char c : name) {
    if (c == '/' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

TPublishModule::TPublishModule() = default;

TPublishModule::~TPublishModule() { RemovePrivateFolder(); }

std::string TPublishModule::TargetPath() const { return target_path_; }

bool TPublishModule::CanRun() { return inherited::CanRun() && started_; }

void TPublishModule::Reset() {
  inherited::Reset();
  if (Ready()) StartDocument();
}

void TPublishModule::Finish() {
  if (CanRun()) {
    try {
      FinishDocument();
    } catch (...) {
      // FinishDocument is virtual and may raise from an override; the document and its private
      // folder must go in that case too.
      ReleaseDocument();
      throw;
    }
  }
  ReleaseDocument();
  inherited::Finish();
}

// --- Starting ----------------------------------------------------------------------------

void TPublishModule::StartDocument() {
  // Stays false until the title page is written, so every earlier way out leaves CanRun false.
  started_ = false;
  published_file_.clear();
  file_name_.clear();
  // A document left over from an earlier run is closed and its private folder removed before
  // private_folder_ and document_ are set anew.
  ReleaseDocument();
  try {
    if (!publish_task_) Error("StartDocument", "No publish task.");
    file_name_ = publish_task_->GetFileName();
    if (!IsPlainFileName(file_name_)) {
      Error("StartDocument", "The report name is not a plain file name.");
    }
    document_ = CreateDocument(publish_task_->Format);
    // No dot is put in between: folder "/r", name "Sales" and extension ".html" give
    // "/r/Sales.html".
    target_path_ =
        PathIncludeTrailingDelimiter(reports_folder_) + file_name_ + document_->GetExtension();
    if (!scheduled_run_ && FileExists(target_path_) &&
        !Confirm("There already exists a report named " + file_name_ + ".  Replace it?", 0)) {
      throw EPublishCancelled("Document <b>" + EncodeHTML(PathFilename(target_path_)) +
                             "</b> cancelled by user.");
    }
    OpenInPrivateFolder();
    WriteTitlePage();
    started_ = true;
  } catch (const EPublishCancelled& cancelled) {
    // AddSynopsis and not Report: the message holds its own <b> markup, which Report would escape
    // into visible text.
    AddSynopsis("Unable to start the document <b>" + EncodeHTML(file_name_) + ".</b> <i>" +
                    cancelled.what() + " </i>",
                7);
    ReleaseDocument();
  } catch (...) {
    Report("Unable to start the document <b>" + EncodeHTML(file_name_) + ".</b>", 7);
    ReleaseDocument();
  }
}

void TPublishModule::OpenInPrivateFolder() {
  const std::string reports = PathIncludeTrailingDelimiter(reports_folder_);
  if (!FolderForce(reports)) {
    Error("StartDocument", "The reports folder could not be created.");
  }
  // Made inside the reports folder so that MoveIntoPlace can rename the result into place; a
  // rename does not work across file systems.
  private_folder_ = platform::MakePrivateFolder(reports, kPublishingFolderPrefix);
  if (private_folder_.empty()) {
    Error("StartDocument", "Unable to make a folder for the report: " + SystemLastErrorText());
  }
  // The document bears its final file name from the start, so only the folder changes on the move.
  // The private folder's path is joined as it is and must end with its delimiter.
  document_->SetFileName(private_folder_ + PathFilename(target_path_));
  document_->SetStylesFolder(styles_folder_);
  document_->SetReportStyle(report_style_);
  document_->SetTitle(title_);
  for (const auto& image : kPublishImages) {
    document_->Images().SetMatch(image[0], styles_folder_ + image[1]);
  }
  document_->Open();
}

void TPublishModule::WriteTitlePage() {
  if (!logo_.empty()) {
    try {
      // A bare name is looked up in the styles folder, a name with a folder is used as given:
      // "logo.png" becomes styles_folder_ + "logo.png", while "/art/logo.png" stays.
      const std::string logo = PathFolder(logo_).empty() ? styles_folder_ + logo_ : logo_;
      document_->Style("Logo").Image(logo);
    } catch (...) {
      // A logo that fails costs only the picture: the line consists of the exception's message,
      // and the title page goes on.
      Report("", 7);
    }
  }
  document_->Style("Title").Paragraph(title_);
  WriteSubtitles();
  if (!company_.empty()) document_->Style("Subtitle").Paragraph(company_);
  document_->Style("Subtitle").Paragraph(report_description_);
  document_->Style("Subtitle").Paragraph(FormatDateTime("d mmmm yyyy", DateNow()));
  document_->PageBreak();
  publish_task_->Email().Body().Clear();
}

// --- Writing -----------------------------------------------------------------------------

void TPublishModule::Heading(std::string_view title, bool collapsible) {
  ActiveDocument("Heading").Style("Heading").BeginSectionWith(title, collapsible);
}

void TPublishModule::EndSection() { ActiveDocument("EndSection").EndSection(); }

void TPublishModule::Description(std::string_view text) {
  if (!text.empty()) ActiveDocument("Description").Style("Description").Paragraph(text);
}

TDocument& TPublishModule::ActiveDocument(const char* method) const {
  if (!document_) Error(method, "No document is being written.");
  return *document_;
}

// --- Finishing ---------------------------------------------------------------------------

void TPublishModule::FinishDocument() {
  if (!document_) return;
  try {
    CloseDocument();
  } catch (...) {
    // A stopped conversion is an interruption, said below, not damage.
    if (!Stopping()) {
      Report("<b>The document may be damaged as there were problems completing it.</b>", 7);
    }
    // Turns a failed close into an interruption, so that the branch below discards the document.
    // It must follow the test above, which tells a failure from a stop the user asked for.
    SetStopping(true);
  }
  if (Stopping()) {
    RemovePrivateFolder();
    Report("<b>" + EncodeHTML(file_name_) + "</b> has not been published as it was interrupted.",
           10);
    return;
  }
  // Done while the document is still in the private folder. The result is not tested, because
  // after a failed zip the uncompressed document is published instead.
  if (publish_task_->ZipCompress) TryZip();
  try {
    MoveIntoPlace();
  } catch (...) {
    // Must be called within the handler, where Report can still find the exception and add its
    // message.
    Report("<b>" + EncodeHTML(file_name_) + "</b> has not been published.", 7);
    RemovePrivateFolder();
    return;
  }
  RemovePrivateFolder();
  Publish();
}

void TPublishModule::CloseDocument() {
  // A copy, since SetStatus overwrites the string that Status refers to.
  const std::string status = Status();
  const std::string closing = document_->ClosingStatus();
  if (!closing.empty() && !Stopping()) SetStatus(closing);
  struct TRestoreStatus {
    TPublishModule* module;
    const std::string& status;
    // After a stop the text "Stopping ..." is left standing instead of the earlier status.
    ~TRestoreStatus() {
      if (!module->Stopping()) module->SetStatus(status);
    }
  } restore{this, status};
  // A stop asked before the close ends a conversion before it starts.
  const bool stopped_before = Stopping();
  // A plain pointer is enough: document_ keeps the document alive, and RunWork returns only after
  // the worker has ended.
  TDocument* document = document_.get();
  RunWork(
      [document, stopped_before](TWorkAction& action) {
        // Both sources are needed: the action knows only of stops that reach it while it runs, and
        // stopped_before carries over an earlier one without the worker reading the module.
        document->SetStopRequest([&action, stopped_before] {
          return stopped_before || action.Stopped();
        });
        // The stop request refers to the action, which does not outlive the run. It is taken back
        // even when Close raises, since ReleaseDocument may call Close again later.
        struct TForgetStopRequest {
          TDocument* document;
          ~TForgetStopRequest() { document->SetStopRequest({}); }
        } forget{document};
        document->Close();
      },
      true);
}

bool TPublishModule::TryZip() {
  try {
    ZipInPlace();
    return true;
  } catch (...) {
    Report("<b>Failed to compress the document.</b>", 7);
    zip_failed_ = true;
    return false;
  }
}

void TPublishModule::ZipInPlace() {
  const std::string document = document_->FileName();
  // The suffix is added to the whole name: "Sales.html" becomes "Sales.html.zip". MoveIntoPlace
  // builds the same name again.
  const std::string zip = document + ".zip";
  ZipReport(document, zip);
  // The sources go only once the zip is whole.
  FileDelete(document);
  FolderDelete(ReportFilesFolder(document));
  // Set last: when ZipReport raises, this stays false and MoveIntoPlace takes the plain document
  // and its files folder.
  zipped_ = true;
}

void TPublishModule::MoveIntoPlace() {
  const std::string written = document_->FileName() + (zipped_ ? ".zip" : "");
  const std::string target = target_path_ + (zipped_ ? ".zip" : "");
  const std::string files = ReportFilesFolder(document_->FileName());
  const std::string target_files = ReportFilesFolder(target_path_);
  const bool has_files = !zipped_ && FolderExists(files);
  // An older report's files folder is moved aside first (and removed with
  // the private folder), so that the new one takes its name.
  const std::string set_aside = private_folder_ + "replaced_files";
  const bool replacing = has_files && FolderExists(target_files);
  // The trailing delimiter is cut off because the rename is given the folder's own name.
  if (replacing && !FileRename(PathExcludeTrailingDelimiter(target_files), set_aside)) {
    Error("Publish", "Unable to replace " + target_files + ": " + SystemLastErrorText());
  }
  try {
    if (!platform::RenameFile(written, target)) {
      Error("Publish", "Unable to move the document into place: " + SystemLastErrorText());
    }
    if (has_files && !FileRename(PathExcludeTrailingDelimiter(files),
                                 PathExcludeTrailingDelimiter(target_files))) {
      Error("Publish",
            "Unable to move the document's files into place: " + SystemLastErrorText());
    }
  } catch (...) {
    // The new report did not take the older one's place: the older one keeps
    // its files, which would otherwise go with the private folder.
    if (replacing) FileRename(set_aside, PathExcludeTrailingDelimiter(target_files));
    throw;
  }
  // From here on the document's name is the final path, so DeleteDocument acts there and not in
  // the private folder. The name carries no ".zip"; published_file_ does when the document was
  // zipped.
  document_->SetFileName(target_path_);
  published_file_ = target;
}

void TPublishModule::RemovePrivateFolder() {
  if (private_folder_.empty()) return;
  FolderDelete(private_folder_);
  // The empty name makes a further call do nothing, which matters as FinishDocument,
  // ReleaseDocument and the destructor may each call this in turn.
  private_folder_.clear();
}

void TPublishModule::ReleaseDocument() {
  if (document_ && document_->Active()) {
    try {
      document_->Close();
    } catch (...) {
      // The run failed already; its document goes with the private folder.
    }
  }
  // Only after the close, since an open document still has its file in that folder.
  RemovePrivateFolder();
  document_ = nullptr;
  // Cleared for the next run, or MoveIntoPlace would look for a zip that was not made.
  zipped_ = false;
  zip_failed_ = false;
}

void TPublishModule::DeleteDocument() {
  if (!document_) return;
  FileDelete(document_->FileName());
  if (IsA<TLooseHtmlDocument>(document_.get())) {
    FolderDelete(ReportFilesFolder(document_->FileName()));
  }
}
