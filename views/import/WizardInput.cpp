// The import wizard's pages and their controls.

#include "views/import/WizardInput.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/BrowseModules.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/CheckBoxes.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/Locales.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/DbLayers.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "model/storage/StorageInputs.h"
#include "reports/tasks/Paths.h"
#include "views/filters/CriterionFrames.h"
#include "views/filters/CriterionPanels.h"
#include "views/filters/DateFrameRules.h"
#include "views/filters/FrameSelectPeriods.h"
#include "views/import/ChooseStorageFrames.h"
#include "views/import/FormatListFrames.h"
#include "views/import/InputsFrames.h"
#include "views/import/LocationFrames.h"
#include "views/import/NewStorageFrames.h"
#include "views/import/StorageFrames.h"

namespace {

// A null buddy is for text that belongs to no field. Wrapping lets the long paragraphs follow the
// page's width instead of widening it. The text is read as Latin-1, so a UTF-8 literal with other
// characters would show wrongly.
QLabel* NewImportLabel(QWidget* parent, const char* name, const char* text, QWidget* buddy) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  if (buddy) label->setBuddy(buddy);
  return label;
}

// The visible caption is a separate label, so the edit carries its own spoken name for screen
// readers.
QLineEdit* NewImportEdit(QWidget* parent, const char* name, const char* spoken) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(QString::fromLatin1(spoken));
  return edit;
}

TQelRadioButton* NewImportRadio(QWidget* parent, const char* name, const char* caption) {
  auto* radio = new TQelRadioButton(parent);
  radio->setObjectName(QString::fromLatin1(name));
  radio->setText(QString::fromLatin1(caption));
  return radio;
}

// The hint serves as tooltip and as spoken name: btnAddDate shows "Add Single Date" but is
// announced as "Add selected date". With a null hint neither is set, and Qt falls back to the
// caption for the spoken name.
QPushButton* NewImportButton(QWidget* parent, const char* name, const char* caption,
                             const char* hint) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  if (hint) {
    button->setToolTip(QString::fromLatin1(hint));
    button->setAccessibleName(QString::fromLatin1(hint));
  }
  return button;
}

// No date is set here, so the picker holds Qt's default of 1 January 2000 until Initialise sets
// today.
QDateEdit* NewImportDatePicker(QWidget* parent, const char* name, const char* spoken) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(QString::fromLatin1(name));
  picker->setAccessibleName(QString::fromLatin1(spoken));
  picker->setCalendarPopup(true);
  // The locale's short date, as the filter frames' pickers show it.
  picker->setDisplayFormat(ToQString(DatePickerPattern(Locale())));
  return picker;
}

}  // namespace

// Only widgets are made here; settings, modules and input lists arrive in Initialise. Each Build
// method uses controls of the base class and those it makes itself, none from another Build
// method. The Qt parents own the widgets, so the raw pointers are never deleted by hand.
TwizInput::TwizInput(QWidget* owner) : TwizFiltered(owner) {
  pgFirst->setObjectName(QStringLiteral("pgFirst"));
  pgLast->setObjectName(QStringLiteral("pgLast"));
  BuildStoragePage();
  BuildFormatPages();
  BuildLocationPage();
  BuildSqlServerPage();
  BuildDatabasePage();
  BuildDateControls();
  BuildLastPage();
}

TwizInput::~TwizInput() = default;

