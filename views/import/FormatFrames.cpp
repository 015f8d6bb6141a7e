/*
 * Wraps a TFormatChoice in a drop-down of all registered formats and supplies the loader
 * properties dialog that runs unless another run has been set. A pick goes from cboFormatsChange
 * to SelectByName and then to UpdateControls, which shows the loader's name and raises OnChange.
 * Setting, editing or resetting the loader does not refresh the drop-down, so the owner calls
 * UpdateControls afterwards. Neither SetLoader nor SelectByName lets an empty result replace the
 * loader.
 */
#include "views/import/FormatFrames.h"

#include <QPainter>
#include <QVBoxLayout>

#include "app/imports/LoaderActions.h"
#include "controls/ComboBoxes.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtGuards.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "views/import/LoaderDialogs.h"

bool RunLoaderDialog(TLoaderEngine& engine, TRef<TLoader>& loader, bool save_as_defaults,
                     TLoaderClasses* registry) {
  TLifePtr<TdlgLoader> dialog = CreateInitialised<TdlgLoader>();
  dialog->SetLoaderEngine(&engine);
  dialog->SetLoaderClasses(registry);
  dialog->SetSaveAsDefaults(save_as_defaults);
  dialog->SetLoader(loader);
  if (!dialog->Execute()) return false;
  // The dialog is gone after the return, so the caller's reference is moved to the dialog's
  // loader, which may be a different object from the one passed in.
  loader = TRef<TLoader>::Linked(dialog->Loader());
  return true;
}

const TLoaderDialogRun& CurrentLoaderDialogRun() {
  // The result is a reference, so the default run has to be static to outlive the call. The slot
  // is looked at on each call, and a run set later takes effect from the next one.
  static const TLoaderDialogRun kLoaderDialog = RunLoaderDialog;
  return LoaderDialogRun() ? LoaderDialogRun() : kLoaderDialog;
}

TfmeFormat::TfmeFormat(QWidget* parent) : TfmeTallador(parent), cboFormats(new TQelComboBox(this)) {
  setObjectName(QStringLiteral("fmeFormat"));
  cboFormats->setObjectName(QStringLiteral("cboFormats"));
  cboFormats->setAccessibleName(QStringLiteral("Format"));
  cboFormats->setMaxVisibleItems(12);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(cboFormats);
  // Focus given to the frame passes to the drop-down.
  setFocusProxy(cboFormats);
  cboFormats->OnPrepare = [this](TQelComboBox* sender, QPainter& canvas, int32_t index,
                                 QStyle::State state) {
    cboFormatsPrepare(sender, canvas, index, static_cast<int>(state));
  };
  cboFormats->OnChange = [this](QObject*) { cboFormatsChange(); };
}

TfmeFormat::~TfmeFormat() = default;

void TfmeFormat::Initialise() {
  TfmeTallador::Initialise();
  // This replaces a loader set earlier, so SetLoader belongs after initialisation.
  choice_.SetLoader(MakeRef<TLoader>());
}

void TfmeFormat::SetLoader(TRef<TLoader> loader) {
  if (loader) choice_.SetLoader(std::move(loader));
}

bool TfmeFormat::EditProperties(bool save_as_defaults) {
  // The drop-down lists the engine's whole registry, so there is no narrower table to hand to the
  // dialog.
  return choice_.EditProperties(save_as_defaults, nullptr, CurrentLoaderDialogRun());
}

bool TfmeFormat::ResetDefaults() {
  choice_.ResetDefaults();
  return true;
}

void TfmeFormat::SelectByName(const std::string& name) {
  // The engine is asked directly because the SelectByName of choice_ would clear the loader and
  // raise the flag even for a name that cannot be made.
  TRef<TLoader> loader = LoaderEngine() ? LoaderEngine()->LoaderFor(name) : TRef<TLoader>();
  if (!loader) return;
  choice_.SetLoader(std::move(loader));
  choice_.SetChanged(true);
}

void TfmeFormat::UpdateControls() {
  TfmeTallador::UpdateControls();
  const std::string name = Loader() ? Loader()->FormatName() : std::string();
  TQelComboItems& items = *cboFormats->Items();
  // Without an engine, or with an empty registry, the list stays empty and the next refresh tries
  // to fill it again.
  if (items.Count() == 0 && LoaderEngine()) {
    const TLoaderClasses& registry = LoaderEngine()->Registry();
    for (int32_t i = 0; i < registry.Count(); ++i) cboFormats->AddItem(registry.GetFormatName(i));
  }
  // The selection stays -1 when no item carries the loader's name; the edit item still shows that
  // name.
  int32_t selected = -1;
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (StringCompareInsensitive(items.Item(i)->Name(), name) == 0) selected = i;
  }
  cboFormats->EditItem()->SetName(name);
  cboFormats->SetSelected(selected);
  cboFormats->UpdateItems();
  if (OnChange) OnChange(this);
}

// Nothing is drawn here: the method only sets the brush, pen and font of the canvas for the item.
void TfmeFormat::cboFormatsPrepare(TQelComboBox* sender, QPainter& canvas, int32_t index,
                                   int state) {
  const QPalette& colours = sender->palette();
  if (state & QStyle::State_Selected) {
    canvas.setBrush(colours.color(QPalette::Highlight));
    canvas.setPen(colours.color(QPalette::HighlightedText));
  } else {
    canvas.setBrush(colours.color(QPalette::Base));
    // Grey text while the frame is disabled.
    canvas.setPen(colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                QPalette::Text));
  }
  QFont font = canvas.font();
  const TQelComboItems& items = *sender->Items();
  // The range test comes first because index may lie outside the list, -1 for instance; such an
  // item gets a plain font and Item is not called.
  font.setBold(index >= 0 && index < items.Count() &&
               choice_.HasSavedDefaultsFor(items.Item(index)->Name()));
  canvas.setFont(font);
}

void TfmeFormat::cboFormatsChange() {
  const int32_t index = cboFormats->Selected();
  const TQelComboItems& items = *cboFormats->Items();
  if (index < 0 || index >= items.Count()) return;
  const std::string name = items.Item(index)->Name();
  // Picking the same name again keeps the loader and its edited settings. It also ends the matter
  // should SetSelected in UpdateControls raise a change, since the names then agree.
  if (Loader() && StringCompareInsensitive(Loader()->FormatName(), name) == 0) return;
  SelectByName(name);
  UpdateControls();
}
