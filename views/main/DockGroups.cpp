/*
 * Hosts a set of docks that are registered up front and made only when first needed. AddDock gives
 * a class its index and stores that index in a Views menu item and a side bar button; a click on
 * either brings it back through SelectDock to SwitchToDock. There the old dock is deactivated, the
 * new one is made if necessary and shown in the stack, and then activated. The registry, classes_
 * and created_ are all addressed by the same index.
 */
#include "views/main/DockGroups.h"

#include <QAction>
#include <QActionGroup>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>

#include "controls/QelImageLists.h"
#include "controls/SideBars.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

TfrmGroup::TfrmGroup(QWidget* parent)
    : TfrmParent(parent),
      pcViews(new QStackedWidget(this)),
      sbViews(new TQelSideBar(this)),
      splViews(new QSplitter(Qt::Horizontal, this)),
      ilSidebar_(std::make_unique<TQelImageList>(32, 32)) {
  pcViews->setObjectName(QStringLiteral("pcViews"));
  sbViews->setObjectName(QStringLiteral("sbViews"));
  sbViews->setAccessibleName(QStringLiteral("Views"));
  // The side bar gets a plain pointer; the image list stays owned by this window.
  sbViews->SetImages(ilSidebar_.get());
  sbViews->setMinimumWidth(90);
  sbViews->OnButtonClick = [this](TQelSideBar*, int32_t band, int32_t button) {
    GuardQtCall("TfrmGroup.sbViewsButtonClick", [&] {
      // The button's Tag holds the dock index, so the position of a button in its band does not
      // matter.
      SelectDock(sbViews->Bands().GetItem(band)->Buttons.GetItem(button)->Tag);
    });
  };
  splViews->setObjectName(QStringLiteral("splViews"));
  splViews->addWidget(sbViews);
  splViews->addWidget(pcViews);
  // Extra width goes to the stack of docks, the second pane.
  splViews->setStretchFactor(1, 1);
  splViews->setSizes({100, 900});
  setCentralWidget(splViews);

  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("mnuMain"));
  mnuFile = bar->addMenu(QStringLiteral("&File"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuClose = mnuFile->addAction(QStringLiteral("Close"));
  mnuClose->setObjectName(QStringLiteral("mnuClose"));
  mnuViews = bar->addMenu(QStringLiteral("&Views"));
  mnuViews->setObjectName(QStringLiteral("mnuViews"));
  N1 = mnuViews->addSeparator();
  mnuShowSidebar = mnuViews->addAction(QStringLiteral("Show Sidebar"));
  mnuShowSidebar->setObjectName(QStringLiteral("mnuShowSidebar"));
  mnuShowSidebar->setCheckable(true);
  mnuShowSidebar->setChecked(true);
  mnuTools = bar->addMenu(QStringLiteral("&Tools"));
  mnuTools->setObjectName(QStringLiteral("mnuTools"));
  mnuOptions = mnuTools->addAction(QStringLiteral("Options"));
  mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
  mnuHelp = bar->addMenu(QStringLiteral("&Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  mnuAbout = mnuHelp->addAction(QStringLiteral("About"));
  mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
  connect(mnuShowSidebar, &QAction::triggered, this,
          [this] { GuardQtCall("TfrmGroup.mnuShowSidebarClick", [this] { mnuShowSidebarClick(); }); });
  connect(mnuClose, &QAction::triggered, this,
          [this] { GuardQtCall("TfrmGroup.mnuCloseClick", [this] { mnuCloseClick(); }); });
}

// Defined here, where TQelImageList is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TfrmGroup::~TfrmGroup() = default;

void TfrmGroup::Finalise() {
  for (int32_t i = 0; i < created_.Count(); ++i) {
    // Slots of docks not made yet are null and are passed over. The docks finish before the base
    // form does.
    if (TdckParent* dock = created_.Get(i)) dock->RunFinalise();
  }
  TfrmParent::Finalise();
}

// Ignores the image index and answers one standard icon of the style; a derived class can override
// this to tell docks apart.
QIcon TfrmGroup::DockIcon(int32_t /*image*/) const {
  return style()->standardIcon(QStyle::SP_FileDialogDetailedView);
}

int32_t TfrmGroup::AddDock(const TDockClass& dock_class) {
  const int32_t index = registry_.Register(dock_class.name);
  // Has to stay in step with the registry, because GetOrCreateDock looks the class up by dock
  // index.
  classes_.push_back(dock_class);
  const int32_t image = GetDockImage(index);
  auto* item = new QAction(DockIcon(image), ToQString(dock_class.name), mnuViews);
  item->setObjectName(QStringLiteral("mnuView") + ToQString(dock_class.name));
  item->setCheckable(true);
  item->setProperty("tag", index);
  // The group is made with the first dock and found by name afterwards. It is exclusive by
  // default, so checking one item unchecks the others.
  auto* radio = mnuViews->findChild<QActionGroup*>(QStringLiteral("grpViews"));
  if (!radio) {
    radio = new QActionGroup(mnuViews);
    radio->setObjectName(QStringLiteral("grpViews"));
  }
  radio->addAction(item);
  // Inserting before the separator N1 keeps the docks above Show Sidebar, in the order they were
  // added.
  mnuViews->insertAction(N1, item);
  connect(item, &QAction::triggered, this,
          [this, index] { GuardQtCall("TfrmGroup.DoClick", [this, index] { SelectDock(index); }); });
  TQelSideBarBands& bands = sbViews->Bands();
  if (bands.Count() == 0) bands.Add()->Name = "Views";
  TQelSideBarButton* button = bands.GetItem(0)->Buttons.Add();
  button->Name = dock_class.name;
  button->ImageIndex = image;
  button->Tag = index;
  sbViews->update();
  return index;
}

TdckParent* TfrmGroup::CreateDock(const TDockClass& dock_class) {
  TdckParent* dock = dock_class.create(this);
  dock->RunInitialise();
  return dock;
}

int32_t TfrmGroup::IndexOfDock(const TdckParent* dock) const {
  for (int32_t i = created_.Count() - 1; i >= 0; --i) {
    // The null test matters: a null dock would otherwise match the first empty slot instead of
    // giving -1.
    if (dock && created_.Get(i) == dock) return i;
  }
  return -1;
}

TdckParent* TfrmGroup::GetOrCreateDock(int32_t index) {
  if (!IsDockIndex(index)) return nullptr;
  if (TdckParent* made = created_.Get(index)) return made;
  TdckParent* dock = CreateDock(classes_[static_cast<std::size_t>(index)]);
  // Stored before LoadControls, so a lookup made while the dock loads finds it instead of making a
  // second one.
  created_.Put(index, dock);
  dock->LoadControls();
  return dock;
}

TdckParent* TfrmGroup::FindDockByName(std::string_view name) {
  return GetOrCreateDock(IndexOfDockName(name));
}

int32_t TfrmGroup::ActiveDockIndex() const { return IndexOfDock(active_); }

void TfrmGroup::SwitchToDock(int32_t index) {
  // Runs while active_ still points to the old dock; Activate at the end then reaches the new one.
  Deactivate();
  TdckParent* dock = GetOrCreateDock(index);
  if (!dock) Error("Switch", "Unable to switch to a unregistered dock.");
  active_ = dock;
  // A dock becomes a page the first time it is shown; later switches only change the current page.
  if (pcViews->indexOf(dock) < 0) {
    pcViews->addWidget(dock);
    dock->UpdateLayout();
    dock->show();
  }
  pcViews->setCurrentWidget(dock);
  const QVariant context = dock->property("helpContext");
  if (context.isValid()) setProperty("helpContext", context);
  for (QAction* item : mnuViews->actions()) {
    // The separator and Show Sidebar carry no tag. An invalid QVariant converts to 0, so without
    // the isValid test they would match dock 0.
    if (item->property("tag").isValid() && item->property("tag").toInt() == index) {
      item->setChecked(true);
    }
  }
  Activate();
}

void TfrmGroup::SwitchToDockName(std::string_view name) {
  const int32_t index = IndexOfDockName(name);
  if (index >= 0) SwitchToDock(index);
}

// The clicks come through this virtual step, so a derived class can change what a click does while
// SwitchToDock stays as it is.
void TfrmGroup::SelectDock(int32_t index) { SwitchToDock(index); }

void TfrmGroup::ShowWindow() { show(); }

// The check mark of the menu item is the stored state; the side bar itself is not asked.
bool TfrmGroup::GetSidebarVisible() const { return mnuShowSidebar->isChecked(); }

void TfrmGroup::SetSidebarVisible(bool visible) {
  // setChecked does not emit triggered, so this does not call mnuShowSidebarClick again.
  mnuShowSidebar->setChecked(visible);
  sbViews->setVisible(visible);
}

// Qt has already flipped the check mark when triggered arrives, so the new state is read here.
void TfrmGroup::mnuShowSidebarClick() { SetSidebarVisible(mnuShowSidebar->isChecked()); }

void TfrmGroup::mnuCloseClick() { close(); }

void TfrmGroup::UpdateControls() {
  // Before the first switch there is no active dock, and this step, like Activate and Deactivate,
  // does nothing.
  if (active_) active_->UpdateControls();
}

void TfrmGroup::Activate() {
  if (active_) active_->Activate();
}

void TfrmGroup::Deactivate() {
  if (active_) active_->Deactivate();
}

void TfrmGroup::SaveControls() {
  TfrmParent::SaveControls();
  // Goes through every dock made so far, not just the active one, since hidden docks keep their
  // controls too.
  for (int32_t i = 0; i < created_.Count(); ++i) {
    if (TdckParent* dock = created_.Get(i)) dock->SaveControls();
  }
}
