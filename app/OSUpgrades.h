#pragma once

// The check for an upgrade of the operating system under the installed
// program, and what follows it: the marker of the system the program last
// ran on, the older settings file, the file-action lists that move an
// earlier installation's files to their current places, and the upgrade run
// the post-upgrade wizard drives.
//
// The marker ("<program folder><product id>.osv") holds exactly 148 bytes,
// all little-endian: the record's size (148), major and minor version, build
// number and platform id (4 bytes each), then a zero-terminated text of 128
// bytes. Here the running system is the distribution os-release names: major
// and minor are the first two numbers of its VERSION_ID (0 when missing),
// build and platform 0, the text "ID VERSION_ID". Only the major version is
// compared, so a kernel update or a point release never starts the wizard.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FileActions.h"
#include "foundation/persistence/AdvPersistents.h"

class TSettings;

inline constexpr std::size_t kOSVersionRecordSize = 148;
using TOSVersionRecord = std::array<uint8_t, kOSVersionRecordSize>;

// The record of the system os-release's text describes.
TOSVersionRecord OSVersionFromRelease(const std::string& os_release);
// The running system's record, from /etc/os-release (else
// /usr/lib/os-release; all zero but the size when neither reads).
TOSVersionRecord RunningOSVersion();
uint32_t OSMajorVersion(const TOSVersionRecord& record);

// An older settings file read for its settings alone: the root object of
// any edition's settings file is read as this holder, and only its
// "Settings" value is taken.
class TSettingsHolder : public TAdvPersistent {
  ADV_CLASS(TSettingsHolder, TAdvPersistent)
  TSettingsHolder();

  TSettings& Settings() const { return *settings_; }
  // Reads `file` as a settings file of any edition; false when it is
  // missing or cannot be read.
  bool LoadSettingsFrom(const std::string& file);
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TSettings> settings_;
};

class TOSUpgrade : public TAdvObject {
  ADV_CLASS(TOSUpgrade, TAdvObject)
  // The running record is `running` (the system's when not given).
  TOSUpgrade();
  explicit TOSUpgrade(const TOSVersionRecord& running);

  // Writes the running record to `path` (replacing it); raises when it
  // cannot be written.
  void SaveVersionFile(const std::string& path) const;
  // Reads the stored record. A missing, short or unreadable file answers
  // false; outside a task run `inform` is told why first.
  bool LoadVersionFile(const std::string& path, bool task_run, const std::string& title,
                       const std::function<void(const std::string&)>& inform);
  // The stored major version differs from the running one.
  bool VersionChanged() const;

  const TOSVersionRecord& Running() const { return running_; }
  const TOSVersionRecord& Stored() const { return stored_; }
  TSettingsHolder& Holder() const { return *holder_; }
  // Whether the older settings file was read (a retain needs it).
  bool OlderSettingsLoaded() const { return older_loaded_; }
  void SetOlderSettingsLoaded(bool loaded) { older_loaded_ = loaded; }

  // The lists the wizard shows and runs, in their order.
  std::vector<std::shared_ptr<TFileActionList>>& Lists() { return lists_; }
  // "Cleanup" (empty), "Backend" (empty: nothing of an earlier installation
  // lies in a system folder here), "Defaults" and "Userdata", from the older
  // settings' folders to `current`'s.
  void BuildLists(const TSettings& current);

  bool UpdateMarker = false;
  bool Finished = false;

 private:
  TOSVersionRecord running_{};
  TOSVersionRecord stored_{};
  TRef<TSettingsHolder> holder_;
  bool older_loaded_ = false;
  std::vector<std::shared_ptr<TFileActionList>> lists_;
};

// What the user chose in the wizard.
struct TOSUpgradeChoices {
  bool standard = true;
  bool retain_userdata = true;
  bool retain_settings = true;
};

// The first list named "Userdata" (case ignored); null when there is none.
TFileActionList* UserdataListOf(const std::vector<std::shared_ptr<TFileActionList>>& lists);

// The review text of the choices, lines joined by CR LF.
std::string OSUpgradeReviewText(const TOSUpgradeChoices& choices, const TFileActionList* userdata);

// The upgrade's steps, run in one go. Each step shows its text while it runs
// (`showing`, not for the clean-up) and logs "<text> : Done" or
// "<text> : Failed" (`logged`); a failed relocation is followed by a line
// "  Not relocated: <path>" for each file that stayed behind. `registrar` registers the report viewer
// (the stub program's "--register"); it answers false when it could not be
// started, and is not called when the viewer is not installed.
class TOSUpgradeRun {
 public:
  // Applies the choices to the lists at once: a standard upgrade keeps user
  // data and settings; cleared user data disables the "Userdata" list.
  TOSUpgradeRun(TOSUpgrade& upgrade, TSettings& current, const TOSUpgradeChoices& choices);

  // The steps the progress counts.
  int32_t StepCount() const;
  std::function<void(const std::string&)> showing;
  std::function<void(const std::string&)> logged;
  std::function<bool()> registrar;

  // Runs every step; true when every relocation, the registration and the
  // settings step succeeded (the marker may then be written again).
  bool Run();

 private:
  bool Step(const std::string& text, bool shown, const std::function<bool()>& action);
  // Logs each file of the list's failed items that stayed where it was.
  void LogFilesLeftBehind(const TFileActionList& list);
  bool RetainSettings();

  TOSUpgrade& upgrade_;
  TSettings& current_;
  TOSUpgradeChoices choices_;
};

inline constexpr char kOSUpgradeDoneText[] = "Upgrade actions completed.";
