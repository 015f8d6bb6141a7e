#pragma once

// The program's side of the operating-system check (ApplicationHooks.h):
// the marker written by "firstrun" and after a completed upgrade, read at
// every start and compared with the running system. A start that finds the
// system changed needs the post-upgrade wizard; these hooks have no window
// to run it in, so a start without a display ends unfinished, and so does a
// task run (a scheduled run never waits on a window), also where the GUI's
// hooks (deriving from these) would show it. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/ApplicationHooks.h"
#include "app/OSUpgrades.h"

class TOSUpgradeHooks : public TApplicationHooks {
 public:
  void SaveVersionFile(TTallador& app, const std::string& marker) override;
  // A marker that cannot be read counts as no change; the user is told
  // (MarkerUnread) unless in a task run.
  bool VersionChanged(TTallador& app, const std::string& marker) override;
  // Unfinished: no wizard can run here.
  TUpgradeResult RunUpgradeWizard(TTallador& app, const std::string& old_settings) override;

 protected:
  // Why the marker could not be read; nobody sees it without a window.
  virtual void MarkerUnread(TTallador& /*app*/, const std::string& /*text*/) {}
  // The checker of the last VersionChanged, its older settings read from
  // `old_settings` and its file-action lists built for the current settings.
  TOSUpgrade& PrepareUpgrade(TTallador& app, const std::string& old_settings);
  TOSUpgrade* Checker() const { return checker_.get(); }

 private:
  TRef<TOSUpgrade> checker_;
};

// The registration of the report viewer for the "Updating registry" step:
// its stub program beside the program in `program_folder` run with
// "--register" (no shell in between); true when it ran and succeeded. An
// empty function when no stub is installed there: nothing to register.
std::function<bool()> ReportViewerRegistrar(const std::string& program_folder);
