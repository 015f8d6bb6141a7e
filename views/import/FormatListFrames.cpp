/*
 * Shows the loader formats as a list with a state image marking the chosen one, and puts a toolbar
 * with support commands above it. The list view is given just a row count and fetches the cells of
 * a row through vewFormatsData, which takes them from the TFormatChoice. The owner calls
 * FilterLoaders to fill the table and then UpdateControls, which passes the new count to the view;
 * only then can FocusCurrent find its row. The loader engine and the browse module are looked up
 * in the running application when first needed.
 */
#include "views/import/FormatListFrames.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/Talladors.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/BrowseModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/ToolBars.h"
#include "foundation/widgets/QtGuards.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "views/import/FormatFrames.h"
#include "views/import/StorageImages.h"

namespace {

// The colour is stored with blue in the high byte and red in the low one, so FF is the blue part
// and the two F0 are green and red.
constexpr TColor kFormatListOddRowColour = 0xFFF0F0;  // RGB 240, 240, 255
constexpr int32_t kFormatNameWidth = 220;

}  // namespace

TfmeFormats::TfmeFormats(QWidget* parent)
    : TfmeTallador(parent), vewFormats(new TQelView(this)), states_(MakeStorageRadioImages(style())) {
  setObjectName(QStringLiteral("fmeFormats"));
  vewFormats->setObjectName(QStringLiteral("vewFormats"));
  vewFormats->setAccessibleName(QStringLiteral("Formats"));
  vewFormats->setFocusPolicy(Qt::StrongFocus);
  // The view borrows the image list, which this frame owns.
  vewFormats->SetStates(states_.get());
  vewFormats->Columns()->Footer = false;
  // The captions that vewFormatsData adds must keep this order: the name first, then the
  // description.
  vewFormats->Columns()->AddColumn()->Header = "Name";
  vewFormats->Columns()->AddColumn()->Header = "Description";
  vewFormats->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewFormatsData(row, item); };
  vewFormats->OnFind = [this](TQelView*, const std::string& text, int32_t& row) {
    return vewFormatsFind(text, row);
  };
  vewFormats->OnResize = [this](TQelView*) { UpdateLayout(); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewFormats);
}

// The view is a child widget and is deleted by the QWidget destructor, after the members of this
// class. Without this call it would hold a pointer to an image list already destroyed.
TfmeFormats::~TfmeFormats() { vewFormats->SetStates(nullptr); }

// An empty reference is accepted and clears the choice. The view is not repainted here;
// UpdateControls or FocusCurrent does that.
void TfmeFormats::SetLoader(TRef<TLoader> loader) { choice_.SetLoader(std::move(loader)); }

// Once found, the engine is kept in choice_ and not looked up again. Without an application or a
// storages module the result is null, and the next call tries again. The engine belongs to the
// module, so it must not be used after the module has gone.
TLoaderEngine* TfmeFormats::GetLoaderEngine() {
  if (!choice_.Engine()) {
    if (TTallador* application = TalladorApplication()) {
      if (auto* storages = AdvCast<TStoragesModule>(application->Module(TModuleKind::Storages))) {
        choice_.SetEngine(&storages->LoaderEngine());
      }
    }
  }
  return choice_.Engine();
}

bool TfmeFormats::HasSettingsForm() {
  // The call is made for its effect: choice_ answers false as long as it has no engine. The
  // methods below start the same way for the same reason.
  GetLoaderEngine();
  return choice_.HasSettingsForm();
}

bool TfmeFormats::HasSavedDefaults() {
  GetLoaderEngine();
  return choice_.HasSavedDefaults();
}

bool TfmeFormats::EditProperties(bool save_as_defaults) {
  GetLoaderEngine();
  // The listed table goes along, so the dialog looks for the settings form among the classes
  // offered here.
  return choice_.EditProperties(save_as_defaults, &choice_.Listed(), CurrentLoaderDialogRun());
}

void TfmeFormats::ResetDefaults() {
  GetLoaderEngine();
  choice_.ResetDefaults();
}

bool TfmeFormats::SelectIndex(int32_t row) {
  GetLoaderEngine();
  // A row out of range or already chosen gives false, and the view is left alone.
  if (!choice_.SelectIndex(row)) return false;
  FocusCurrent();
  return true;
}

void TfmeFormats::SelectByName(const std::string& name) {
  GetLoaderEngine();
  // If the engine has no loader for the name, the choice becomes empty and FocusCurrent looks for
  // the "Unknown" row.
  choice_.SelectByName(name);
  FocusCurrent();
}

void TfmeFormats::FocusCurrent() {
  const int32_t row = choice_.IndexOfCurrent();
  // A format that is not listed gives -1, which is not a valid row, so the current row stays where
  // it was.
  if (vewFormats->ValidRow(row)) vewFormats->SetItemIndex(row);
  // The state images follow the chosen loader, not the current row, so a repaint is needed even
  // when the row has not moved.
  vewFormats->viewport()->update();
}

void TfmeFormats::FilterLoaders(bool database) {
  GetLoaderEngine();
  // Only the table changes here. The view keeps its old row count until UpdateControls runs.
  choice_.FilterLoaders(database);
}

void TfmeFormats::UpdateControls() {
  TfmeTallador::UpdateControls();
  vewFormats->SetItemCount(choice_.ListedCount());
  UpdateLayout();
  vewFormats->viewport()->update();
}

// With a viewport of 600 and a state image of 16, the description gets 600 - 220 - 16 - 10 = 354.
// In a viewport of 250 only 4 would be left, so the lower limit of 40 applies.
void TfmeFormats::UpdateLayout() {
  TQelColumns& columns = *vewFormats->Columns();
  columns.GetColumn(0)->Width = kFormatNameWidth;
  // The description takes the rest, less the state image and a margin.
  columns.GetColumn(1)->Width =
      std::max(40, vewFormats->viewport()->width() - kFormatNameWidth - states_->Width() - 10);
  vewFormats->UpdateScrollBars();
}

