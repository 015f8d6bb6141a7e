/*
 * Builds the export wizard's pages, wires their events and moves values between the controls and
 * the publish task. The constructor creates the widgets and Initialise connects them;
 * BeforeExecute then loads the task into the controls and AfterExecute writes them back. In
 * between, the Next and Back handlers read the controls, ask the widget-free rules for a page and
 * set the page links accordingly. The format frame's current choice is read afresh wherever
 * options, visibility or the next page depend on it.
 */
#include "views/reports/ExportWizards.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "controls/BrowseDialogs.h"
#include "controls/CheckBoxes.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/PublishTasks.h"
#include "views/reports/DocumentFrames.h"
#include "views/reports/EmailDialogs.h"

namespace {

QLabel* NewExportLabel(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QPushButton* NewExportButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QLabel* NewExportNote(QWidget* parent, const char* name, const char* text) {
  QLabel* label = NewExportLabel(parent, name, text);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// The settings and the help object are borrowed from the application, if one runs. The pages are
// built here and not in Initialise, so the edits can be filled as soon as the wizard exists.
TwizExport::TwizExport(QWidget* owner) : TwizFiltered(owner) {
  if (TTallador* app = TalladorApplication()) {
    email_settings_ = &app->Settings().Emails();
    help_ = app->Help();
  }
  BuildPages();
}

TwizExport::~TwizExport() = default;

void TwizExport::BuildPages() {
  pgFirst->setObjectName(QStringLiteral("pgFirst"));
  pgLast->setObjectName(QStringLiteral("pgLast"));
  pgDocuments = NewPage(pnlPages, "pgDocuments", "Document Format",
                        "Select the format of the document to generate.");
  QWidget* body = NewPageBody(pgDocuments);
  // The formats and their notes need the page's height down to the bevel.
  body->setGeometry(body->x(), body->y(), body->width(), 272);
  fmeDocument = new TfmeDocument(body);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(fmeDocument);
  BuildPublishPage();
  BuildLocationPage();
  BuildEmailPage();
  sbSummary->setAccessibleName(QStringLiteral("Summary"));
  // The summary between the text and the prompt, so that neither hides the
  // other.
  auto* last = new QVBoxLayout(pgLast);
  // The left and top margins are taken from where the title already stands, so that the layout
  // leaves it in place.
  last->setContentsMargins(pgLast->lblTitle->x(), pgLast->lblTitle->y(), 12, 8);
  last->addWidget(pgLast->lblTitle);
  last->addWidget(pgLast->lblText);
  last->addWidget(sbSummary, 1);
  last->addWidget(pgLast->lblPrompt);
}

// The controls are created in one order and placed by the grid below; a new box must be added to
// both the creation and the placing loop.
void TwizExport::BuildPublishPage() {
  pgPublish =
      NewPage(pnlPages, "pgPublish", "Publish", "Select the method of publishing the report.");
  QWidget* body = NewPageBody(pgPublish);
  lblDocument = NewExportLabel(body, "lblDocument", "&Document");
  edtDocument = NewLabelledReportEdit(body, "edtDocument", lblDocument);
  lblExample = NewExportLabel(body, "lblExample", "");
  lblSyntaxHelp = new THTMLLabel(body);
  lblSyntaxHelp->setObjectName(QStringLiteral("lblSyntaxHelp"));
  lblSyntaxHelp->SetWordWrap(true);
  // The id "syntaxhelp" inside the link is what the handler in WirePages compares with; change
  // both together.
  lblSyntaxHelp->SetCaption(QStringLiteral(
      "Date modifiers can be used for report names. <a syntaxhelp>Click here for information "
      "and syntax</a>."));
  chkPrefix = NewBox(body, "chkPrefix", "&Prefix with the current date");
  chkDisplay = NewBox(body, "chkDisplay",
                      "Display the report using the default viewer (the web browser)");
  chkLocation = NewBox(body, "chkLocation",
                       "Copy the report to a &location (eg. to be displayed on a website)");
  chkExecutable = NewBox(body, "chkExecutable",
                         "Create the report as a self-viewing &program (.exe, for Linux)");
  chkDynamicCharts =
      NewBox(body, "chkDynamicCharts", "Generate dynamic charts. (Requires Adobe SVG Viewer 3)");
  // The box stays hidden but still carries the task's setting: BeforeExecute loads it and Values
  // reads it back.
  chkDynamicCharts->setVisible(false);
  chkEmail = NewBox(body, "chkEmail", "&Send the report by email");
  cbxZipCompress = NewBox(body, "cbxZipCompress", "&Compress the report using ZIP");
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(3);
  grid->addWidget(lblDocument, 0, 0);
  grid->addWidget(edtDocument, 0, 1);
  grid->addWidget(lblExample, 1, 1);
  grid->addWidget(lblSyntaxHelp, 2, 0, 1, 2);
  int row = 3;
  // The order of this list is the order on the page. Seven boxes from row 3 end at row 9, and row
  // 10 takes the spare height so that the boxes stay together at the top.
  for (QWidget* box :
       std::initializer_list<QWidget*>{chkPrefix, chkDisplay, chkLocation, chkExecutable,
                                       chkDynamicCharts, chkEmail, cbxZipCompress}) {
    grid->addWidget(box, row++, 0, 1, 2);
  }
  grid->setRowStretch(row, 1);
}

void TwizExport::BuildLocationPage() {
  pgLocation =
      NewPage(pnlPages, "pgLocation", "Location", "Copy the report to a specified location.");
  QWidget* body = NewPageBody(pgLocation);
  lblLocation = NewExportLabel(body, "lblLocation", "&Target Folder");
  edtLocation = NewLabelledReportEdit(body, "edtLocation", lblLocation);
  btnBrowse = NewExportButton(body, "btnBrowse", "&Browse");
  btnBrowse->setAccessibleName(QStringLiteral("Browse for the target folder"));
  chkExtract = NewBox(body, "chkExtract", "E&xtract");
  lblExtract = NewExportNote(
      body, "lblExtract",
      "For HTML reports you may want to extract the individual files from the .VXR into a "
      "folder.  This is useful if you are displaying the reports on a website.  If this is "
      "unchecked the .VXR file will be copied.");
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(lblLocation, 0, 0, 1, 2);
  grid->addWidget(edtLocation, 1, 0);
  grid->addWidget(btnBrowse, 1, 1);
  grid->addWidget(lblExtract, 2, 0, 1, 2);
  grid->addWidget(chkExtract, 3, 0, 1, 2);
  // The empty row under the box takes the spare height, and the folder edit takes the spare width.
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(0, 1);
}

// The subject's shortcut is the letter u, because S already belongs to nothing else here but the
// labels share one page with To, Cc, Bcc and Options, whose letters must differ.
void TwizExport::BuildEmailPage() {
  pgEmail = NewPage(pnlPages, "pgEmail", "Email", "Send the report by email.");
  QWidget* body = NewPageBody(pgEmail);
  lblTo = NewExportLabel(body, "lblTo", "&To:");
  edtTo = NewLabelledReportEdit(body, "edtTo", lblTo);
  lblCc = NewExportLabel(body, "lblCc", "&Cc:");
  edtCc = NewLabelledReportEdit(body, "edtCc", lblCc);
  lblBcc = NewExportLabel(body, "lblBcc", "&Bcc:");
  edtBcc = NewLabelledReportEdit(body, "edtBcc", lblBcc);
  lblSubject = NewExportLabel(body, "lblSubject", "S&ubject:");
  edtSubject = NewLabelledReportEdit(body, "edtSubject", lblSubject);
  btnOptions = NewExportButton(body, "btnOptions", "&Options");
  btnOptions->setAccessibleName(QStringLiteral("Email options"));
  lblOptions = NewExportNote(body, "lblOptions",
                             "Options for sending by email.  This includes a choice of SMTP or "
                             "the desktop's mail client.");
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  // Labels use column 0 and the edits span columns 1 and 2, which lets the button below cover
  // columns 0 and 1 with its note beside it in column 2.
  for (auto [label, edit] : {std::pair<QLabel*, QLineEdit*>{lblTo, edtTo},
                             {lblCc, edtCc},
                             {lblBcc, edtBcc},
                             {lblSubject, edtSubject}}) {
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row++, 1, 1, 2);
  }
  // The fields end at row 3, so row 4 becomes the gap, row 5 holds the button and its note, and
  // row 6 takes the spare height.
  grid->setRowMinimumHeight(row++, 12);
  grid->addWidget(btnOptions, row, 0, 1, 2);
  grid->addWidget(lblOptions, row++, 2);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(2, 1);
}

void TwizExport::Initialise() {
  TwizFiltered::Initialise();
  fmeDocument->RunInitialise();
  SetTitle("Export Wizard");
  OutputPage = pgDocuments;
  pgFirst->SetTitle("Welcome to the Export Wizard");
  pgFirst->SetText(
      "This wizard guides you through creating a document of the current information.");
  pgLast->SetTitle("Completing the Export Wizard");
  pgLast->SetText("Complete this wizard to create and publish your specified export.");
  pgLast->SetPrompt("To complete, click Finish.");
  // A second try for a wizard that was constructed before the application was available.
  if (!email_settings_) {
    if (TTallador* app = TalladorApplication()) email_settings_ = &app->Settings().Emails();
  }
  WirePages();
}

// Sets links that stay fixed as well as starting values: the NextPage of Location and Email is set
// again by their Next handlers, while that of Publish is set only when Next is pressed.
void TwizExport::WirePages() {
  // Wraps a method without parameters as a page event, dropping the page argument and running it
  // under the guard with its name. The name is kept as a bare pointer, so it must be a string
  // literal or live as long as the handler.
  const auto bind = [this](void (TwizExport::*handler)(), const char* where) {
    return [this, handler, where](TVorPage*) { GuardQtCall(where, [&] { (this->*handler)(); }); };
  };
  pgDocuments->OnRefresh = bind(&TwizExport::pgDocumentsRefresh, "TwizExport.pgDocumentsRefresh");
  pgDocuments->NextPage = pgPublish;
  // Without a filtered task the filter pages are not visited.
  pgDocuments->OnBack = [this](TVorPage*) {
    if (Task) {
      GuardQtCall("TwizExport.OutputPageBack", [this] { OutputPageBack(); });
    } else {
      pgDocuments->BackPage = pgFirst;
    }
  };
  // A click on a format refreshes the page, whose refresh handler then updates the frame's
  // sub-choices.
  fmeDocument->OnChange = [this] { pgDocuments->Refresh(); };
  pgPublish->OnEnter = bind(&TwizExport::pgPublishEnter, "TwizExport.pgPublishEnter");
  pgPublish->OnRefresh = bind(&TwizExport::pgPublishRefresh, "TwizExport.pgPublishRefresh");
  pgPublish->OnNext = bind(&TwizExport::pgPublishNext, "TwizExport.pgPublishNext");
  // The zip box needs more than a refresh, because it decides whether loose HTML can be mailed.
  // UpdatePublishOptions refreshes the page itself at its end.
  cbxZipCompress->OnClick = [this](QObject*) {
    GuardQtCall("TwizExport.cbxZipCompressClick", [this] { UpdatePublishOptions(); });
  };
  for (TQelCheckBox* box : {chkPrefix, chkLocation, chkEmail}) {
    box->OnClick = [this](QObject*) { pgPublish->Refresh(); };
  }
  // textChanged also fires when code fills the edit, as SetReportTitle and BeforeExecute do. The
  // test keeps that from setting the Next button while another page is showing.
  connect(edtDocument, &QLineEdit::textChanged, this, [this] {
    if (Current() == pgPublish) pgPublish->Refresh();
  });
  connect(lblSyntaxHelp, &THTMLLabel::OnHyperLink, this, [this](THTMLLabel*, const QString& id) {
    if (id == QStringLiteral("syntaxhelp")) {
      GuardQtCall("TwizExport.lblSyntaxHelpHyperLink", [this] { lblSyntaxHelpHyperLink(); });
    }
  });
  // Entering and refreshing need the same work here, so one handler serves both; the same holds
  // for the Email page.
  pgLocation->OnEnter = bind(&TwizExport::pgLocationRefresh, "TwizExport.pgLocationRefresh");
  pgLocation->OnRefresh = pgLocation->OnEnter;
  pgLocation->OnNext = bind(&TwizExport::pgLocationNext, "TwizExport.pgLocationNext");
  pgLocation->NextPage = pgLast;
  connect(edtLocation, &QLineEdit::textChanged, this, [this] {
    if (Current() == pgLocation) pgLocation->Refresh();
  });
  connect(btnBrowse, &QPushButton::clicked, this,
          [this] { GuardQtCall("TwizExport.btnBrowseClick", [this] { btnBrowseClick(); }); });
  pgEmail->OnEnter = bind(&TwizExport::pgEmailRefresh, "TwizExport.pgEmailRefresh");
  pgEmail->OnRefresh = pgEmail->OnEnter;
  pgEmail->OnNext = bind(&TwizExport::pgEmailNext, "TwizExport.pgEmailNext");
  pgEmail->NextPage = pgLast;
  // The subject is left out because Next on this page depends on the three address lists only.
  for (QLineEdit* edit : {edtTo, edtCc, edtBcc}) {
    connect(edit, &QLineEdit::textChanged, this, [this] {
      if (Current() == pgEmail) pgEmail->Refresh();
    });
  }
  connect(btnOptions, &QPushButton::clicked, this,
          [this] { GuardQtCall("TwizExport.btnOptionsClick", [this] { btnOptionsClick(); }); });
  pgLast->OnBack = bind(&TwizExport::pgLastBack, "TwizExport.pgLastBack");
}

// Two answers have no page of their own and give null. As a NextPage null keeps the wizard where
// it is, while pgLastBack takes it as a sign to leave the Back link alone.
TVorPage* TwizExport::PageOf(TExportPage page) {
  switch (page) {
    case TExportPage::Stay:
      return nullptr;
    case TExportPage::Location:
      return pgLocation;
    case TExportPage::Email:
      return pgEmail;
    case TExportPage::Last:
      return pgLast;
    case TExportPage::OwnBack:
      return nullptr;
  }
  return nullptr;
}

// Only the document name has to be a legal file name; the subject keeps the title as given.
// "Q1/Q2" gives the document "Q1_Q2" and the subject "Q1/Q2".
void TwizExport::SetReportTitle(const std::string& title) {
  edtDocument->setText(ToQString(FileNameFromTitle(title)));
  edtSubject->setText(ToQString(title));
}

std::string TwizExport::DocumentName() const { return ToStdString(edtDocument->text()); }

// Reads the controls anew at each call, so the Next and Back handlers and the final write to the
// task judge by the same rules.
TExportValues TwizExport::Values() const {
  TExportValues values;
  values.format = fmeDocument->GetFormat();
  values.document = DocumentName();
  values.prefix = chkPrefix->isChecked();
  values.executable = chkExecutable->isChecked();
  values.dynamic_charts = chkDynamicCharts->isChecked();
  values.zip_compress = cbxZipCompress->isChecked();
  values.display = chkDisplay->isChecked();
  values.location = chkLocation->isChecked();
  values.folder = ToStdString(edtLocation->text());
  values.extract = chkExtract->isChecked();
  // The extract box shows for web documents only; the mail box is disabled
  // where mail cannot carry the document.
  values.extract_visible = IsWebFormat(values.format);
  // A tick in a disabled mail box does not count. With loose HTML and no zip the answer is false
  // though the box is still ticked, and ticking zip makes it true again.
  values.email = chkEmail->isChecked() &&
                 PublishOptionStatesFor(values.format, values.zip_compress).email_enabled;
  values.to = ToStdString(edtTo->text());
  values.cc = ToStdString(edtCc->text());
  values.bcc = ToStdString(edtBcc->text());
  values.subject = ToStdString(edtSubject->text());
  return values;
}

void TwizExport::BeforeExecute() {
  TwizFiltered::BeforeExecute();
  // With a filtered task the wizard goes through the filter pages first; otherwise it starts with
  // the format. The Back handler of the format page makes the same distinction. The cast gives
  // both branches one pointer type.
  pgFirst->NextPage = Task ? static_cast<TVorPage*>(pgSelection) : pgDocuments;
  // Without a publish task the controls keep the state they already have.
  if (!publish_task_) return;
  const TExportValues values = ExportValuesOf(*publish_task_);
  chkPrefix->SetChecked(values.prefix);
  fmeDocument->SetFormat(values.format);
  // A name set earlier through SetReportTitle wins over the one stored in the task; the subject
  // below follows the same rule.
  if (edtDocument->text().isEmpty()) edtDocument->setText(ToQString(values.document));
  chkExecutable->SetChecked(values.executable);
  cbxZipCompress->SetChecked(values.zip_compress);
  chkDynamicCharts->SetChecked(values.dynamic_charts);
  chkDisplay->SetChecked(values.display);
  chkLocation->SetChecked(values.location);
  edtLocation->setText(ToQString(values.folder));
  chkExtract->SetChecked(values.extract);
  chkEmail->SetChecked(values.email);
  edtTo->setText(ToQString(values.to));
  edtCc->setText(ToQString(values.cc));
  edtBcc->setText(ToQString(values.bcc));
  if (edtSubject->text().isEmpty()) edtSubject->setText(ToQString(values.subject));
}

void TwizExport::AfterExecute() {
  TwizFiltered::AfterExecute();
  // The edited values reach the task only here; while the pages are shown, the handlers in this
  // file leave it unchanged.
  if (publish_task_) ApplyExportValues(Values(), *publish_task_);
}

// The filter part is added after a blank line only when the base class has something to say, so an
// export without filters shows just the first sentence.
std::string TwizExport::GetSummaryText() {
  std::string text = "Export <b>" + DocumentName() + ".</b>";
  const std::string filters = TwizFiltered::GetSummaryText();
  if (!filters.empty()) text += "<br><br>" + filters;
  return text;
}

void TwizExport::pgDocumentsRefresh() { fmeDocument->UpdateOptions(); }

// The format may have changed since the page was last shown, so the options and the viewer caption
// are worked out again on entry. The caption is not needed in the refresh, as the format is chosen
// on another page.
void TwizExport::pgPublishEnter() {
  UpdatePublishOptions();
  chkDisplay->setText(ToQString(DisplayCaptionFor(fmeDocument->GetFormat())));
}

void TwizExport::UpdatePublishOptions() {
  const TPublishOptionStates states =
      PublishOptionStatesFor(fmeDocument->GetFormat(), cbxZipCompress->isChecked());
  chkExecutable->setEnabled(states.executable_enabled);
  chkEmail->setEnabled(states.email_enabled);
  chkDynamicCharts->setEnabled(states.dynamic_charts_enabled);
  // A disabled box must not keep a tick, since Values reads it whether or not it is enabled. For
  // CSV or text this clears the setting, and a later change back to a web format does not tick it
  // again.
  if (!states.dynamic_charts_enabled) chkDynamicCharts->SetChecked(false);
  // The refresh handler does not call back into this method, so the two cannot loop.
  if (Current() == pgPublish) pgPublish->Refresh();
}

void TwizExport::pgPublishRefresh() {
  // A wizard without a task asks a temporary one for the prefix, so the example can still be
  // shown.
  const std::string prefix =
      publish_task_ ? publish_task_->GetDatePrefix() : MakeRef<TPublishTask>()->GetDatePrefix();
  lblExample->setText(ToQString(DocumentExampleText(prefix, DocumentName())));
  chkExecutable->setVisible(
      PublishOptionStatesFor(fmeDocument->GetFormat(), cbxZipCompress->isChecked())
          .executable_visible);
  chkDynamicCharts->setVisible(false);
  // Only an empty name blocks Next here; forbidden characters are reported when Next is pressed.
  SetNextEnabled(!edtDocument->text().isEmpty());
}

void TwizExport::pgPublishNext() {
  // Taken from Values and not from the box, so that a ticked but disabled mail box does not lead
  // to the Email page.
  const bool email = Values().email;
  const TExportPage next = PageAfterPublish(DocumentName(), chkLocation->isChecked(), email);
  if (next == TExportPage::Stay) {
    // Cleared before the message, because an earlier pass with a valid name may have left a page
    // here that Next would follow.
    pgPublish->NextPage = nullptr;
    ShowInformation(kInvalidDocumentNameMessage, 0);
    return;
  }
  pgPublish->NextPage = PageOf(next);
}

// Hiding the extract box does not untick it, so its state returns if the user goes back to a web
// format.
void TwizExport::pgLocationRefresh() {
  const bool web = IsWebFormat(fmeDocument->GetFormat());
  lblExtract->setVisible(web);
  chkExtract->setVisible(web);
  // A folder made only of spaces counts as empty.
  SetNextEnabled(!edtLocation->text().trimmed().isEmpty());
}

// The user is asked only when the folder is missing, and nothing is created here. Answering No
// gives Stay, so NextPage becomes null and the folder can be corrected.
void TwizExport::pgLocationNext() {
  const std::string folder = ToStdString(edtLocation->text());
  const bool exists = FolderExists(folder);
  bool agreed = false;
  if (!exists) {
    agreed = UiServices().MessageBox(kMissingFolderQuestion, TMsgDlgType::Confirmation,
                                     {TMsgDlgBtn::Yes, TMsgDlgBtn::No}, 0) == TModalResult::Yes;
  }
  const bool email = Values().email;
  pgLocation->NextPage = PageOf(PageAfterLocation(exists, agreed, email));
}

void TwizExport::btnBrowseClick() {
  TQelBrowseDialog browser(this);
  browser.Options = {TBrowseOption::IncludeFiles};
  browser.Folder = ToStdString(edtLocation->text());
  // The wizard takes no input while the browser is open. It is enabled again before the result is
  // looked at, so a cancelled browse also leaves it usable.
  setEnabled(false);
  const bool chosen = browser.Execute();
  setEnabled(true);
  // Setting the text fires textChanged, which refreshes the page and its Next button. After a
  // cancel the typed folder stays.
  if (chosen) edtLocation->setText(ToQString(browser.Folder));
}

void TwizExport::pgEmailRefresh() {
  SetNextEnabled(EmailNextEnabled(ToStdString(edtTo->text()), ToStdString(edtCc->text()),
                                  ToStdString(edtBcc->text())));
}

void TwizExport::pgEmailNext() {
  const TExportPage next = PageAfterEmail(email_settings_);
  pgEmail->NextPage = PageOf(next);
  // Goes through the button so that the dialog opens under the same guard as a user's click.
  // Closing the dialog does not turn the page: the user presses Next again, and the settings are
  // then checked anew.
  if (next == TExportPage::Stay) btnOptions->click();
}

void TwizExport::btnOptionsClick() {
  // Edits the application's own settings object, the one pgEmailNext checks, so a correction
  // counts at the next press of Next.
  if (email_settings_) EditEmailSettings(this, *email_settings_);
}

// Set at the moment of going back, because the ticks may differ from an earlier pass. With neither
// Location nor Email chosen the rule gives no page, and the link the last page already has is
// kept.
void TwizExport::pgLastBack() {
  const bool email = Values().email;
  if (TVorPage* back = PageOf(PageBeforeLast(email, chkLocation->isChecked()))) {
    pgLast->BackPage = back;
  }
}

void TwizExport::lblSyntaxHelpHyperLink() {
  if (help_) help_->ShowTopic("Using_Date_Modifiers_With_Storage_Names.htm");
}
