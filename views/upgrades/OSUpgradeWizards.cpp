/*
 * Leads the user through a post-upgrade wizard whose pages choose what happens to user data and
 * settings, and then runs the upgrade from its review page. The standard choice jumps from
 * pgUpgradeType to pgReview; the custom one passes through the user data and settings pages first.
 * Choices about user data are written straight into the action list taken from the checker in
 * SetActions, while the others stay in the radio buttons until they are read. The review page
 * stays in place for several presses of Next, and running_ and upgraded_ lock the buttons from the
 * run onwards.
 */
#include "views/upgrades/OSUpgradeWizards.h"

#include <algorithm>

#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/FileActions.h"
#include "app/OSUpgrades.h"
#include "controls/BrowseDialogs.h"
#include "foundation/widgets/QtStrings.h"

namespace {

constexpr char kOSUpgradeReviewSubtitle[] = "Review the upgrade options you have selected.";
constexpr char kOSUpgradeProgressSubtitle[] =
    "Click 'Upgrade' to begin. Review the progress of your upgrade actions below";

TVorInnerPage* NewOSUpgradePage(QWidget* parent, const char* name, const char* title) {
  auto* page = new TVorInnerPage(parent);
  page->setObjectName(QString::fromLatin1(name));
  page->SetTitle(title);
  return page;
}

// The area of an inner page below its title, laid out as a column.
QVBoxLayout* NewOSUpgradeColumn(QWidget* page) {
  // The body takes its name from the page's, so the page must be named first: "pgPreamble" gives
  // "pgPreambleBody". Its size is fixed, so texts added to a column have to fit into 470 by 244
  // pixels.
  auto* body = new QWidget(page);
  body->setObjectName(page->objectName() + QStringLiteral("Body"));
  body->setGeometry(16, 64, 470, 244);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  return column;
}

// The label is made without a parent; adding it to the column hands it to the widget that owns the
// layout. The same holds for the buttons and memos below.
QLabel* NewOSUpgradeLabel(QVBoxLayout* column, const char* name, const char* text, int indent = 0) {
  auto* label = new QLabel(QString::fromUtf8(text));
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setIndent(indent);
  column->addWidget(label);
  return label;
}

QLabel* NewOSUpgradeHeading(QVBoxLayout* column, const char* name, const char* text) {
  QLabel* label = NewOSUpgradeLabel(column, name, text);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// A choice with its explanation below it; the explanation names the button
// for a screen reader.
QRadioButton* NewOSUpgradeChoice(QVBoxLayout* column, const char* name, const char* caption,
                                 const char* explanation) {
  // Radio buttons exclude each other within one parent. The two choices of a page share its body
  // widget, so they form a pair of their own and leave the pairs on other pages alone.
  auto* button = new QRadioButton(QString::fromUtf8(caption));
  button->setObjectName(QString::fromLatin1(name));
  column->addWidget(button);
  QLabel* text = NewOSUpgradeLabel(column, "", explanation, 20);
  text->setObjectName(button->objectName() + QStringLiteral("Text"));
  button->setAccessibleDescription(text->text());
  return button;
}

QPlainTextEdit* NewOSUpgradeMemo(QVBoxLayout* column, const char* name, const char* accessible) {
  auto* memo = new QPlainTextEdit();
  memo->setObjectName(QString::fromLatin1(name));
  memo->setAccessibleName(QString::fromLatin1(accessible));
  memo->setReadOnly(true);
  // Without this the Tab key could be kept by the memo instead of moving keyboard focus on to the
  // next control.
  memo->setTabChangesFocus(true);
  column->addWidget(memo, 1);
  return memo;
}

}  // namespace

TwizOSUpgrade::TwizOSUpgrade(QWidget* owner) : TwizTallador(owner) { BuildPages(); }

TwizOSUpgrade::~TwizOSUpgrade() = default;

// Creates the pages in the order they are met, then links them at the end, when the pages the
// links point to exist. `column` is reused and refers to the page being filled.
void TwizOSUpgrade::BuildPages() {
  pgFirst->setObjectName(QStringLiteral("pgFirst"));
  pgLast->setObjectName(QStringLiteral("pgLast"));
  pgFirst->SetTitle("Welcome to the Post Operating System Upgrade Wizard");
  pgFirst->SetText(
      "Tallador has detected that your operating system has been upgraded.\n\n"
      "This wizard prepares Tallador to run under your new Operating System.\n\n"
      "Vorlex recommends that this wizard is run under the log-on of the User who most "
      "frequently uses Tallador on this computer.\n\n"
      "Note: Tallador will not run until the wizard has been completed.");

  pgPreamble = NewOSUpgradePage(pnlPages, "pgPreamble", "About this Wizard...");
  QVBoxLayout* column = NewOSUpgradeColumn(pgPreamble);
  NewOSUpgradeHeading(column, "lblPreviouslyTitle", "Previously:");
  lblPreviously = NewOSUpgradeLabel(
      column, "lblPreviously",
      "Under your previous operating system, all Users of Tallador shared a single set of "
      "application settings and user data.");
  column->addSpacing(8);
  NewOSUpgradeHeading(column, "lblChangedTitle", "What's changed:");
  lblChanged = NewOSUpgradeLabel(
      column, "lblChanged",
      "However, under your new operating system, application settings and user data are stored "
      "on a per-user basis. Therefore some of Tallador's files must be relocated.");
  column->addSpacing(8);
  NewOSUpgradeLabel(column, "lblGuide",
                    "The Operating System Upgrade Wizard will guide you through the process of "
                    "relocating these files.");
  column->addStretch();

  pgUpgradeType = NewOSUpgradePage(pnlPages, "pgUpgradeType", "Upgrade Actions");
  column = NewOSUpgradeColumn(pgUpgradeType);
  rbStandardUpgrade = NewOSUpgradeChoice(
      column, "rbStandardUpgrade", "&Standard Upgrade (Recommended)",
      "Selecting 'Standard Upgrade' will mean that Tallador's existing application settings and "
      "user data will be retained by you (the current User) only.\n\n"
      "When other users run Tallador on this computer, they will not be able to access these "
      "existing settings and data. They will be given the default settings for a new user.");
  column->addSpacing(8);
  rbCustomUpgrade = NewOSUpgradeChoice(
      column, "rbCustomUpgrade", "&Custom Upgrade",
      "Selecting 'Custom Upgrade' allows you to individually select each upgrade action from "
      "the available options.");
  column->addStretch();

  pgUserdataSelect = NewOSUpgradePage(pnlPages, "pgUserdataSelect", "User data");
  column = NewOSUpgradeColumn(pgUserdataSelect);
  rbRetainUserdata = NewOSUpgradeChoice(
      column, "rbRetainUserdata", "&Retain User data (Recommended)",
      "Selecting this option will allow you to retain or clear each category of User data "
      "individually. You may also select the location to which each category of your data will "
      "be moved.");
  column->addSpacing(8);
  rbClearUserdata = NewOSUpgradeChoice(column, "rbClearUserdata", "C&lear User data",
                                       "Select this option to clear all existing User data.");
  column->addSpacing(8);
  NewOSUpgradeLabel(column, "lblUserdataNote",
                    "User data consists of your Reports, Storages, Tasks, User-defined Templates "
                    "and exported Aliases and Profiles.");
  column->addStretch();

  pgUserdataOptions = NewOSUpgradePage(pnlPages, "pgUserdataOptions", "User Data");
  column = NewOSUpgradeColumn(pgUserdataOptions);
  QLabel* options = NewOSUpgradeLabel(
      column, "lblUserdataOptions",
      "Select which of these user data file types you wish to move, and the location you want "
      "to move them to.\n\n"
      "Note: this will not affect your default files (eg default Aliases, Profiles etc).");
  // The tree shows one row per user data action: the tick in column 0 is the action's Enabled,
  // column 1 its Destination. FillUserdataRows writes the rows on entering the page.
  vewUserdata = new QTreeWidget();
  vewUserdata->setObjectName(QStringLiteral("vewUserdata"));
  vewUserdata->setAccessibleName(QStringLiteral("User data to move"));
  vewUserdata->setRootIsDecorated(false);
  vewUserdata->setColumnCount(2);
  vewUserdata->setHeaderLabels({QStringLiteral("User data"), QStringLiteral("Move to")});
  vewUserdata->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  vewUserdata->header()->setStretchLastSection(true);
  vewUserdata->header()->setAccessibleName(QStringLiteral("User data columns"));
  options->setBuddy(vewUserdata);
  column->addWidget(vewUserdata, 1);

  pgSettings = NewOSUpgradePage(pnlPages, "pgSettings", "User Settings");
  column = NewOSUpgradeColumn(pgSettings);
  rbRetainSettings = NewOSUpgradeChoice(
      column, "rbRetainSettings", "&Retain Settings (Recommended)",
      "Retain your settings (as specified in the Tools | Options dialog).\n\n"
      "Note: Settings are retained for the current user only. New users will get fresh default "
      "settings. Location information is NOT retained.");
  column->addSpacing(8);
  rbDefaultSettings =
      NewOSUpgradeChoice(column, "rbDefaultSettings", "C&lear Settings",
                         "Clear Tallador's settings and start with fresh defaults.");
  column->addStretch();

  pgReview = NewOSUpgradePage(pnlPages, "pgReview", "Review");
  pgReview->SetSubtitle(kOSUpgradeReviewSubtitle);
  column = NewOSUpgradeColumn(pgReview);
  // pnlReview and pnlProgress share this page's column and take turns: ShowReviewPanel and
  // ShowProgressPanel show one and hide the other. The progress panel starts hidden.
  pnlReview = new QWidget();
  pnlReview->setObjectName(QStringLiteral("pnlReview"));
  auto* review = new QVBoxLayout(pnlReview);
  review->setContentsMargins(0, 0, 0, 0);
  memReview = NewOSUpgradeMemo(review, "memReview", "Upgrade options");
  column->addWidget(pnlReview, 1);
  lblUpgradeAction = NewOSUpgradeLabel(column, "lblUpgradeAction", "");
  pnlProgress = new QWidget();
  pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
  auto* progress = new QVBoxLayout(pnlProgress);
  progress->setContentsMargins(0, 0, 0, 0);
  QLabel* bar_caption = NewOSUpgradeLabel(progress, "lblProgress", "Progress:");
  barProgress = new QProgressBar();
  barProgress->setObjectName(QStringLiteral("barProgress"));
  barProgress->setAccessibleName(QStringLiteral("Progress"));
  barProgress->setTextVisible(false);
  bar_caption->setBuddy(barProgress);
  progress->addWidget(barProgress);
  QLabel* log_caption = NewOSUpgradeLabel(progress, "lblActionLog", "Action Log");
  memProgress = NewOSUpgradeMemo(progress, "memProgress", "Action Log");
  log_caption->setBuddy(memProgress);
  column->addWidget(pnlProgress, 1);
  pnlProgress->setVisible(false);
  lblUpgradeAction->setVisible(false);

  pgLast->SetTitle("Completing the Post Operating System Upgrade Wizard");
  pgLast->SetText(
      "The wizard has completed the post operating system upgrade actions successfully. "
      "Tallador can now run on your new operating system.");
  pgLast->SetPrompt("To close this wizard, press Finish.");

  // Pages with a single successor are linked here for good. pgUpgradeType, pgUserdataSelect and
  // pgReview get their NextPage in their OnNext handlers, since it depends on what the user has
  // chosen or done by then.
  pgFirst->NextPage = pgPreamble;
  pgPreamble->NextPage = pgUpgradeType;
  pgUpgradeType->OnNext = [this](TVorPage*) { pgUpgradeTypeNext(); };
  pgUserdataSelect->OnNext = [this](TVorPage*) { pgUserdataSelectNext(); };
  pgUserdataOptions->OnEnter = [this](TVorPage*) { pgUserdataOptionsEnter(); };
  pgUserdataOptions->NextPage = pgSettings;
  pgSettings->NextPage = pgReview;
  pgReview->OnEnter = [this](TVorPage*) { pgReviewEnter(); };
  pgReview->OnNext = [this](TVorPage*) { pgReviewNext(); };
  pgReview->OnBack = [this](TVorPage*) { pgReviewBack(); };

  // itemChanged also fires for changes made by code, not just for the user's ticks; filling_rows_
  // tells the two apart.
  connect(vewUserdata, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* row, int) { vewUserdataChanged(row); });
  connect(vewUserdata, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* row, int) { vewUserdataActivated(row); });
}

