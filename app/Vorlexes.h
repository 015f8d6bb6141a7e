#pragma once

// TVorlex: what the maker's programs share on top of the application base:
// the start time, the program folder, the mode text, reading and writing
// persistent objects as XML files, and the support text.
//
// Main thread only.

#include <string>

#include "foundation/application/AdvApplications.h"

class TLog;

class TVorlex : public TAdvApplication {
  ADV_CLASS(TVorlex, TAdvApplication)

  // Records the start time and the program folder.
  TVorlex();

  double StartTime() const { return start_time_; }
  // The running program's folder, with a trailing '/'.
  const std::string& ProgramFolder() const { return program_folder_; }
  // Shown after the version in captions and support mails.
  const std::string& ModeText() const { return mode_text_; }
  void SetModeText(std::string_view text) { mode_text_.assign(text); }

  // Empty here.
  virtual void SetDefaults() {}
  // Reads `object` from the XML file; false when that failed (a file that
  // exists but fails is kept as "<file>.bak" and logged to ObjectLog).
  virtual bool LoadObject(TAdvPersistent& object, const std::string& file);
  // Writes `object` as an XML file (mode 0600); a failure is swallowed.
  virtual void SaveObject(TAdvPersistent& object, const std::string& file);
  // The subject prefix and body of a support mail; nothing here.
  virtual void GetSupportInfo(TAdvObject* /*sender*/, std::string& /*subject_prefix*/,
                              std::string& /*body*/) {}
  // Days since the start.
  virtual double GetUptime();
  // Empty.
  virtual std::string GetExtraCaption() { return {}; }

 protected:
  ~TVorlex() override = default;
  // Where LoadObject reports a file it could not read; none here.
  virtual TLog* ObjectLog() { return nullptr; }

 private:
  double start_time_ = 0;
  std::string program_folder_;
  std::string mode_text_;
};
