// The split itself: the criteria prepared from the choices, the engine run
// on its worker while the progress page polls it, and the wizard's start
// from the running application.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/AnalysisModules.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ProfilesModules.h"
#include "app/modules/StoragesModules.h"
#include "app/splits/SplitActions.h"
#include "app/splits/SplitOutputs.h"
#include "controls/ComboBoxes.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Summaries.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/Paths.h"
#include "views/docks/ProgressFrames.h"
#include "views/splitter/SplitterRules.h"
#include "views/splitter/StorageSplitterWizards.h"

namespace {

// Shown by btnStopClick at once, and again by RunSplit when RunEngine answers false.
constexpr char kSplitterInterrupted[] =
    "Storage Split failed due to user interruption. Click Next to continue.";
constexpr char kSplitterCompleted[] = "Storage Split completed successfully. Click Next to continue.";
// Outputs named on the page, at most, when a split left some unwritten.
constexpr std::size_t kSplitterNamesShown = 20;

// What a failed or stopped split did not write over storages of earlier
// splits; empty when nothing.
std::string SplitterNotWrittenNote(const TSplitOutputs& outputs) {
  // An empty answer leaves RunSplit's result text as it is; otherwise the leading line break puts
  // the note below that text.
  if (outputs.NotWritten().empty()) return {};
  return "\nNot written, as storages of these names were already in the folder: " +
         SplitOutputTitles(outputs.NotWritten(), kSplitterNamesShown) + ".";
}

}  // namespace

// Turns the two chosen texts into the summary and access that RunSplit hands to the engine, so it
// has to run first. Both are made anew on each call: when the user goes back and picks another
// alias, nothing of the earlier choice stays in access_.
void TwizStorageSplitter::PrepareCriteria() {
  const TSplitCriteria criteria =
      SplitCriteriaFor(ToStdString(cbDrilldown->currentText()), ToStdString(cbAliases->currentText()));
  const TDrilldowns& registry = Drilldowns ? *Drilldowns : StandardDrilldowns();
  summary_ = registry.CreateByName(criteria.summary);
  access_ = MakeRef<TGroupAccess>();
  access_->SetCatalogue(Catalogue);
  // Without an alias, a catalogue or a matching TStringAliases group, access_ stays closed, which
  // is why RunSplit asks IsOpen before closing it.
  if (!criteria.alias.empty() && Catalogue) {
    if (auto* alias = AdvCast<TStringAliases>(Catalogue->FindGroup(criteria.alias))) {
      access_->SetFile(alias);
      access_->SetChained(!alias->Relation().empty());
      access_->Open();
    }
  }
}

// The progress frame polls this through OnProgress; 0.0 is the answer while no engine is set.
double TwizStorageSplitter::GetProgress() const { return engine_ ? engine_->Progress() : 0.0; }

// Calls Execute once per pass while the engine is Active. A stop from OnPoll or the button does
// not break the loop itself: the pass goes on to Execute, the loop ends once Active turns false,
// and Stopped then decides the answer.
bool TwizStorageSplitter::RunEngine(TSplitEngine* engine) {
  if (!engine || !engine->Ready()) return false;
  engine->Initialise();
  try {
    while (engine->Active()) {
      fmeProgress->Update();
      if (OnPoll) OnPoll(*engine);
      engine->Execute();
    }
  } catch (...) {
    // A raise from the frame, OnPoll or the engine must not leave the engine running, so it is
    // stopped and finalised before RunSplit's handler gets the error.
    engine->Stop();
    engine->Finalise();
    throw;
  }
  engine->Finalise();
  return !engine->Stopped();
}