void TwizOSUpgrade::Initialise() {
  TwizTallador::Initialise();
  // The font may have widened the outer pages' texts past the page's edge
  // (their long texts): back into the column beside the picture, wrapped.
  for (TVorOuterPage* page : {pgFirst, pgLast}) {
    // What is left to the right of the title's start, less a margin of 16. On a page 500 wide with
    // the title at 180 that is 304: a label of 420 is cut to 304, one of 250 keeps its width.
    const int width = page->width() - page->lblTitle->x() - 16;
    for (QLabel* label : {page->lblTitle, page->lblText, page->lblPrompt}) {
      label->resize(std::min(label->width(), width), label->height());
    }
    // The texts are set again only after the labels have their final width, since that is the
    // width they have to wrap to.
    page->SetTitle(page->Title());
    page->SetText(page->Text());
    page->SetPrompt(page->Prompt());
  }
  SetTitle("Post Operating System Upgrade Wizard");
  // The choices marked as recommended are the ones preselected; checking one button of a pair
  // clears the other.
  rbStandardUpgrade->setChecked(true);
  rbRetainUserdata->setChecked(true);
  rbRetainSettings->setChecked(true);
  upgraded_ = false;
}

// Takes the user data list from the checker and notes each Destination as built, before the user
// can change it on the options page. userdata_ is edited in place, so later choices act on the
// checker's own actions. A null checker leaves no list, which the other methods allow for.
void TwizOSUpgrade::SetActions(TOSUpgrade* checker) {
  Checker = checker;
  userdata_ = checker ? UserdataListOf(checker->Lists()) : nullptr;
  built_destinations_.clear();
  for (int32_t i = 0; userdata_ && i < userdata_->Count(); ++i) {
    const auto* item = dynamic_cast<const TFileActionItem*>(&userdata_->GetItem(i));
    // An action of another type gets an empty entry, so that positions in built_destinations_ keep
    // matching positions in the list.
    built_destinations_.push_back(item ? item->Destination : std::string());
  }
}

