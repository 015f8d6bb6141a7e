#pragma once

// What to do with a finished report: the publish task and its three parts.
// This unit holds their stored keys, defaults and copies; publishing itself
// comes with the publish module.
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

  // Disabled, the lists empty, the subject "Vorlex Report".
  void Clear() override;
  bool HasRecipients() const { return tos_->Count() > 0; }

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
