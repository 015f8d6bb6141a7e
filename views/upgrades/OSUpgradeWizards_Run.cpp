// The upgrade itself, run on a worker while the review page shows each step
// and the progress, and the wizard's start from the running application.

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "app/OSUpgradeHooks.h"
#include "app/OSUpgrades.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/modules/BrowseModules.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/widgets/QtStrings.h"
#include "views/upgrades/OSUpgradeWizards.h"

namespace {

constexpr char kOSUpgradeCompleteText[] =
    "The upgrade process is now complete. Press Next to proceed to the final page of the Wizard.";
constexpr char kOSUpgradeProblemsText[] =
    "The Wizard has encountered problems while trying to prepare Tallador to run under your new "
    "operating system. You will not be able to run Tallador until these problems have been "
    "resolved. Please contact Vorlex Support.";

// What the worker reports, handed to the window on its next pass.
struct TOSUpgradeReports {
  // Guards `pending` only. `done` is atomic and is read without the lock.
  std::mutex lock;
  std::vector<std::pair<bool, std::string>> pending;  // (logged, text)
  // Set after the worker's last report, so once it reads true nothing more is added to `pending`.
  std::atomic<bool> done{false};

  void Add(bool logged, const std::string& text) {
    const std::lock_guard<std::mutex> guard(lock);
    pending.emplace_back(logged, text);
  }
  // Empties the queue in one exchange under the lock. The window then updates its widgets with the
  // lock released, so a slow repaint does not hold up the worker's next Add.
  std::vector<std::pair<bool, std::string>> Take() {
    const std::lock_guard<std::mutex> guard(lock);
    return std::exchange(pending, {});
  }
};

// Copies by way of the saved form: `from` is written to a memory stream and `to` is loaded from
// it.
void CopyOSUpgradeSettings(TSettings& from, TSettings& to) {
  auto memory = MakeRef<TAdvStretchMemory>();
  from.SaveToStream(memory.get());
  // Writing leaves the position at the end of the data; without the rewind the load would start
  // there and find nothing.
  memory->SetPosition(0);
  to.LoadFromStream(memory.get());
}

}  // namespace

// Runs on the main thread and returns only when the worker has ended, keeping the window alive
// meanwhile by pumping events itself. It does nothing without a checker and settings, during a
// run, or after one.
void TwizOSUpgrade::RunUpgrade() {
  if (!Checker || !Settings || running_ || upgraded_) return;
  // Set before any event is pumped, so a click handled inside the loop below can neither start a
  // second run nor pass MayClose.
  running_ = true;
  SetNextEnabled(false);
  SetBackEnabled(false);
  SetCancelEnabled(false);
  lblUpgradeAction->setVisible(true);
  SetBusy(true);
  TOSUpgradeChoices choices;
  choices.standard = rbStandardUpgrade->isChecked();
  choices.retain_userdata = rbRetainUserdata->isChecked();
  choices.retain_settings = rbRetainSettings->isChecked();
  if (choices.standard) {
    RestoreBuiltUserdata();
  } else if (userdata_) {
    userdata_->Enabled = choices.retain_userdata;
  }
  // The worker retains the settings into a copy; the program's own are
  // changed here, on the main thread, once it is done.
  auto working = MakeRef<TSettings>();
  CopyOSUpgradeSettings(*Settings, *working);
  TOSUpgradeRun run(*Checker, *working, choices);
  // One unit per step. Each logged report advances the bar by one, held at the maximum, while a
  // shown text only changes the label.
  barProgress->setRange(0, run.StepCount());
  barProgress->setValue(0);
  memProgress->clear();
  TOSUpgradeReports reports;
  // Both callbacks are called on the worker, where widgets must not be touched, so they only queue
  // text for show_reports.
  run.showing = [&reports](const std::string& text) { reports.Add(false, text); };
  run.logged = [&reports](const std::string& text) { reports.Add(true, text); };
  run.registrar = Registrar;
  bool succeeded = false;
  bool crashed = false;
  // An exception leaving a thread's function would end the program, so everything is caught and
  // noted. The two plain flags need no lock because they are read only after the join.
  std::thread worker([&] {
    try {
      succeeded = run.Run();
    } catch (...) {
      crashed = true;
    }
    // Reached after success and after an exception alike; otherwise the polling loop would never
    // end.
    reports.done = true;
  });
  auto show_reports = [&] {
    for (const auto& [logged, text] : reports.Take()) {
      if (logged) {
        memProgress->appendPlainText(ToQString(text));
        barProgress->setValue(std::min(barProgress->value() + 1, barProgress->maximum()));
      } else {
        lblUpgradeAction->setText(ToQString(text));
      }
    }
  };
  // Each pass drains the reports, handles events for at most 50 ms and then sleeps 10 ms, so an
  // idle window does not keep a processor busy.
  while (!reports.done) {
    show_reports();
    if (OnPoll) OnPoll();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  worker.join();
  // Picks up reports queued between the loop's last drain and the moment `done` was set.
  show_reports();
  if (crashed) {
    // Not a step's failure (those are caught by the run): the run stopped.
    memProgress->appendPlainText(QStringLiteral("Upgrade : Failed"));
    lblUpgradeAction->setText(QString::fromLatin1(kOSUpgradeDoneText));
    // With Finished set and the marker refused, RunOSUpgradeWizard answers Completed, not
    // CompletedWriteMarker.
    Checker->UpdateMarker = false;
    Checker->Finished = true;
  }
  if (choices.standard || choices.retain_settings) CopyOSUpgradeSettings(*working, *Settings);
  if (!succeeded || crashed) {
    pgLast->SetText(std::string(kOSUpgradeProblemsText) + "\n\nEmail : " + kSupportAddress);
  }
  // From here `upgraded_` takes over from `running_` in holding MayClose false, so the window
  // stays open until the last page.
  running_ = false;
  upgraded_ = true;
  SetBusy(false);
  lblUpgradeAction->setText(lblUpgradeAction->text() + QStringLiteral("\n") +
                            QString::fromLatin1(kOSUpgradeCompleteText));
  btnNext->setText(QStringLiteral("&Next >"));
  UpdateButtons();
}

// The checker, settings and registrar must be in place before RunInitialise and Execute. The
// result is read from the checker, not from how the wizard was closed.
TApplicationHooks::TUpgradeResult RunOSUpgradeWizard(TTallador& app, TOSUpgrade& checker,
                                                     QWidget* owner) {
  TLifePtr<TwizOSUpgrade> wizard(new TwizOSUpgrade(owner));
  wizard->SetActions(&checker);
  wizard->Settings = &app.Settings();
  wizard->Registrar = ReportViewerRegistrar(app.ProgramFolder());
  wizard->RunInitialise();
  wizard->Execute();
  using TResult = TApplicationHooks::TUpgradeResult;
  if (!checker.Finished) return TResult::Unfinished;
  return checker.UpdateMarker ? TResult::CompletedWriteMarker : TResult::Completed;
}