// Undoes the choices made on the user data pages: the list and each of its actions are enabled,
// and the destinations noted by SetActions are put back. The size test covers a list that has
// grown since then.
void TwizOSUpgrade::RestoreBuiltUserdata() {
  if (!userdata_) return;
  userdata_->Enabled = true;
  for (int32_t i = 0; i < userdata_->Count(); ++i) {
    TFileAction& action = userdata_->GetItem(i);
    action.Enabled = true;
    auto* item = dynamic_cast<TFileActionItem*>(&action);
    if (item && static_cast<std::size_t>(i) < built_destinations_.size()) {
      item->Destination = built_destinations_[static_cast<std::size_t>(i)];
    }
  }
}

// Keeps the host dialog open while MayClose() refuses. QDialog turns Escape into reject() by
// itself, so the key press is stopped as well as the Close event.
bool TwizOSUpgrade::eventFilter(QObject* watched, QEvent* event) {
  if (watched == HostForm() && !MayClose()) {
    if (event->type() == QEvent::Close) {
      // Swallowing the event is not enough: it starts out accepted, and Qt closes the window
      // unless the event comes back ignored.
      event->ignore();
      return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      return true;
    }
  }
  return TwizTallador::eventFilter(watched, event);
}

// The inherited rules run first, so the locks below have the last word. During the run Back,
// Cancel and Next are all disabled; after it only Next is enabled, as a finished upgrade can be
// neither cancelled nor stepped back from.
void TwizOSUpgrade::UpdateButtons() {
  TwizTallador::UpdateButtons();
  if (QDialog* host = HostForm()) {
    // Qt asks the filter installed last first. Installing again at each update keeps this wizard
    // ahead of filters added to the host meanwhile, and removing it first leaves it installed
    // once.
    host->removeEventFilter(this);
    host->installEventFilter(this);
  }
  if (running_ || upgraded_) {
    SetBackEnabled(false);
    SetCancelEnabled(false);
    SetNextEnabled(!running_);
  }
  // isVisibleTo judges the button's own state even while the wizard is not on screen yet, where
  // isVisible would be false. Enter thus presses Next, or Finish where Next is hidden.
  QPushButton* enter = btnNext->isVisibleTo(this) ? btnNext : btnFinish;
  enter->setDefault(true);
}

