/*
 * Builds the options dialog as a row of tabbed pages and connects its controls to their handlers.
 * The constructor walks a table of pages, makes a widget for each and lets a Build method fill it;
 * the appearance and report frames are put on their pages afterwards. Initialise later fills the
 * drop-down lists, taking the report styles from a folder named in the settings, so SetSettings
 * has to come first. A tab's position doubles as its TOptionsPage value, which the constructor,
 * SetPageIndex and HelpContext all depend on.
 */
#include "views/options/DialogOptions.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/TalladorFolders.h"
#include "controls/PageControls.h"
#include "controls/QelView.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/Paths.h"
#include "views/options/FrameAppearance.h"
#include "views/options/FrameEmail.h"
#include "views/options/FrameTemplateOptions.h"

namespace {

// Hands back the pointer in its own type, so a control can be made, named and stored in one
// expression.
template <class Widget>
Widget* NamedOptionsControl(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QCheckBox* NewOptionsCheck(QWidget* page, const char* name, const char* caption) {
  return NamedOptionsControl(new QCheckBox(QString::fromUtf8(caption), page), name);
}

// The accessible name is given separately because the visible caption is a label of its own.
QComboBox* NewOptionsCombo(QWidget* page, const char* name, const char* accessible) {
  auto* combo = NamedOptionsControl(new QComboBox(page), name);
  combo->setAccessibleName(QString::fromUtf8(accessible));
  return combo;
}

QLineEdit* NewOptionsEdit(QWidget* page, const char* name, const char* accessible) {
  auto* edit = NamedOptionsControl(new QLineEdit(page), name);
  edit->setAccessibleName(QString::fromUtf8(accessible));
  return edit;
}

// A caption above or beside a control, which Alt and its letter focus.
QLabel* OptionsLabel(QWidget* page, const char* caption, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(caption), page);
  // Long captions wrap, so they do not force the dialog wider. A label that sits in a row with its
  // control may need this turned off again, as on the email page.
  label->setWordWrap(true);
  // Without a buddy the label is plain explanatory text and has no control to focus.
  if (buddy) label->setBuddy(buddy);
  return label;
}

// Clears first, so that filling the same box a second time does not double its entries.
void FillOptionsCombo(QComboBox* combo, const std::vector<std::string>& items) {
  combo->clear();
  for (const std::string& item : items) combo->addItem(ToQString(item));
}

}  // namespace

