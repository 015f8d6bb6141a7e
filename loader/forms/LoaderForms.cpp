#include "loader/forms/LoaderForms.h"

#include <vector>

#include <QComboBox>
#include <QLayout>

#include "loader/CustomLoaders.h"
#include "loader/forms/LoaderFrames.h"
#include "model/loaders/Loaders.h"

namespace loader_forms {

namespace {

// The controls of a frame that Tab reaches, in the frame's own order.
std::vector<QWidget*> TabStopsOfFrame(QWidget& frame) {
  std::vector<QWidget*> stops;
  for (QWidget* child : frame.findChildren<QWidget*>()) {
    // An editable combo box's line edit is reached through the box, and its
    // list is a window of its own.
    if (qobject_cast<QComboBox*>(child->parentWidget())) continue;
    if (child->window() != frame.window()) continue;
    if (child->focusPolicy() & Qt::TabFocus) stops.push_back(child);
  }
  return stops;
}

std::vector<std::string> FormatNamesOf(const TStreamLoader& loader) {
  std::vector<std::string> names;
  const TStreamFormatClasses& classes = loader.FormatClasses();
  for (int32_t i = 0; i < classes.Count(); ++i)
    names.push_back(classes.NameOf(classes.GetClass(i)));
  return names;
}

}  // namespace

TfrmLoader::TfrmLoader(QWidget* owner) : TfrmLoaderBase(owner) {
  setObjectName(QStringLiteral("frmLoader"));
  fmeTimeZone = MakeInitialised<TfmeTimeZone>(this);
  InsertFrame(-1, fmeTimeZone);
}

void TfrmLoader::Initialise() {
  TfrmLoaderBase::Initialise();
  OrderTabsByFrames();
}

void TfrmLoader::OrderTabsByFrames() {
  // Frames are made base first but shown in the form's own order: Tab goes
  // down the form as it is shown.
  QWidget* previous = nullptr;
  for (int i = 0; i < layout()->count(); ++i) {
    QWidget* frame = layout()->itemAt(i)->widget();
    if (!frame) continue;
    for (QWidget* stop : TabStopsOfFrame(*frame)) {
      if (previous) setTabOrder(previous, stop);
      previous = stop;
    }
  }
}

void TfrmLoader::LoadControls() { fmeTimeZone->Load(Loader()->Timezone()); }

void TfrmLoader::StoreControls() { Loader()->SetTimezone(fmeTimeZone->Text()); }

TfrmStream::TfrmStream(QWidget* owner) : TfrmLoader(owner) {
  setObjectName(QStringLiteral("frmStream"));
  fmeFormats = MakeInitialised<TfmeFormats>(this);
  InsertFrame(0, fmeFormats);
  // The frame's handlers are guarded already.
  fmeFormats->OnChange = [this] { UpdateControls(); };
}

void TfrmStream::LoadControls() {
  TfrmLoader::LoadControls();
  const auto& loader = LoaderAs<TStreamLoader>();
  fmeFormats->Load(FormatNamesOf(loader), loader.DefaultFormat());
}

void TfrmStream::StoreControls() {
  TfrmLoader::StoreControls();
  LoaderAs<TStreamLoader>().SetDefaultFormat(fmeFormats->DefaultFormat());
}

TfrmDateFormat::TfrmDateFormat(QWidget* owner) : TfrmStream(owner) {
  setObjectName(QStringLiteral("frmDateFormat"));
  fmeDateFormat = MakeInitialised<TfmeDateFormat>(this);
  InsertFrame(1, fmeDateFormat);
}

void TfrmDateFormat::LoadControls() {
  TfrmStream::LoadControls();
  fmeDateFormat->Load(LoaderAs<TDateFormatLoader>().DateParser().GetIndices());
}

void TfrmDateFormat::CheckControls() {
  TfrmStream::CheckControls();
  fmeDateFormat->Check();
}

void TfrmDateFormat::StoreControls() {
  TfrmStream::StoreControls();
  LoaderAs<TDateFormatLoader>().DateParser().SetIndices(fmeDateFormat->Text());
}

TfrmCustom::TfrmCustom(QWidget* owner) : TfrmDateFormat(owner) {
  setObjectName(QStringLiteral("frmCustom"));
  fmeIndices = MakeInitialised<TfmeIndices>(this);
  InsertFrame(-1, fmeIndices);
  fmeSeparator = MakeInitialised<TfmeSeparator>(this);
  InsertFrame(-1, fmeSeparator);
}

TCustomBaseLoader* TfrmCustom::CustomLoader() const {
  return dynamic_cast<TCustomBaseLoader*>(Loader());
}

void TfrmCustom::LoadControls() {
  TfrmDateFormat::LoadControls();
  // A date-format loader paired with this form has no field map to edit:
  // its frames are hidden rather than read from what the loader is not.
  const TCustomBaseLoader* loader = CustomLoader();
  fmeIndices->setVisible(loader != nullptr);
  fmeSeparator->setVisible(loader != nullptr);
  if (!loader) return;
  fmeIndices->SetIndices(loader->Indices());
  fmeSeparator->Load(loader->Separator());
}

void TfrmCustom::CheckControls() {
  TfrmDateFormat::CheckControls();
  if (CustomLoader()) fmeSeparator->Separator();
}

void TfrmCustom::StoreControls() {
  TfrmDateFormat::StoreControls();
  TCustomBaseLoader* loader = CustomLoader();
  if (!loader) return;
  loader->SetIndices(fmeIndices->Indices());
  loader->SetSeparator(fmeSeparator->Separator());
}

}  // namespace loader_forms