void TwizOSUpgrade::pgUpgradeTypeNext() {
  // Set at each press, so going back and choosing the other type takes the other path.
  pgUpgradeType->NextPage = rbStandardUpgrade->isChecked() ? pgReview : pgUserdataSelect;
}

void TwizOSUpgrade::pgUserdataSelectNext() {
  const bool retain = rbRetainUserdata->isChecked();
  // Cleared user data: none of its items runs (a later change of mind
  // brings them back).
  if (userdata_) userdata_->Enabled = retain;
  // With the data cleared there is nothing to pick, so the options page is left out. Only the
  // list's own flag was changed above; the ticks and folders of its items survive for a later
  // "retain".
  pgUserdataSelect->NextPage = retain ? pgUserdataOptions : pgSettings;
}

// The rows are rebuilt on each entry. Earlier ticks and folders come back because they were stored
// in the actions, not in the rows.
void TwizOSUpgrade::pgUserdataOptionsEnter() { FillUserdataRows(); }

void TwizOSUpgrade::FillUserdataRows() {
  // Each setter below emits itemChanged. Unguarded, storing the index would call
  // vewUserdataChanged while the row has no check state yet, which reads as unchecked: the action
  // would be disabled before its Enabled is read for the tick.
  filling_rows_ = true;
  vewUserdata->clear();
  for (int32_t i = 0; userdata_ && i < userdata_->Count(); ++i) {
    const auto* item = dynamic_cast<const TFileActionItem*>(&userdata_->GetItem(i));
    auto* row = new QTreeWidgetItem(vewUserdata);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The position in the list travels with the row, and both handlers use it to find the action
    // again.
    row->setData(0, Qt::UserRole, i);
    // An action that is not a TFileActionItem has no caption or destination to show, so its row
    // stays blank and without a check box.
    if (!item) continue;
    row->setText(0, ToQString(item->Caption));
    row->setText(1, ToQString(item->Destination));
    row->setToolTip(1, row->text(1));
    row->setCheckState(0, item->Enabled ? Qt::Checked : Qt::Unchecked);
  }
  if (vewUserdata->topLevelItemCount() > 0)
    vewUserdata->setCurrentItem(vewUserdata->topLevelItem(0));
  filling_rows_ = false;
}

