#pragma once

// What to do with a finished report: the publish task and its three parts.
// This unit holds their stored keys, defaults and copies, the document file
// name and the sending of mail; publishing itself is the publish module's
// (PublishModules.h).
//
// Stored form (Define), after TTask's "Enabled":
//   TDisplayTask   nothing more
//   TLocationTask  "Folder" String, "Extract" Boolean
//   TEmailTask     "Tos", "Ccs", "Bccs" Objects (TAdvStrings), "Subject"
//                  String, "Body" Object (TAdvStrings)
//   TPublishTask   "Style" Enumerated, "Document" String, "Prefix" Boolean,
//                  ["Executable" Boolean], "Display", "Location", "Email"
//                  Objects, ["DynamicCharts" Boolean], ["ZipCompress"
//                  Boolean]; a bracketed key is read only when the next
//                  value is a boolean, and always written.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/collections/AdvStringLists.h"
#include "reports/tasks/Tasks.h"

class TDisplayTask : public TTask {
  ADV_CLASS(TDisplayTask, TTask)
};

class TLocationTask : public TTask {
  ADV_CLASS(TLocationTask, TTask)

  TLocationTask() { Clear(); }

  std::string Folder;
  bool Extract = false;

  void Clear() override;
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

class TEmailTask : public TTask {
  ADV_CLASS(TEmailTask, TTask)

  TEmailTask();

  // Address lists (',' separated, duplicates ignored) and the body's lines.
  // Owned.
  TAdvStrings& Tos() const { return *tos_; }
  TAdvStrings& Ccs() const { return *ccs_; }
  TAdvStrings& Bccs() const { return *bccs_; }
  TAdvStrings& Body() const { return *body_; }
  std::string Subject;
  bool HtmlBody = false;  // not stored
  // Asked while SendSMTP waits on the server: true stops the send with
  // "Stopped". Not stored or copied; runs on the sending thread.
  std::function<bool()> StopCheck;

  // Disabled, the lists empty, the subject "Vorlex Report".
  void Clear() override;
  bool HasRecipients() const { return tos_->Count() > 0; }

  // Mails the subject, the body lines (as "text/html" when HtmlBody) and the
  // attachment (none when empty) to Tos, Ccs and Bccs from `sender` through
  // the SMTP server `server`:`port`; the connection ends also after a
  // failure, which raises on.
  virtual void SendSMTP(const std::string& server, int32_t port, const std::string& attachment,
                        const std::string& sender);
  // The same through the user's mail client; unless the active session is
  // used, the session logs on to `profile` with `password` first. The
  // password is never put into a message, a log or an error text.
  virtual void SendMAPI(const std::string& profile, const std::string& password,
                        const std::string& attachment, bool use_active_session);

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TEmailTask() override;

 private:
  TRef<TAdvStrings> tos_;
  TRef<TAdvStrings> ccs_;
  TRef<TAdvStrings> bccs_;
  TRef<TAdvStrings> body_;
};

class TPublishTask : public TTask {
  ADV_CLASS(TPublishTask, TTask)

  TPublishTask();

  uint8_t Format = 0;  // the publish format 0-6
  std::string DocumentName;
  bool Prefix = true;
  bool Executable = false;
  bool DynamicCharts = true;
  bool ZipCompress = false;
  // Owned.
  TDisplayTask& Display() const { return *display_; }
  TLocationTask& Location() const { return *location_; }
  TEmailTask& Email() const { return *email_; }

  // The defaults, but ZipCompress is kept.
  void Clear() override;

  // Today (by the clock in force) as "yyyy-mm-dd".
  std::string GetDatePrefix() const;
  // The date prefix and a blank when Prefix is on, then DocumentName with
  // its date patterns expanded.
  std::string GetFileName() const;
  // The document class of Format (Documents.h: DocumentClassOf); formats
  // that are not available raise.
  const TAdvClassInfo& DocumentClass() const;
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TPublishTask() override;

 private:
  TRef<TDisplayTask> display_;
  TRef<TLocationTask> location_;
  TRef<TEmailTask> email_;
};

class TPublishTasks : public TTasks {
  ADV_CLASS(TPublishTasks, TTasks)
};