void TfmeFormats::vewFormatsData(int32_t row, TQelItem& item) {
  // The view may still ask for rows by an older, larger count after the table has been filtered;
  // those rows stay blank.
  if (row < 0 || row >= choice_.ListedCount()) return;
  // Rows count from 0, so the first has the window colour and the second the tint.
  item.Color = row % 2 ? kFormatListOddRowColour : clWindow;
  item.State = choice_.RowState(row);
  item.Captions()->Add(choice_.RowName(row));
  item.Captions()->Add(choice_.RowDescription(row));
}

// On entry row is where the search starts, on success it is the row found. It is left unchanged
// when nothing matches.
bool TfmeFormats::vewFormatsFind(const std::string& text, int32_t& row) {
  const int32_t found = choice_.FindRow(text, row);
  if (found < 0) return false;
  row = found;
  return true;
}

TfmeChooseFormat::TfmeChooseFormat(QWidget* parent)
    : TfmeTallador(parent),
      fmeFormats(new TfmeFormats(this)),
      tbFormats(new QToolBar(this)),
      btnSupport(new TAdvToolButton(tbFormats)),
      pmFormatSupport(new QMenu(this)),
      EmailSupport1(new QAction(QStringLiteral("Email Vorlex Support"), this)),
      RequestaNewFormat1(new QAction(QStringLiteral("Request a New Format"), this)),
      Whatsmyformat1(new QAction(QStringLiteral("What's my Format?"), this)),
      btnProperties(new QAction(QStringLiteral("Format Properties..."), this)),
      btnCustom(new QAction(QStringLiteral("Use Custom Format"), this)) {
  setObjectName(QStringLiteral("fmeChooseFormat"));
  tbFormats->setObjectName(QStringLiteral("tbFormats"));
  tbFormats->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnSupport->setObjectName(QStringLiteral("btnSupport"));
  btnSupport->setText(QStringLiteral("Support"));
  btnSupport->setMenu(pmFormatSupport);
  // The button has two parts: its face raises clicked, which starts the support mail at once, and
  // its arrow opens the menu.
  btnSupport->setPopupMode(QToolButton::MenuButtonPopup);
  btnSupport->setFocusPolicy(Qt::TabFocus);
  pmFormatSupport->setObjectName(QStringLiteral("pmFormatSupport"));
  EmailSupport1->setObjectName(QStringLiteral("EmailSupport1"));
  RequestaNewFormat1->setObjectName(QStringLiteral("RequestaNewFormat1"));
  Whatsmyformat1->setObjectName(QStringLiteral("Whatsmyformat1"));
  btnProperties->setObjectName(QStringLiteral("btnProperties"));
  btnCustom->setObjectName(QStringLiteral("btnCustom"));
  pmFormatSupport->addAction(EmailSupport1);
  pmFormatSupport->addAction(RequestaNewFormat1);
  pmFormatSupport->addAction(Whatsmyformat1);
  tbFormats->addWidget(btnSupport);
  tbFormats->addAction(btnProperties);
  tbFormats->addAction(btnCustom);
  // The toolbar makes its own buttons for these actions, so they can be fetched only after
  // addAction. Toolbar buttons made this way take no keyboard focus by default; the policy set
  // here lets Tab reach them.
  for (QAction* action : {btnProperties, btnCustom}) {
    if (QWidget* button = tbFormats->widgetForAction(action)) {
      button->setObjectName(action->objectName());
      button->setFocusPolicy(Qt::TabFocus);
    }
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tbFormats);
  // The stretch of 1 gives the list all the spare height.
  layout->addWidget(fmeFormats, 1);
  connect(btnSupport, &QToolButton::clicked, this,
          [this] { GuardQtCall("TfmeChooseFormat.EmailSupport1Click", [this] { EmailSupport1Click(); }); });
  connect(EmailSupport1, &QAction::triggered, this,
          [this] { GuardQtCall("TfmeChooseFormat.EmailSupport1Click", [this] { EmailSupport1Click(); }); });
  connect(RequestaNewFormat1, &QAction::triggered, this, [this] {
    GuardQtCall("TfmeChooseFormat.RequestANewFormat1Click", [this] { RequestANewFormat1Click(); });
  });
}

TfmeChooseFormat::~TfmeChooseFormat() = default;

// A module held in browse_ comes first. Otherwise the application is asked on each call and the
// answer is not kept; it can be null, and the mail commands then do nothing.
TBrowseModule* TfmeChooseFormat::Browse() const {
  if (browse_) return browse_;
  TTallador* application = TalladorApplication();
  return application ? AdvCast<TBrowseModule>(application->Module(TModuleKind::Browse)) : nullptr;
}

void TfmeChooseFormat::UpdateControls() {
  TfmeTallador::UpdateControls();
  // The order matters: this sets the row count, against which FocusCurrent checks the row it wants
  // to make current.
  fmeFormats->UpdateControls();
  fmeFormats->FocusCurrent();
  btnProperties->setEnabled(fmeFormats->HasSettingsForm());
}

void TfmeChooseFormat::EmailSupport1Click() {
  if (TBrowseModule* browse = Browse()) browse->MailSupport("", "", "");
}

void TfmeChooseFormat::RequestANewFormat1Click() {
  // Only the second argument differs from the plain support mail, which leaves all three empty.
  if (TBrowseModule* browse = Browse()) browse->MailSupport("", "new format request", "");
}