void TwizInput::BuildStoragePage() {
  pgStorage = NewPage(pnlPages, "pgStorage", "Storage",
                      "Choose the storage that receives the imported hits.");
  QWidget* body = NewPageBody(pgStorage);
  fmeChooseStorage = new TfmeChooseStorage(body);
  fmeChooseStorage->setObjectName(QStringLiteral("fmeChooseStorage"));
  fmeNewStorage = new TfmeNewStorage(body);
  fmeNewStorage->setObjectName(QStringLiteral("fmeNewStorage"));
  // The three ways to name a storage share one column, and only the chooser starts visible. A
  // hidden widget takes no room in a Qt layout, so showing one and hiding the others swaps them in
  // place.
  fmeNewStorage->hide();
  // This frame is hidden through its panel, not by itself. Code that wants it on screen must show
  // the panel, since showing the frame alone has no effect while its parent is hidden.
  pnlChooseStorageName = new QWidget(body);
  pnlChooseStorageName->setObjectName(QStringLiteral("pnlChooseStorageName"));
  fmeChooseStorageName = new TfmeChooseStorageName(pnlChooseStorageName);
  fmeChooseStorageName->setObjectName(QStringLiteral("fmeChooseStorageName"));
  auto* panel = new QVBoxLayout(pnlChooseStorageName);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->addWidget(fmeChooseStorageName);
  pnlChooseStorageName->hide();
  // The chooser's help pane is read as the storages' help.
  for (QWidget* pane : fmeChooseStorage->findChildren<QWidget*>()) {
    // The pane is recognised by its class name at run time, so renaming that class would end the
    // match without a compile error. A pane that already has a spoken name keeps it.
    if (QString::fromLatin1(pane->metaObject()->className()) == QStringLiteral("TVorHelpBrowser") &&
        pane->accessibleName().isEmpty())
      pane->setAccessibleName(QStringLiteral("Storages help"));
  }
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(fmeChooseStorage);
  column->addWidget(fmeNewStorage);
  column->addWidget(pnlChooseStorageName);
}