void TwizStorageSplitter::RunSplit() {
  pgProgress->BackPage = nullptr;
  pgProgress->NextPage = nullptr;
  SetCurrent(pgProgress);
  pgProgress->repaint();
  SetBusy(true);
  SetNextEnabled(false);
  SetBackEnabled(false);
  SetCancelEnabled(false);
  btnStop->setVisible(true);
  lblComplete->setVisible(false);
  // Success is preset; a stop, a false answer from RunEngine or an error replaces it.
  lblComplete->setText(QString::fromLatin1(kSplitterCompleted));
  TRef<TSplitEngine> engine;
  try {
    const int32_t row = cbStorages->currentIndex();
    // The combo's row is the index into Storages, so both must keep the same order. Row -1
    // (nothing chosen) gives a null storage and an empty caption.
    TStorage* storage = Storages && row >= 0 && row < Storages->Count() ? Storages->GetStorage(row) : nullptr;
    engine = MakeRef<TSplitEngine>();
    // The local reference owns the engine; engine_ only lets btnStopClick and GetProgress reach it
    // during the run.
    engine_ = engine.get();
    engine->SetStorage(storage);
    engine->SetSummary(summary_.get());
    engine->SetAccess(access_.get());
    engine->SetOutputFolder(ToStdString(edtOutput->text()));
    std::vector<std::string> open_files;
    for (int32_t i = 0; Storages && i < Storages->Count(); ++i) {
      open_files.push_back(Storages->GetStorage(i)->Path());
    }
    engine->SetOpenStorageFiles(std::move(open_files));
    engine->SetRegistry(Drilldowns);
    engine->SetProfilerSource(Profilers);
    fmeProgress->OnProgress = [this] { return GetProgress(); };
    fmeProgress->OnUpdate = [] {};
    const std::string folder = ToStdString(edtOutput->text());
    lblInputStorage->setText(storage ? ToQString(Storages->DisplayName(storage->Path())) : QString());
    lblInputStorage->setToolTip(lblInputStorage->text());
    lblOutputFolder->setText(ToQString(SplitFolderCaption(folder, StoragesFolder)));
    lblOutputFolder->setToolTip(ToQString(folder));
    fmeProgress->Start();
    if (!RunEngine(engine.get())) lblComplete->setText(QString::fromLatin1(kSplitterInterrupted));
    fmeProgress->Stop();
    // The bar is filled for a stopped split too; the label below tells the outcomes apart.
    fmeProgress->pbStatus->setValue(fmeProgress->pbStatus->maximum());
    if (access_->IsOpen()) access_->Close();
    btnStop->setVisible(false);
    lblComplete->setVisible(true);
  } catch (const std::exception& error) {
    std::string message = error.what();
    if (const auto* advanced = dynamic_cast<const EAdvanced*>(&error)) message = advanced->Reason();
    lblComplete->setText(
        ToQString("Storage Split failed due to an error: \"" + message + "\". Click Next to continue."));
    lblComplete->setVisible(true);
    btnStop->setVisible(false);
    if (access_->IsOpen()) access_->Close();
  }
  // Still null if the failure came before the engine was made. Standing after the handler, this
  // adds the note to a stopped or failed split alike.
  if (engine) {
    const std::string note = SplitterNotWrittenNote(engine->Action().Outputs());
    if (!note.empty()) lblComplete->setText(lblComplete->text() + ToQString(note));
  }
  // Cleared before the owning reference goes, so that neither Stop nor the progress poll can reach
  // a released engine.
  engine_ = nullptr;
  engine = nullptr;
  SetNextEnabled(true);
  SetCancelEnabled(true);
  SetBackEnabled(false);
  SetBusy(false);
}

void TwizStorageSplitter::btnStopClick() {
  if (engine_) engine_->Stop();
  lblComplete->setText(QString::fromLatin1(kSplitterInterrupted));
}

// A module the application lacks leaves its pointer null; PrepareCriteria then falls back to the
// standard drilldowns or does without aliases. Everything is set before RunInitialise and Execute.
bool RunStorageSplitterWizard(TTallador& app, QWidget* owner) {
  TLifePtr<TwizStorageSplitter> wizard(new TwizStorageSplitter(owner));
  auto* storages = AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages));
  if (storages) wizard->Storages = &storages->Storages();
  if (TAliasesModule* aliases = AliasesModuleOf(app)) wizard->Catalogue = &aliases->Catalogue();
  if (TDrilldownModule* drilldowns = DrilldownModuleOf(app)) wizard->Drilldowns = &drilldowns->Drilldowns();
  wizard->Profilers = ProfilesModuleOf(app);
  wizard->Settings = &app.Settings();
  wizard->StoragesFolder = app.Settings().Paths().GetMatch("Storages");
  wizard->RunInitialise();
  return wizard->Execute();
}
