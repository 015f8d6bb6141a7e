/*
 * Compares the stored system marker with the running system and prepares the checker that an
 * upgrade works on. VersionChanged makes a new checker and PrepareUpgrade reuses it, so the stored
 * record, the older settings and the lists stay on one object. With no window here,
 * RunUpgradeWizard answers unfinished at once.
 */
#include "app/OSUpgradeHooks.h"

#include "app/Talladors.h"
#include "foundation/volumes/ReportViewers.h"
#include "platform/Files.h"
#include "platform/Processes.h"

namespace {

// Registration writes a handful of small files; a stub that hangs must not
// hold the upgrade for longer than this.
constexpr int kViewerRegistrationTimeoutMs = 60000;

}  // namespace

// A temporary checker writes the marker, so the one held for an upgrade keeps its state.
void TOSUpgradeHooks::SaveVersionFile(TTallador& /*app*/, const std::string& marker) {
  auto checker = MakeRef<TOSUpgrade>();
  checker->SaveVersionFile(marker);
}

bool TOSUpgradeHooks::VersionChanged(TTallador& app, const std::string& marker) {
  checker_ = MakeRef<TOSUpgrade>();
  const bool read =
      checker_->LoadVersionFile(marker, app.IsTaskCommand(), app.GetTitle(),
                                [this, &app](const std::string& text) { MarkerUnread(app, text); });
  return read && checker_->VersionChanged();
}

TApplicationHooks::TUpgradeResult TOSUpgradeHooks::RunUpgradeWizard(
    TTallador& /*app*/, const std::string& /*old_settings*/) {
  return TUpgradeResult::Unfinished;
}

TOSUpgrade& TOSUpgradeHooks::PrepareUpgrade(TTallador& app, const std::string& old_settings) {
  if (!checker_) checker_ = MakeRef<TOSUpgrade>();
  // A fresh run: nothing of an earlier one counts.
  checker_->UpdateMarker = false;
  checker_->Finished = false;
  // The older settings are loaded first because BuildLists takes its source folders from the
  // holder.
  checker_->SetOlderSettingsLoaded(checker_->Holder().LoadSettingsFrom(old_settings));
  checker_->BuildLists(app.Settings());
  return *checker_;
}

std::function<bool()> ReportViewerRegistrar(const std::string& program_folder) {
  // The folder must end with a slash, since the name is appended directly.
  const std::string stub = program_folder + kReportStubName;
  if (!platform::FileIsPresent(stub)) return {};
  return [stub] {
    platform::ProcessLimits limits;
    limits.timeout_ms = kViewerRegistrationTimeoutMs;
    platform::ProcessRun run;
    if (platform::RunProcessWithInput(stub, {"--register"}, "", limits, run) != 0) return false;
    return run.status.exited && run.status.exit_code == 0;
  };
}
