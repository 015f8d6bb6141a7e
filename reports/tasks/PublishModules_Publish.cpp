// TPublishModule's publishing steps on a finished document.

#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/DateTimeFormats.h"
#include "platform/PrivateFolders.h"
#include "reports/documents/Documents.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/PublishModules.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportZips.h"

namespace {

// The message of the exception being handled.
std::string PublishFailureMessage(const TModule& module) {
  // std::current_exception is null outside a handler, so call this from inside a catch block, as
  // PublishToLocation does.
  std::string message;
  module.ExceptionMessage(std::current_exception(), message);
  return message;
}

}  // namespace

// The suffix goes after the whole file name: "report.htm" becomes "report.htm.zip". The path is
// worked out afresh from zipped_ on each call, so it can differ before and after zipping.
std::string TPublishModule::PublishedPath() const {
  return document_->FileName() + (zipped_ ? ".zip" : "");
}

// The steps are independent: each call stands to the left of "&& result", so it runs even when an
// earlier step failed, and one failure still makes the answer false. With the operands swapped, a
// failed copy would suppress the email.
bool TPublishModule::Publish() {
  if (!document_ || !publish_task_) return false;
  if (!FileExists(PublishedPath())) {
    Report("<b>Failed to locate the document.</b>", 7);
    return false;
  }
  bool result = !zip_failed_;
  // This assignment loses nothing, because result is still true whenever zip_failed_ is false.
  if (publish_task_->ZipCompress && !zipped_ && !zip_failed_) result = TryZip();
  // Taken after the zip attempt, since PublishedPath depends on zipped_. The archive copy and the
  // email attachment both use this path.
  published_file_ = PublishedPath();
  if (publish_task_->Display().Enabled() && !zipped_) result = PublishDisplay() && result;
  if (publish_task_->Location().Enabled()) result = PublishToLocation() && result;
  if (publish_task_->Email().Enabled()) result = PublishByEmail() && result;
  // The class test is needed here because PublishExecutable casts without checking. Its outcome
  // does not enter the result.
  if (publish_task_->Executable && IsA<TWebDocument>(document_.get())) PublishExecutable();
  return result;
}

bool TPublishModule::PublishDisplay() {
  // A run without a display (a scheduled one, a server) has no one to show
  // the report to: that is no failure.
  if (!platform::HasDisplay()) {
    AddSynopsis("<b>" + EncodeHTML(file_name_) + "</b> was not shown, as there is no display.",
                18);
    return true;
  }
  try {
    document_->Display();
    return true;
  } catch (...) {
    Report("<b>Failed to launch document.</b>", 7);
    return false;
  }
}

bool TPublishModule::PublishToLocation() {
  const std::string folder = PathIncludeTrailingDelimiter(publish_task_->Location().Folder);
  try {
    auto* web = AdvCast<TWebDocument>(document_.get());
    // An archive is tested for first, so Extract has no effect once the document is zipped.
    if (zipped_) {
      const std::string target = folder + PathFilename(published_file_);
      if (!FolderForce(folder)) Error("Publish", "Target folder could not be created.");
      if (!FileCopy(published_file_, target, false)) Error("Publish", SystemLastErrorText());
    } else if (publish_task_->Location().Extract && web) {
      web->ExtractTo(folder);
      AddSynopsis("Successfully <b>extracted</b> document files to <b>" + EncodeHTML(folder) +
                      "</b>.",
                  18);
      // Returns here so that the "copied" line below is not added as well.
      return true;
    } else {
      document_->CopyTo(folder + PathFilename(document_->FileName()));
    }
    AddSynopsis("Successfully <b>copied</b> document to <b>" + EncodeHTML(folder) + "</b>.", 18);
    return true;
  } catch (...) {
    Report("<b>Failed to copy the document to " + EncodeHTML(folder) + ".</b> " +
               EncodeHTML(PublishFailureMessage(*this)),
           7);
    return false;
  }
}

bool TPublishModule::PublishByEmail() {
  TEmailTask& email = publish_task_->Email();
  if (IsA<TLooseHtmlDocument>(document_.get()) && !zipped_) {
    AddSynopsis("Loose HTML documents can not be emailed unless compressed", 7);
    return true;
  }
  const int64_t size = FileSize(published_file_);
  // A limit of 0 or less means no limit, and a file of exactly the limit still goes out: with
  // 1000, a size of 1000 is sent and 1001 is not. Skipping counts as success, so it does not turn
  // Publish's result false.
  if (max_email_attachment_size_ > 0 && size > max_email_attachment_size_) {
    AddSynopsis(
        "Report was not emailed as it exceeded the maximum allowed size. To change this value, "
        "go to Tools | Options | Email.",
        17);
    return true;
  }
  email.Body().Add("");
  email.Body().Add("Sent by " + product_title_);
  email.Body().Add(FormatDateTime("ddddd", DateNow()));
  try {
    // Raised inside the try, so missing settings end in the same report line as a failed send.
    if (!settings_) Error("Post", "No e-mail settings.");
    switch (settings_->Transport) {
      case 0:
        email.SendSMTP(settings_->Server, settings_->Port, published_file_, settings_->Sender);
        break;
      case 1:
        email.SendMAPI(settings_->MapiProfile, settings_->Password, published_file_,
                       settings_->UseActiveSession);
        break;
      default: Error("Post", "Unknown email transport style");
    }
    AddSynopsis("Successfully <b>emailed</b> document to <b>" +
                    EncodeHTML(email.Tos().GetAsText()) + "</b>.",
                17);
    return true;
  } catch (...) {
    // Unlike PublishToLocation, this leaves the exception's own text out of the line.
    Report("<b>Failed to send the document by email.</b>", 7);
    return false;
  }
}

void TPublishModule::PublishExecutable() {
  const std::string& document = document_->FileName();
  try {
    // No delimiter is inserted between folder and title, so this relies on PathFolder ending with
    // one.
    static_cast<TWebDocument&>(*document_).MakeExe(PathFolder(document) + PathTitle(document) +
                                                    ".exe");
  } catch (...) {
    Report("<b>Failed to create report as an executable.</b>", 7);
  }
}
