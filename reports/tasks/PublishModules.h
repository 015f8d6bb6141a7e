#pragma once

// TPublishModule: the base of the modules that write a report document and
// publish it (the template module, the export module). Reset names, starts
// and opens the document of the publish task's format and writes its title
// page; the report is written through Document(); Finish closes the document
// and publishes it: zip, display, copy or extract to a folder, mail, and a
// self-viewing report program.
//
// Publishing is safe against stops and failures: the document is written in
// a private temporary folder inside the reports folder and moved into place
// (with its "_files" folder) only once it was closed whole and the run was
// not stopped; a stopped or failed run leaves an older report of the same
// name as it was and no temporary file. The document name, after its date
// patterns, must be one plain file name (no '/', no "." or "..", no control
// characters), else the report does not start.
//
// Every failure is a synopsis line and publishing goes on with the next
// step. Texts from outside (names, titles, folders, addresses, server
// replies) are HTML-escaped in synopsis lines; the mail password never
// reaches one.
//
// Main thread only; one report at a time. The document is closed on a
// worker (RunWork) while this thread polls: a Word document's conversion
// shows ClosingStatus and ends at Stop.

#include <cstdint>
#include <string>
#include <string_view>

#include "reports/tasks/Modules.h"

class TDocument;
class TEmailSettings;
class TPublishTask;

class TPublishModule : public TModule {
  ADV_CLASS(TPublishModule, TModule)

  TPublishModule();

  // Borrowed: the mail transport of the settings, and the publish task of
  // the report that runs.
  TEmailSettings* Settings() const { return settings_; }
  void SetSettings(TEmailSettings* settings) { settings_ = settings; }
  TPublishTask* PublishTask() const { return publish_task_; }
  void SetPublishTask(TPublishTask* task) { publish_task_ = task; }

  // The "Reports" user folder and the "Styles" system folder, each ending
  // with its delimiter.
  const std::string& ReportsFolder() const { return reports_folder_; }
  void SetReportsFolder(std::string_view folder) { reports_folder_.assign(folder); }
  const std::string& StylesFolder() const { return styles_folder_; }
  void SetStylesFolder(std::string_view folder) { styles_folder_.assign(folder); }
  // The report's title.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string_view title) { title_.assign(title); }
  // The settings "Company", "Logo" (an image file name, or a path),
  // "ReportDescription", "ReportStyle" and "MaxEmailAttachmentSize" (bytes;
  // 0 for no limit), and the application's title.
  const std::string& Company() const { return company_; }
  void SetCompany(std::string_view company) { company_.assign(company); }
  const std::string& Logo() const { return logo_; }
  void SetLogo(std::string_view logo) { logo_.assign(logo); }
  const std::string& ReportDescription() const { return report_description_; }
  void SetReportDescription(std::string_view text) { report_description_.assign(text); }
  const std::string& ReportStyle() const { return report_style_; }
  void SetReportStyle(std::string_view name) { report_style_.assign(name); }
  int64_t MaxEmailAttachmentSize() const { return max_email_attachment_size_; }
  void SetMaxEmailAttachmentSize(int64_t bytes) { max_email_attachment_size_ = bytes; }
  const std::string& ProductTitle() const { return product_title_; }
  void SetProductTitle(std::string_view title) { product_title_.assign(title); }
  // A scheduled run asks nothing: an existing report is replaced without
  // the "Replace it?" question.
  bool ScheduledRun() const { return scheduled_run_; }
  void SetScheduledRun(bool scheduled) { scheduled_run_ = scheduled; }

  // The document being written, from Reset to Finish; none otherwise.
  TDocument* Document() const { return document_.get(); }
  // False once a document could not be started; CanRun is false then.
  bool Started() const { return started_; }
  // The published file (the document, or its zip) after Finish; empty when
  // nothing was published.
  const std::string& PublishedFile() const { return published_file_; }

  // The module base's Reset, then StartDocument when Ready.
  void Reset() override;
  // FinishDocument when CanRun (the document is freed in every case), then
  // the module base's Finish.
  void Finish() override;
  // The module base's CanRun and Started.
  bool CanRun() override;

  // Creates, names and opens the document and writes the title page; a
  // failure reports "Unable to start the document <b>%s.</b>" and sets
  // Started false.
  virtual void StartDocument();
  // Closes the document, then publishes it, or discards it when the run was
  // stopped.
  virtual void FinishDocument();
  // Nothing here; the template module writes its subtitles.
  virtual void WriteSubtitles() {}
  // A section under a heading, through the "Heading" style.
  virtual void Heading(std::string_view title, bool collapsible);
  virtual void EndSection();
  // A paragraph through the "Description" style, when the text is not empty.
  virtual void Description(std::string_view text);
  // The publishing steps on the closed document in its place; false when a
  // step failed.
  virtual bool Publish();
  // Deletes the document file (and its files folder).
  virtual void DeleteDocument();

  // The path the document is published at: ReportsFolder, the task's
  // GetFileName and the document's extension; empty without a document.
  std::string TargetPath() const;

 protected:
  ~TPublishModule() override;

 private:
  // StartDocument's steps: the document opened in a new private folder of
  // the reports folder, and its title page.
  void OpenInPrivateFolder();
  void WriteTitlePage();
  // Closes the document on a worker, stoppable; raises what Close raised.
  void CloseDocument();
  // The document; raises from `method` when none is being written.
  TDocument& ActiveDocument(const char* method) const;
  // Zips the document where it lies and deletes its sources; false, with a
  // synopsis line, when that failed (the document is kept).
  bool TryZip();
  void ZipInPlace();
  // Moves the written document (or its zip) and its files folder from the
  // private folder to TargetPath, replacing an older report of that name.
  // Raises when a move fails; the older report's files folder is then back
  // in its place.
  void MoveIntoPlace();
  void RemovePrivateFolder();
  // Closes a document still open, removes the private folder, frees the
  // document.
  void ReleaseDocument();
  // Publish's steps after the zip; each answers false when it failed.
  bool PublishDisplay();
  bool PublishToLocation();
  bool PublishByEmail();
  void PublishExecutable();
  // The published file: the document, or its zip.
  std::string PublishedPath() const;

  TEmailSettings* settings_ = nullptr;
  TPublishTask* publish_task_ = nullptr;
  std::string reports_folder_;
  std::string styles_folder_;
  std::string title_;
  std::string company_;
  std::string logo_;
  std::string report_description_;
  std::string report_style_ = "Tallador.css";
  int64_t max_email_attachment_size_ = 0;
  std::string product_title_;
  bool scheduled_run_ = false;

  TRef<TDocument> document_;
  bool started_ = true;
  std::string file_name_;       // GetFileName of the task, for the messages
  std::string target_path_;     // where the document is published
  std::string private_folder_;  // the temporary folder it is written in
  std::string published_file_;
  bool zipped_ = false;
  bool zip_failed_ = false;
};