TdlgOptions::TdlgOptions(QWidget* parent)
    : TdlgTallador(parent),
      pcOptions(NamedOptionsControl(new TQelPageControl(pnlClient), "pcOptions")),
      paths_(new TPaths()),
      sorts_(new TAdvStringMatch()) {
  setObjectName(QStringLiteral("dlgOptions"));
  setWindowTitle(QStringLiteral("Options & Settings"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  pcOptions->setAccessibleName(QStringLiteral("Options pages"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pcOptions);
  // Pairs a page with the member function that fills it; a null function leaves the page empty for
  // the code after the loop.
  struct Page {
    TOptionsPage page;
    void (TdlgOptions::*build)(QWidget*);
  };
  // The order matters: tabs are added in this order, and other code turns a TOptionsPage value
  // straight into a tab index. A new page must take the same place here as in the enum.
  const Page pages[] = {
      {TOptionsPage::General, &TdlgOptions::BuildGeneralPage},
      {TOptionsPage::Inputs, &TdlgOptions::BuildInputsPage},
      {TOptionsPage::Summaries, &TdlgOptions::BuildSummariesPage},
      {TOptionsPage::Sorting, &TdlgOptions::BuildSortingPage},
      {TOptionsPage::Charts, &TdlgOptions::BuildChartsPage},
      {TOptionsPage::Publish, &TdlgOptions::BuildPublishPage},
      {TOptionsPage::Email, &TdlgOptions::BuildEmailPage},
      {TOptionsPage::Locations, &TdlgOptions::BuildLocationsPage},
      {TOptionsPage::Appearance, nullptr},
      {TOptionsPage::Reports, nullptr},
  };
  for (const Page& p : pages) {
    auto* page = new QWidget(pcOptions);
    const std::string caption = OptionsPageCaption(p.page);
    // The object name is "ts" followed by the caption, so a caption of "Inputs" gives "tsInputs".
    // Changing a caption changes the name too.
    page->setObjectName(ToQString("ts" + caption));
    if (p.build) (this->*p.build)(page);
    pcOptions->addTab(page, ToQString(caption));
  }
  // Finds the page by its enum value, which works once the loop has added all the tabs. The layout
  // belongs to the page and stretches the frame over it.
  auto* appearance = new QVBoxLayout(pcOptions->widget(static_cast<int>(TOptionsPage::Appearance)));
  fmeAppearance = new TfmeAppearance(pcOptions->widget(static_cast<int>(TOptionsPage::Appearance)));
  appearance->addWidget(fmeAppearance);
  auto* reports = new QVBoxLayout(pcOptions->widget(static_cast<int>(TOptionsPage::Reports)));
  fmeTemplateOptions =
      new TfmeTemplateOptions(pcOptions->widget(static_cast<int>(TOptionsPage::Reports)));
  reports->addWidget(fmeTemplateOptions);
  // Every page's tab in sight: the tab row sets the dialog's least width
  // (taken up when the dialog is laid out) rather than hiding the last
  // pages behind scroll arrows.
  pcOptions->setUsesScrollButtons(false);
  // Keeps captions whole; with eliding, tabs short of room could be cut to a few letters.
  pcOptions->setElideMode(Qt::ElideNone);
  SetupLists();
  // Comes after the pages are built, because it dereferences controls that the Build methods
  // create. It also means that the page change signalled when the first tab is added does not
  // reach pcOptionsChange.
  ConnectHandlers();
  resize(680, 500);
}

TdlgOptions::~TdlgOptions() = default;

// Controls are made in the order they are read on the page, since Qt's default Tab order follows
// creation, not layout. The same holds for a control added later: its place here decides when the
// Tab key reaches it.
void TdlgOptions::BuildGeneralPage(QWidget* page) {
  cboSizes = NewOptionsCombo(page, "cboSizes", "Size units");
  cboTimes = NewOptionsCombo(page, "cboTimes", "Time units");
  chkSound = NewOptionsCheck(page, "chkSound",
                             "Play the default &beep on the completion of an action or task.");
  chkSync = NewOptionsCheck(page, "chkSync",
                            "&Keep Profiles and Aliases synchronized between Vorlex applications");
  // The caption is empty for now because it contains the product name; SetProductNames fills it
  // in.
  cbxCheckForUpdatesOnStartup = NewOptionsCheck(page, "cbxCheckForUpdatesOnStartup", "");
  chkUnassigned = NewOptionsCheck(page, "chkUnassigned",
                                  "Base &Unassigned list on Storage if Analysis has not been run.");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(OptionsLabel(page, "Units used to display &size of data.", cboSizes));
  layout->addWidget(cboSizes);
  layout->addWidget(OptionsLabel(page, "Units used to display &time.", cboTimes));
  layout->addWidget(cboTimes);
  layout->addSpacing(8);
  for (QWidget* check : {chkSound, chkSync, cbxCheckForUpdatesOnStartup, chkUnassigned}) {
    layout->addWidget(check);
  }
  // The stretch at the end takes the spare height, which keeps the controls together at the top.
  layout->addStretch(1);
}

void TdlgOptions::BuildInputsPage(QWidget* page) {
  // Toggling this box runs DoRefresh, connected in ConnectHandlers.
  chkLimited = NewOptionsCheck(page, "chkLimited", "&Limited");
  edtLimit = NewOptionsEdit(page, "edtLimit", "Number of import issues");
  chkProfileOnImport =
      NewOptionsCheck(page, "chkProfileOnImport", "Calculate &Profiles on import.");
  cbxAnonymiseUsers = NewOptionsCheck(page, "cbxAnonymiseUsers", "&Anonymize Users");
  auto* limit = new QHBoxLayout();
  limit->addWidget(chkLimited);
  limit->addWidget(edtLimit);
  limit->addStretch(1);
  auto* layout = new QVBoxLayout(page);
  // No buddy here: the sentence explains the check box and the edit below it together, and the
  // check box has its own Alt letter.
  layout->addWidget(OptionsLabel(
      page, "Number of import issues that can occur in a single log file before it is skipped.",
      nullptr));
  layout->addLayout(limit);
  layout->addSpacing(8);
  layout->addWidget(chkProfileOnImport);
  layout->addWidget(cbxAnonymiseUsers);
  layout->addStretch(1);
}

// Two cost rows share a grid so that their edits and units line up; the thresholds and the column
// choices follow below it.
void TdlgOptions::BuildSummariesPage(QWidget* page) {
  chkCostSize = NewOptionsCheck(page, "chkCostSize", "Cost by si&ze of data.");
  edtCostSize = NewOptionsEdit(page, "edtCostSize", "Cost by size multiplier");
  cboCostSize = NewOptionsCombo(page, "cboCostSize", "Cost by size unit");
  cboMeasures = NewOptionsCombo(page, "cboMeasures", "Cost by size measure");
  chkCostTime = NewOptionsCheck(page, "chkCostTime", "Cost by &browsing time.");
  edtCostTime = NewOptionsEdit(page, "edtCostTime", "Cost by browsing time multiplier");
  cboCostTime = NewOptionsCombo(page, "cboCostTime", "Cost by browsing time unit");
  cboSessions = NewOptionsCombo(page, "cboSessions", "Session threshold");
  cboSessions->setEditable(true);
  // The threshold may be typed as well as picked. NoInsert keeps Enter from adding the typed text
  // to the list, so the list holds just the offered values.
  cboSessions->setInsertPolicy(QComboBox::NoInsert);
  edtPageThreshold = NewOptionsEdit(page, "edtPageThreshold", "Page view threshold");
  chkPercent =
      NewOptionsCheck(page, "chkPercent", "Show a &percentage column based on the sorted field.");
  chkIncoming = NewOptionsCheck(page, "chkIncoming", "Show the &incoming size column.");
  chkOutgoing = NewOptionsCheck(page, "chkOutgoing", "Show the &outgoing size column.");
  chkSize = NewOptionsCheck(page, "chkSize",
                            "Show the &total size column (sum of incoming and outgoing column)");
  auto* costs = new QGridLayout();
  costs->addWidget(chkCostSize, 0, 0);
  costs->addWidget(edtCostSize, 0, 1);
  costs->addWidget(new QLabel(QStringLiteral("per"), page), 0, 2);
  costs->addWidget(cboCostSize, 0, 3);
  costs->addWidget(cboMeasures, 0, 4);
  costs->addWidget(chkCostTime, 1, 0);
  costs->addWidget(edtCostTime, 1, 1);
  costs->addWidget(new QLabel(QStringLiteral("per"), page), 1, 2);
  costs->addWidget(cboCostTime, 1, 3);
  // The cells use columns 0 to 4. Column 5 is empty and takes the spare width, so the edits and
  // units stay close together on a wide dialog.
  costs->setColumnStretch(5, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(costs);
  layout->addSpacing(8);
  // The session box is the buddy, so Alt+S focuses it from this sentence; the page view sentence
  // below does the same with Alt+G.
  layout->addWidget(OptionsLabel(page,
                                 "Hits must be within this threshold time to be counted as the "
                                 "one &session (H:M:S).",
                                 cboSessions));
  layout->addWidget(cboSessions);
  layout->addWidget(OptionsLabel(page,
                                 "Hits must be within this threshold time to be counted as the "
                                 "one pa&ge view (seconds).",
                                 edtPageThreshold));
  layout->addWidget(edtPageThreshold);
  layout->addSpacing(8);
  for (QWidget* check : {chkPercent, chkIncoming, chkOutgoing, chkSize}) layout->addWidget(check);
  layout->addStretch(1);
}

void TdlgOptions::BuildSortingPage(QWidget* page) {
  hvSorting = NamedOptionsControl(new TQelView(page), "hvSorting");
  hvSorting->setAccessibleName(QStringLiteral("Default sorts"));
  btnAddSort = NamedOptionsControl(new QPushButton(QStringLiteral("&Add"), page), "btnAddSort");
  btnEditSort = NamedOptionsControl(new QPushButton(QStringLiteral("&Edit"), page), "btnEditSort");
  btnDeleteSort =
      NamedOptionsControl(new QPushButton(QStringLiteral("&Delete"), page), "btnDeleteSort");
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(btnAddSort);
  buttons->addWidget(btnEditSort);
  buttons->addWidget(btnDeleteSort);
  auto* layout = new QVBoxLayout(page);
  // The stretch factor gives the list the spare height, while the buttons keep their own.
  layout->addWidget(hvSorting, 1);
  layout->addLayout(buttons);
}

void TdlgOptions::BuildChartsPage(QWidget* page) {
  cboChartType = NewOptionsCombo(page, "cboChartType", "Type of chart");
  cboKeep = NewOptionsCombo(page, "cboKeep", "Number of items to display in the chart");
  cboKeep->setEditable(true);
  // As with the session threshold, a typed number is accepted without becoming a list entry.
  cboKeep->setInsertPolicy(QComboBox::NoInsert);
  chkAxisXLabels = NewOptionsCheck(page, "chkAxisXLabels", "Display &X-Axis Labels");
  chkAxisYLabels = NewOptionsCheck(page, "chkAxisYLabels", "Display &Y-Axis Labels");
  chk3DView = NewOptionsCheck(page, "chk3DView", "&3D View (Pie chart only)");
  chkColor = NewOptionsCheck(page, "chkColor", "Use Standard &Deviation Colors");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(OptionsLabel(page, "&Type of chart:", cboChartType));
  layout->addWidget(cboChartType);
  layout->addWidget(OptionsLabel(page, "&Number of items to display in the chart:", cboKeep));
  layout->addWidget(cboKeep);
  layout->addSpacing(8);
  for (QWidget* check : {chkAxisXLabels, chkAxisYLabels, chk3DView, chkColor}) {
    layout->addWidget(check);
  }
  layout->addStretch(1);
}

void TdlgOptions::BuildPublishPage(QWidget* page) {
  edtLogo = NewOptionsEdit(page, "edtLogo", "Logo");
  btnLogo = NamedOptionsControl(new QPushButton(QStringLiteral("&Browse"), page), "btnLogo");
  edtCompany = NewOptionsEdit(page, "edtCompany", "Company");
  memDescription = NamedOptionsControl(new QPlainTextEdit(page), "memDescription");
  memDescription->setAccessibleName(QStringLiteral("Description"));
  // Tab moves on to the next control. By default a plain text edit takes the key as a tab
  // character, and the keyboard user would be stuck in the description.
  memDescription->setTabChangesFocus(true);
  cboStyle = NewOptionsCombo(page, "cboStyle", "Report Style");
  chkHideFilters =
      NewOptionsCheck(page, "chkHideFilters", "&Hide filters description on report cover page.");
  auto* layout = new QGridLayout(page);
  layout->addWidget(OptionsLabel(page, "&Logo", edtLogo), 0, 0);
  layout->addWidget(edtLogo, 0, 1);
  layout->addWidget(btnLogo, 0, 2);
  layout->addWidget(OptionsLabel(page, "&Company", edtCompany), 1, 0);
  // Spans columns 1 and 2, so the edit reaches as far as the end of the Browse button in the row
  // above.
  layout->addWidget(edtCompany, 1, 1, 1, 2);
  layout->addWidget(OptionsLabel(page, "&Description", memDescription), 2, 0, Qt::AlignTop);
  layout->addWidget(memDescription, 2, 1, 1, 2);
  layout->addWidget(OptionsLabel(page, "Report &Style", cboStyle), 3, 0);
  layout->addWidget(cboStyle, 3, 1, 1, 2);
  layout->addWidget(chkHideFilters, 4, 0, 1, 3);
  layout->setColumnStretch(1, 1);
  // Row 2 holds the description, which grows with the dialog; the one-line rows keep their height.
  layout->setRowStretch(2, 1);
}

void TdlgOptions::BuildEmailPage(QWidget* page) {
  // The mail frame brings its own controls; the size limit below belongs to this dialog and is
  // laid out beside it.
  fmeEmail = new TfmeEmail(page);
  edtMaxEmailSize = NewOptionsEdit(page, "edtMaxEmailSize", "Maximum email attachment size");
  auto* size = new QHBoxLayout();
  QLabel* size_label = OptionsLabel(page, "Maximum email &attachment size:", edtMaxEmailSize);
  // Undoes the wrapping set by OptionsLabel: in a row with the edit and the unit, a wrapping label
  // could be squeezed onto several lines.
  size_label->setWordWrap(false);
  size->addWidget(size_label);
  size->addWidget(edtMaxEmailSize);
  size->addWidget(new QLabel(QStringLiteral("KB"), page));
  size->addStretch(1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(OptionsLabel(page,
                                 "Settings used when sending a document by email.  This is "
                                 "available through the Analysis, Report and Export wizards.",
                                 nullptr));
  layout->addWidget(fmeEmail);
  layout->addLayout(size);
  layout->addWidget(OptionsLabel(page,
                                 "There is no support for SMTP outbound authentication.  "
                                 "The mail client (xdg-email) sends from its own account, "
                                 "whatever the profile and password, and opens its compose "
                                 "window for every message: scheduled tasks should use SMTP.",
                                 nullptr));
  layout->addStretch(1);
}

void TdlgOptions::BuildLocationsPage(QWidget* page) {
  vewLocations = NamedOptionsControl(new TQelView(page), "vewLocations");
  vewLocations->setAccessibleName(QStringLiteral("Locations"));
  // The dialog is the parent of the menu and of its action. Adding an action to a menu does not
  // pass ownership, so the action needs this parent to be freed.
  pmLocations = NamedOptionsControl(new QMenu(this), "pmLocations");
  // Qt shows the part after the tab in the menu's shortcut column; the text alone binds no key.
  mnuModifyLocation =
      NamedOptionsControl(new QAction(QStringLiteral("&Modify\tF2"), this), "mnuModifyLocation");
  pmLocations->addAction(mnuModifyLocation);
  vewLocations->SetPopupMenu(pmLocations);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(vewLocations);
}

// Passes the same pointer on to both frames, so the three work on one settings object. It does not
// refresh any lists: the styles are read in Initialise.
void TdlgOptions::SetSettings(TSettings* settings) {
  settings_ = settings;
  fmeAppearance->SetSettings(settings);
  fmeTemplateOptions->SetSettings(settings);
}

void TdlgOptions::SetDrilldowns(TDrilldowns* drilldowns, TCatalogue* catalogue) {
  drilldowns_ = drilldowns;
  catalogue_ = catalogue;
}

// Can be called again with other names, as the check box text is put together anew each time.
void TdlgOptions::SetProductNames(const std::string& family_name, const std::string& title) {
  family_name_ = family_name;
  title_ = title;
  cbxCheckForUpdatesOnStartup->setText(
      ToQString("Check the Web for Product &Updates each time " + family_name + " starts"));
  fmeAppearance->SetProductNames(family_name, title);
}

void TdlgOptions::Initialise() {
  // The base class goes first, then the lists. Those refilled here lose any earlier selection,
  // because FillOptionsCombo clears them.
  TdlgTallador::Initialise();
  FillOptionsCombo(cboSizes, OptionsSizeUnits());
  FillOptionsCombo(cboTimes, OptionsTimeUnits());
  FillOptionsCombo(cboCostSize, OptionsCostSizeUnits());
  FillOptionsCombo(cboMeasures, OptionsMeasures());
  FillOptionsCombo(cboCostTime, OptionsCostTimeUnits());
  FillOptionsCombo(cboSessions, OptionsSessionThresholds());
  FillOptionsCombo(cboChartType, OptionsChartTypes());
  FillOptionsCombo(cboKeep, OptionsChartKeeps());
  std::vector<std::string> styles;
  // An empty folder name skips the search, and the style box is left without entries. That is the
  // case when no settings were given.
  if (!StylesFolder().empty()) ListFiles(StylesFolder(), styles, kFileAttributesAny, "*.css");
  // Sorts by byte value, so capitals come before small letters: "Zebra.css" stands ahead of
  // "azure.css".
  std::sort(styles.begin(), styles.end());
  FillOptionsCombo(cboStyle, styles);
  // Applies the stored names again, so the update check box has its sentence even if
  // SetProductNames was not called before. The arguments are the members themselves, and assigning
  // a string to itself is harmless.
  SetProductNames(family_name_, title_);
}

std::string TdlgOptions::StylesFolder() const {
  // Looked up on each call rather than kept, so it follows the settings object now set.
  return settings_ ? settings_->ProgramPaths().GetMatch("Styles") : std::string();
}

int TdlgOptions::PageIndex() const { return pcOptions->currentIndex(); }

void TdlgOptions::SetPageIndex(int page) {
  // An index outside the tabs opens the first page. With the ten pages of the table, 9 is
  // accepted, while 10 and -1 both become 0.
  pcOptions->setCurrentIndex(page >= 0 && page < pcOptions->count() ? page : 0);
}

int32_t TdlgOptions::HelpContext() const {
  // The tab widget reports -1 when it has no current page; that is raised to 0, so the help of the
  // first page is used and the cast never sees a negative value.
  return OptionsPageHelpContext(static_cast<TOptionsPage>(std::max(0, PageIndex())));
}

void TdlgOptions::ConnectHandlers() {
  // One handler serves the three check boxes below, as DoRefresh takes no argument telling which
  // of them changed.
  const auto refresh = [this] { GuardQtCall("TdlgOptions.DoRefresh", [this] { DoRefresh(); }); };
  for (QCheckBox* check : {chkLimited, chkCostSize, chkCostTime}) {
    // The toggled signal also fires when code changes the box, so loading values into the page
    // refreshes it too.
    connect(check, &QCheckBox::toggled, this, refresh);
  }
  // The clicked signal, in contrast, comes from the user and not from setChecked, so filling the
  // mail frame from code does not run chkActiveClick.
  connect(fmeEmail->chkActive, &QCheckBox::clicked, this,
          [this] { GuardQtCall("TdlgOptions.chkActiveClick", [this] { chkActiveClick(); }); });
  // Also fires when SetPageIndex moves to another page, not just when a tab is clicked; choosing
  // the current page again gives no signal.
  connect(pcOptions, &QTabWidget::currentChanged, this,
          [this] { GuardQtCall("TdlgOptions.pcOptionsChange", [this] { pcOptionsChange(); }); });
  connect(btnLogo, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgOptions.btnLogoClick", [this] { btnLogoClick(); }); });
  connect(btnAddSort, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgOptions.btnAddSortClick", [this] { btnAddSortClick(); }); });
  connect(btnEditSort, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgOptions.btnEditSortClick", [this] { btnEditSortClick(); }); });
  connect(btnDeleteSort, &QPushButton::clicked, this, [this] {
    GuardQtCall("TdlgOptions.btnDeleteSortClick", [this] { btnDeleteSortClick(); });
  });
  // Connected to the action rather than the menu, so any way of triggering the action leads to the
  // same handler.
  connect(mnuModifyLocation, &QAction::triggered, this, [this] {
    GuardQtCall("TdlgOptions.mnuModifyLocationClick", [this] { mnuModifyLocationClick(); });
  });
}