void TwizOSUpgrade::vewUserdataChanged(QTreeWidgetItem* row) {
  // Only a change by the user goes on to the action; rows being filled are passed over.
  if (filling_rows_ || !row || !userdata_) return;
  const int32_t index = row->data(0, Qt::UserRole).toInt();
  if (index < 0 || index >= userdata_->Count()) return;
  userdata_->GetItem(index).Enabled = row->checkState(0) == Qt::Checked;
}

// Lets the user pick another folder for the row, starting from the present one. The action and the
// row change only when the dialog is confirmed.
void TwizOSUpgrade::vewUserdataActivated(QTreeWidgetItem* row) {
  if (!row || !userdata_) return;
  const int32_t index = row->data(0, Qt::UserRole).toInt();
  if (index < 0 || index >= userdata_->Count()) return;
  auto* item = dynamic_cast<TFileActionItem*>(&userdata_->GetItem(index));
  if (!item) return;
  TQelBrowseDialog browser(this);
  browser.Folder = item->Destination;
  browser.Options = {TBrowseOption::NewUI};
  if (!browser.Execute()) return;
  item->Destination = browser.Folder;
  // Guarded because setting the text and tool tip emits itemChanged, though the tick has not
  // changed.
  filling_rows_ = true;
  row->setText(1, ToQString(item->Destination));
  row->setToolTip(1, row->text(1));
  filling_rows_ = false;
}