void TwizInput::BuildFormatPages() {
  pgFormats = NewPage(pnlPages, "pgFormats", "Input Format",
                      "Choose the product that wrote your log files.");
  QWidget* body = NewPageBody(pgFormats);
  fmeChooseFormat = new TfmeChooseFormat(body);
  fmeChooseFormat->setObjectName(QStringLiteral("fmeChooseFormat"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(fmeChooseFormat);

  pgSupport =
      NewPage(pnlPages, "pgSupport", "Vorlex Support", "Find out which format your logs are in.");
  // From here on body and column stand for the support page. The format page's widgets are held by
  // their parents and need these variables no longer.
  body = NewPageBody(pgSupport);
  lblSupport1 = NewImportLabel(
      body, "lblSupport1",
      "To import your log files, you need to know the name of your Internet Gateway, Proxy or "
      "Firewall product.  If you know what it is, click Back and select the product name from "
      "the list.",
      nullptr);
  lblSupport2 = NewImportLabel(
      body, "lblSupport2",
      "If you are not sure which product you are using, or are having trouble importing your "
      "log files, you can ask Vorlex Support for assistance by clicking the button below.",
      nullptr);
  lblSupport3 = NewImportLabel(
      body, "lblSupport3",
      "Click the Support button to send an email to Vorlex Support.  Please include any "
      "information you have about your firewall or gateway product, and a sample log file.  "
      "Please zip or compress your log file so that it is less than 5MB in size.",
      nullptr);
  btnEmailSupport = NewImportButton(body, "btnEmailSupport", "Support", nullptr);
  column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(lblSupport1);
  column->addWidget(lblSupport2);
  column->addWidget(lblSupport3);
  // The alignment keeps the button at its natural width instead of stretching it across the page;
  // the stretch after it pushes everything to the top.
  column->addWidget(btnEmailSupport, 0, Qt::AlignLeft);
  column->addStretch();
}

void TwizInput::BuildLocationPage() {
  pgLocation =
      NewPage(pnlPages, "pgLocation", "Input Location", "Add the log files or folders to import.");
  QWidget* body = NewPageBody(pgLocation);
  pnlInputs = new QWidget(body);
  pnlInputs->setObjectName(QStringLiteral("pnlInputs"));
  // The frame has no inputs to show yet: Initialise hands it the list, the loader engine and the
  // modules.
  fmeLocations = new TfmeLocations(pnlInputs);
  fmeLocations->setObjectName(QStringLiteral("fmeLocations"));
  auto* inner = new QVBoxLayout(pnlInputs);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->addWidget(fmeLocations);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(pnlInputs);
}

void TwizInput::BuildSqlServerPage() {
  pgSqlServer = NewPage(pnlPages, "pgSqlServer", "SQL Server",
                        "Name the database server and how to log in to it.");
  QWidget* body = NewPageBody(pgSqlServer);
  edtServername = NewImportEdit(body, "edtServername", "Server name");
  // Made although it stays hidden, because the grid below gives it a cell in row 1. That row
  // remains on screen through its "Connect using:" label, with the SQL choice one row further
  // down.
  rbWindows = NewImportRadio(body, "rbWindows", "Windows Authentication");
  rbSQL = NewImportRadio(body, "rbSQL", "SQL Server Authentication");
  // Logging in as the current user is not offered: the choice is hidden.
  rbSQL->setChecked(true);
  rbWindows->setVisible(false);
  rbWindows->setEnabled(false);
  edtUsername = NewImportEdit(body, "edtUsername", "Username");
  edtPassword = NewImportEdit(body, "edtPassword", "Password");
  // Masks only the display; text() still returns the characters as typed.
  edtPassword->setEchoMode(QLineEdit::Password);
  edtSQLTimeout = NewImportEdit(body, "edtSQLTimeout", "Timeout in seconds");
  // The value is kept as text, so whoever reads it must convert it to a number. The "seconds"
  // label beside it gives the unit.
  edtSQLTimeout->setText(QStringLiteral("60"));
  btnTestAuthentication =
      NewImportButton(body, "btnTestAuthentication", "Test Connection", nullptr);
  // Empty until there is a result to show. Wrapping and the span over two columns let a long
  // message grow downwards rather than widen the page.
  lblTestResult = new QLabel(body);
  lblTestResult->setObjectName(QStringLiteral("lblTestResult"));
  lblTestResult->setWordWrap(true);
  // These two labels are kept in members so that other methods can reach them directly. The ones
  // made inside the addWidget calls can be found only by their object names.
  lblUsername = NewImportLabel(body, "lblUsername", "Username:", edtUsername);
  lblPassword = NewImportLabel(body, "lblPassword", "Password:", edtPassword);
  // Captions stand in column 0 and fields span columns 1 and 2. The timeout alone uses the two
  // separately, to leave room for its unit.
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(NewImportLabel(body, "lblServername", "Server name:", edtServername), 0, 0);
  grid->addWidget(edtServername, 0, 1, 1, 2);
  grid->addWidget(NewImportLabel(body, "lblConnect", "Connect using:", nullptr), 1, 0);
  grid->addWidget(rbWindows, 1, 1, 1, 2);
  grid->addWidget(rbSQL, 2, 1, 1, 2);
  grid->addWidget(lblUsername, 3, 0);
  grid->addWidget(edtUsername, 3, 1, 1, 2);
  grid->addWidget(lblPassword, 4, 0);
  grid->addWidget(edtPassword, 4, 1, 1, 2);
  grid->addWidget(NewImportLabel(body, "lblTimeout", "Timeout:", edtSQLTimeout), 5, 0);
  grid->addWidget(edtSQLTimeout, 5, 1);
  grid->addWidget(NewImportLabel(body, "lblSeconds", "seconds", nullptr), 5, 2);
  grid->addWidget(btnTestAuthentication, 6, 1, Qt::AlignLeft);
  grid->addWidget(NewImportLabel(body, "lblTestResultCaption", "Test Result:", nullptr), 7, 0,
                  Qt::AlignTop);
  grid->addWidget(lblTestResult, 7, 1, 1, 2, Qt::AlignTop);
  // Row 8 is empty and takes all spare height, which keeps rows 0 to 7 together at the top.
  grid->setRowStretch(8, 1);
}

void TwizInput::BuildDatabasePage() {
  pgDatabase =
      NewPage(pnlPages, "pgDatabase", "Databases", "Choose the databases and tables to import.");
  QWidget* body = NewPageBody(pgDatabase);
  fmeSqlInputs = new TfmeInputs(body);
  fmeSqlInputs->setObjectName(QStringLiteral("fmeSqlInputs"));
  // The menu's parent is the wizard itself, not the page; the view only gets a pointer to it for
  // its right click.
  pmSqlInput = new QMenu(this);
  pmSqlInput->setObjectName(QStringLiteral("pmSqlInput"));
  mnuSqlInputEnable = pmSqlInput->addAction(QStringLiteral("Enable"));
  mnuSqlInputEnable->setObjectName(QStringLiteral("mnuSqlInputEnable"));
  mnuSqlInputDisable = pmSqlInput->addAction(QStringLiteral("Disable"));
  mnuSqlInputDisable->setObjectName(QStringLiteral("mnuSqlInputDisable"));
  fmeSqlInputs->vewInputs->SetPopupMenu(pmSqlInput);
  rbSpecific = NewImportRadio(body, "rbSpecific", "Select specific:");
  // Picking single items in the view is the starting choice; the masks are the alternative. The
  // hint beside this button tells how to enable an item, as the view itself gives no sign of it.
  rbSpecific->setChecked(true);
  lblSpecificHint = NewImportLabel(
      body, "lblSpecificHint",
      "To enable an item in the view above, right click it and select 'Enable'", nullptr);
  rbMask = NewImportRadio(body, "rbMask", "Specify mask:");
  edtDBMask = NewImportEdit(body, "edtDBMask", "Database mask");
  edtTableMask = NewImportEdit(body, "edtTableMask", "Table mask");
  lblMaskHint = new THTMLLabel(body);
  lblMaskHint->setObjectName(QStringLiteral("lblMaskHint"));
  lblMaskHint->SetCaption(QStringLiteral(
      "Enter your database and table masks - e.g. <b>*db_logs*</b> , <b> *table_hits*</b>"));
  lblMaskHint->SetWordWrap(true);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(fmeSqlInputs, 0, 0, 1, 4);
  grid->addWidget(rbSpecific, 1, 0);
  grid->addWidget(lblSpecificHint, 1, 1, 1, 3);
  grid->addWidget(rbMask, 2, 0);
  grid->addWidget(NewImportLabel(body, "lblDBMask", "Database mask:", edtDBMask), 2, 1);
  grid->addWidget(edtDBMask, 2, 2, 1, 2);
  grid->addWidget(NewImportLabel(body, "lblTableMask", "Table mask:", edtTableMask), 3, 1);
  grid->addWidget(edtTableMask, 3, 2, 1, 2);
  grid->addWidget(lblMaskHint, 4, 1, 1, 3);
  // Here the spare height goes to row 0, so the view of databases grows with the window while the
  // choices below it keep their size.
  grid->setRowStretch(0, 1);
}

void TwizInput::BuildDateControls() {
  cbxDateCustom->setText(QStringLiteral("I want to select dates individually"));
  fmeCriterion->panel->SetStyleCaptions(QStringLiteral("Include these items:"),
                                        QStringLiteral("Exclude these items:"));
  // The new row gets the same parent as the date list, so both appear and disappear with that
  // page. The list comes from the base class, whose constructor has already run.
  QWidget* body = fmeDates->parentWidget();
  auto* row = new QWidget(body);
  row->setObjectName(QStringLiteral("pnlAddDates"));
  dtpStartDate = NewImportDatePicker(row, "dtpStartDate", "Date Range From");
  dtpEndDate = NewImportDatePicker(row, "dtpEndDate", "Date Range To");
  BitBtn1 = NewImportButton(row, "BitBtn1", "Add Date Range", "Add Date Range");
  dtpSingle = NewImportDatePicker(row, "dtpSingle", "Single date");
  btnAddDate = NewImportButton(row, "btnAddDate", "Add Single Date", "Add selected date");
  btnDeleteDate = NewImportButton(row, "btnDeleteDate", "Remove", "Remove selected date");
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);
  // Row 0 adds a range from two pickers, row 1 adds or removes a single day. Both add buttons
  // stand in column 4 so that they line up, and "Remove" sits to the left of the lower one.
  grid->addWidget(NewImportLabel(row, "lblStartDate", "Date Range From", dtpStartDate), 0, 0);
  grid->addWidget(dtpStartDate, 0, 1);
  grid->addWidget(NewImportLabel(row, "lblEndDate", "Date Range To", dtpEndDate), 0, 2);
  grid->addWidget(dtpEndDate, 0, 3);
  grid->addWidget(BitBtn1, 0, 4);
  grid->addWidget(NewImportLabel(row, "lblSingle", "Add Single Date", dtpSingle), 1, 0);
  grid->addWidget(dtpSingle, 1, 1);
  grid->addWidget(btnAddDate, 1, 4);
  grid->addWidget(btnDeleteDate, 1, 3);
  // The row can be appended only to a vertical box layout. If the base class gave this page
  // another kind, the cast would yield null and the row would have a parent but no place in the
  // layout.
  if (auto* layout = qobject_cast<QVBoxLayout*>(body->layout())) layout->addWidget(row);
}

void TwizInput::BuildLastPage() {
  pgLast->SetTitle("Completing the Import Wizard");
  pgLast->SetText("Completing this wizard will add the selected files and folders.");
  pgLast->SetPrompt("To close the wizard, click Finish.");
  chkImport = NewBox(pgLast, "chkImport", "Import hits from selected files or folders.");
  chkAnalysis = NewBox(pgLast, "chkAnalysis", "Run an analysis after importing hits.");
  chkImport->SetChecked(true);
  // Only a starting value: Initialise replaces it with the QuickAnalysis setting when there are
  // settings. The import box has no such setting and stays checked.
  chkAnalysis->SetChecked(true);
  sbSummary->setAccessibleName(QStringLiteral("Summary"));
  // Laid out rather than placed, so that a desktop font of any size keeps
  // the check boxes and the prompt inside the page: the summary takes what
  // the texts leave, and the prompt stands last, just above Finish.
  auto* column = new QVBoxLayout(pgLast);
  // The left and top margins come from where the base class placed the title, so the title does
  // not move. They must be read here, before the new layout positions the label for the first
  // time.
  column->setContentsMargins(pgLast->lblTitle->x(), pgLast->lblTitle->y(), 12, 8);
  column->addWidget(pgLast->lblTitle);
  column->addWidget(pgLast->lblText);
  column->addWidget(sbSummary, 1);
  column->addWidget(chkImport);
  column->addWidget(chkAnalysis);
  column->addWidget(pgLast->lblPrompt);
}

// Settings given to the wizard win over the running program's. With neither the result is null, so
// callers test it before use.
TSettings* TwizInput::Settings() const {
  if (settings_) return settings_;
  TTallador* application = TalladorApplication();
  return application ? &application->Settings() : nullptr;
}

// Null until a storages module is known, which is the case before Initialise unless one was given.
// The storages belong to the module and are only borrowed here.
TStorages* TwizInput::Storages() const {
  return storages_module_ ? &storages_module_->Storages() : nullptr;
}

TLoaderEngine* TwizInput::LoaderEngine() const {
  return storages_module_ ? &storages_module_->LoaderEngine() : nullptr;
}

// Returns 0 without an engine too, so a caller cannot tell that case from an empty registry.
int32_t TwizInput::LoaderClassCount() const {
  const TLoaderEngine* engine = LoaderEngine();
  return engine ? engine->Registry().Count() : 0;
}

// The order matters. The modules and settings must be known before they are passed on, the input
// lists must exist before the frames borrow them, and the frames must be initialised before they
// receive the wizard's own values.
void TwizInput::Initialise() {
  TwizFiltered::Initialise();
  SetTitle("Import Wizard");
  pgFirst->SetTitle("Welcome to the Import Wizard");
  pgFirst->SetText("This wizard allows you to select files or folders for import.");
  OutputPage = pgLast;
  // The date is read once for all three pickers, so they agree even when midnight passes in
  // between.
  const QDate today = QDate::currentDate();
  for (QDateEdit* picker : {dtpStartDate, dtpEndDate, dtpSingle}) picker->setDate(today);
  // Two separate lists: one for the location page, one for the database page. Both are made anew
  // on each call, so the frames must be given the new pointers below.
  inputs_ = MakeRef<TStorageInputs>();
  sql_inputs_ = MakeRef<TStorageInputs>();
  if (TTallador* application = TalladorApplication()) {
    // Each module is looked up only while it is unset, so one supplied before this call is kept.
    if (!storages_module_)
      storages_module_ = AdvCast<TStoragesModule>(application->Module(TModuleKind::Storages));
    if (!input_module_)
      input_module_ = AdvCast<TInputModule>(application->Module(TModuleKind::Input));
    if (!browse_) browse_ = AdvCast<TBrowseModule>(application->Module(TModuleKind::Browse));
    if (!help_) help_ = application->Help();
  }
  // Without settings, Metrics, LoaderName and the analysis box keep the values they had.
  if (TSettings* settings = Settings()) {
    Metrics = &settings->Metrics();
    LoaderName = settings->Loader;
    chkAnalysis->SetChecked(settings->QuickAnalysis);
  }
  // The list type is spelled out because the frames are of different classes, and the loop could
  // not deduce a common type from the braces. This must stay above the setters: a storage frame's
  // own initialising takes the running program's storages and folder, and would overwrite values
  // set earlier.
  for (TfmeParent* frame :
       std::initializer_list<TfmeParent*>{fmeChooseStorage, fmeNewStorage, fmeChooseStorageName,
                                          fmeChooseFormat, fmeLocations, fmeSqlInputs})
    frame->RunInitialise();
  fmeChooseStorage->SetStorages(Storages());
  if (TSettings* settings = Settings()) {
    fmeChooseStorage->SetSettings(settings);
    // The new-storage frame and the name chooser get the same folder. The chooser shows its names
    // relative to it and searches it for storage files.
    fmeNewStorage->SetStoragesFolder(settings->Paths().GetMatch("Storages"));
    fmeChooseStorageName->SetStoragesFolder(settings->Paths().GetMatch("Storages"));
    fmeLocations->SetSettings(settings);
  }
  fmeChooseStorage->SetHelp(help_);
  fmeNewStorage->SetHelp(help_);
  fmeChooseStorageName->SetHelp(help_);
  fmeChooseStorageName->SetStorages(Storages());
  // This is the pointer taken from the settings above; when it is null, the figures use the
  // fallback units of FiguresOfStorage.
  fmeChooseStorageName->SetMetrics(Metrics);
  fmeChooseFormat->SetBrowseModule(browse_);
  fmeChooseFormat->fmeFormats->SetLoaderEngine(LoaderEngine());
  fmeLocations->SetInputs(inputs_.get());
  fmeLocations->SetBrowseModule(browse_);
  fmeLocations->SetLoaderEngine(LoaderEngine());
  fmeLocations->SetInputModule(input_module_);
  fmeLocations->OnChange = [this](TfmeLocations*) { UpdateLocationMenu(); };
  fmeSqlInputs->SetInputs(sql_inputs_.get());
  // The date list shows days picked by hand: no sizes to show.
  TQelColumns& columns = *fmeDates->vewPeriods->Columns();
  // The sizes are in column 1, hidden only if the list has such a column; column 0 is taken for
  // granted.
  if (columns.Count() > 1) columns.GetColumn(1)->Visible = false;
  columns.GetColumn(0)->Width = 200;
  // Comes last, so the dates and check boxes set above cannot trigger a handler that this call
  // connects.
  WireImportHandlers();
}

// Undoes Initialise in reverse: the frames first, then the wizard's own data, the base class last.
// The frames hold plain pointers to the two input lists, so releasing the lists before RunFinalise
// could leave a frame with a dangling pointer.
void TwizInput::Finalise() {
  for (TfmeParent* frame :
       std::initializer_list<TfmeParent*>{fmeChooseStorage, fmeNewStorage, fmeChooseStorageName,
                                          fmeChooseFormat, fmeLocations, fmeSqlInputs})
    frame->RunFinalise();
  test_layer_ = nullptr;
  tested_databases_.clear();
  tested_flags_.clear();
  loader_ = nullptr;
  inputs_ = nullptr;
  sql_inputs_ = nullptr;
  TwizFiltered::Finalise();
}

// Call this after Initialise, which writes the plain import texts whatever the mode is and would
// replace the database titles. Passing false restores the same three texts and filters the format
// list again, so the mode can be switched both ways.
void TwizInput::SetDatabaseMode(bool database) {
  database_mode_ = database;
  fmeChooseFormat->fmeFormats->FilterLoaders(database);
  if (database) {
    SetTitle("Database Import Wizard");
    pgFirst->SetTitle("Welcome to the Database Import Wizard");
    pgFirst->SetText("This wizard allows you to select database tables for import.");
  } else {
    SetTitle("Import Wizard");
    pgFirst->SetTitle("Welcome to the Import Wizard");
    pgFirst->SetText("This wizard allows you to select files or folders for import.");
  }
}

// Keeps the loader in a TRef until another call replaces it or Finalise lets it go.
void TwizInput::SetEditedObject(TLoader* loader) { loader_ = TRef<TLoader>::Linked(loader); }