// Starts from the review panel on each entry and composes the text from the current choices, so a
// change made on an earlier page shows up after coming back.
void TwizOSUpgrade::pgReviewEnter() {
  ShowReviewPanel();
  TOSUpgradeChoices choices;
  choices.standard = rbStandardUpgrade->isChecked();
  choices.retain_userdata = rbRetainUserdata->isChecked();
  choices.retain_settings = rbRetainSettings->isChecked();
  memReview->setPlainText(ToQString(OSUpgradeReviewText(choices, userdata_))
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  QTextCursor cursor = memReview->textCursor();
  cursor.setPosition(0);
  // Selects the first 10 characters, or fewer in a short text. characterCount includes the closing
  // paragraph mark, so a text of 4 counts 5 and the end is 4; an empty text gives 0.
  cursor.setPosition(std::min(10, memReview->document()->characterCount() - 1),
                     QTextCursor::KeepAnchor);
  memReview->setTextCursor(cursor);
}

void TwizOSUpgrade::ShowReviewPanel() {
  pgReview->SetTitle("Review");
  pgReview->SetSubtitle(kOSUpgradeReviewSubtitle);
  pnlProgress->setVisible(false);
  pnlReview->setVisible(true);
  lblUpgradeAction->setVisible(false);
  btnNext->setText(QStringLiteral("&Next >"));
}

// Offers the run without starting it: Next now reads "Upgrade", and the next press is the one that
// calls RunUpgrade.
void TwizOSUpgrade::ShowProgressPanel() {
  pnlReview->setVisible(false);
  lblUpgradeAction->setVisible(false);
  btnNext->setText(QStringLiteral("&Upgrade"));
  pgReview->SetTitle("Upgrade Progress");
  pgReview->SetSubtitle(kOSUpgradeProgressSubtitle);
  pnlProgress->setVisible(true);
}

// One page answers three kinds of press. The first swaps the review for the progress panel, the
// next runs the upgrade, and once upgraded_ is set a press leads on to pgLast. NextPage is cleared
// first, so that no link from an earlier press remains.
void TwizOSUpgrade::pgReviewNext() {
  pgReview->NextPage = nullptr;
  if (upgraded_) {
    pgReview->NextPage = pgLast;
  } else if (!pnlProgress->isVisibleTo(pgReview)) {
    ShowProgressPanel();
  } else {
    RunUpgrade();
  }
}

void TwizOSUpgrade::pgReviewBack() {
  if (pnlProgress->isVisibleTo(pgReview) && !upgraded_) {
    // Back to the review panel, staying on the page.
    ShowReviewPanel();
    return;
  }
  // btnNext belongs to the wizard and not to this page, so its caption is put back for the page
  // that follows.
  btnNext->setText(QStringLiteral("&Next >"));
}

// Takes over while the progress panel is up and nothing has been upgraded: Back then returns to
// the review panel on the same page. The inherited Back is not called in that case, so the buttons
// are refreshed here.
void TwizOSUpgrade::Back() {
  if (Current() == pgReview && pnlProgress->isVisibleTo(pgReview) && !upgraded_) {
    pgReviewBack();
    UpdateButtons();
    return;
  }
  TwizTallador::Back();
}
