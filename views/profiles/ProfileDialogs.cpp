/*
 * Builds the profile dialog and carries one profile's data from the model into the controls and
 * back. LoadControls fills the fields and picks the page and row to show, and showEvent then sets
 * the focus from that choice. On OK, done asks FormCloseQuery about the name before the base class
 * may close the dialog. SaveControls writes everything to the borrowed profile, with the keywords
 * in lower case. The two keyword editors check pasted lines themselves and take out the refused
 * ones.
 */
#include "views/profiles/ProfileDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Profiles.h"
#include "views/filters/ScrollBarNames.h"
#include "views/profiles/ProfilesDockRules.h"

namespace {
constexpr int32_t kProfileKeywordAddHelp = 81;
constexpr int32_t kProfileKeywordEditHelp = 82;
// Tab indexes, so they must keep the order of the addTab calls in the constructor.
enum : int { kProfilePageIncludes, kProfilePageExcludes, kProfilePageAdvanced };

// The editor's keywords as the classification takes them: lower case.
void AssignLoweredKeywords(const TValueList& values, TAdvStrings& keywords) {
  // The old keywords go first, so the profile ends up with the editor's rows and not a mixture of
  // both. Values that differ only in case, such as "Sales" and "sales", become the same text here.
  keywords.Clear();
  for (int32_t i = 0; i < values.Count(); ++i) keywords.Add(StringLower(values.Value(i)));
}
}  // namespace

TfmeEditKeywords::TfmeEditKeywords(QWidget* parent) : TfmeEdit(parent) {}

std::string TfmeEditKeywords::ValueProblem(std::string_view text) const {
  // An empty result means the keyword is accepted; PasteValues relies on that.
  return ProfileKeywordProblem(text);
}

bool TfmeEditKeywords::PasteValues() {
  // Rows from this count on are taken for the pasted ones, which relies on the base class
  // appending them at the end.
  const int32_t before = Values().Count();
  const bool changed = TfmeEdit::PasteValues();
  std::vector<int32_t> refused;
  std::string refusals;
  // With 4 rows before and 3 pasted, rows 4 to 6 are checked. If row 5 is refused, 6 rows remain
  // and the result is true; if all three are refused, the count is back at 4 and the result is
  // false.
  for (int32_t row = before; row < Values().Count(); ++row) {
    if (const std::string problem = ValueProblem(Values().Value(row)); !problem.empty()) {
      refused.push_back(row);
      refusals += (refusals.empty() ? "" : "\r") + problem;
    }
  }
  if (refused.empty()) return changed;
  // The rows are deleted together after the loop, so the indexes collected in it still fit the
  // list.
  Values().Delete(refused);
  ShowInformation(refusals, 0);
  return Values().Count() != before;
}

TdlgProfile::TdlgProfile(QWidget* parent)
    : TdlgTallador(parent),
      edtName(new QLineEdit(pnlClient)),
      memDescription(new QPlainTextEdit(pnlClient)),
      pcProfile(new QTabWidget(pnlClient)),
      fmeIncludes(new TfmeEditKeywords),
      fmeExcludes(new TfmeEditKeywords),
      chkExcludePages(new QCheckBox(QStringLiteral("Exclude from &page views"))) {
  setObjectName(QStringLiteral("dlgProfile"));
  setWindowTitle(QStringLiteral("Profile"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setAccessibleName(QStringLiteral("Name"));
  memDescription->setObjectName(QStringLiteral("memDescription"));
  memDescription->setAccessibleName(QStringLiteral("Description"));
  // Tab moves on to the next control instead of putting a tab character into the description.
  memDescription->setTabChangesFocus(true);
  NameScrollBars(*memDescription, "Description");
  pcProfile->setObjectName(QStringLiteral("pcProfile"));
  pcProfile->setAccessibleName(QStringLiteral("Keywords and settings"));
  fmeIncludes->setObjectName(QStringLiteral("fmeIncludes"));
  fmeIncludes->vewValues->setAccessibleName(QStringLiteral("Include keywords"));
  fmeExcludes->setObjectName(QStringLiteral("fmeExcludes"));
  fmeExcludes->vewValues->setAccessibleName(QStringLiteral("Exclude keywords"));
  tsIncludes = KeywordPage("tsIncludes",
                           "Include keywords are compared against the words in a hit. If "
                           "matched, the hit will be assigned to this profile.",
                           fmeIncludes);
  tsExcludes = KeywordPage("tsExcludes",
                           "Exclude keywords are compared against the words in a hit. If "
                           "matched, the hit will not be assigned to this profile.",
                           fmeExcludes);
  tsAdvanced = new QWidget;
  tsAdvanced->setObjectName(QStringLiteral("tsAdvanced"));
  chkExcludePages->setObjectName(QStringLiteral("chkExcludePages"));
  auto* advanced = new QVBoxLayout(tsAdvanced);
  advanced->addWidget(chkExcludePages);
  advanced->addStretch(1);
  pcProfile->addTab(tsIncludes, QStringLiteral("&Includes"));
  pcProfile->addTab(tsExcludes, QStringLiteral("E&xcludes"));
  pcProfile->addTab(tsAdvanced, QStringLiteral("&Advanced"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Name:"), edtName);
  form->addRow(QStringLiteral("&Description:"), memDescription);
  memDescription->setFixedHeight(64);
  auto* layout = new QVBoxLayout(pnlClient);
  layout->addLayout(form);
  layout->addWidget(pcProfile, 1);
  resize(480, 500);
}

QWidget* TdlgProfile::KeywordPage(const char* name, const char* text,
                                  TfmeEditKeywords* editor) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromUtf8(name));
  auto* label = new QLabel(QString::fromUtf8(text), page);
  label->setWordWrap(true);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(label);
  layout->addWidget(editor, 1);
  return page;
}

void TdlgProfile::Initialise() {
  TdlgTallador::Initialise();
  // Forgets the rows of an earlier run, so SetKeywordIndexes has an effect only when it is called
  // after this.
  include_index_ = -1;
  exclude_index_ = -1;
  for (TfmeEditKeywords* editor : {fmeIncludes, fmeExcludes}) {
    editor->AddHelpTopic = kProfileKeywordAddHelp;
    editor->EditHelpTopic = kProfileKeywordEditHelp;
  }
  pcProfile->setCurrentIndex(kProfilePageIncludes);
}

void TdlgProfile::LoadControls() {
  if (!profile_) return;
  edtName->setText(ToQString(profile_->Name()));
  std::string details = profile_->Details();
  // Leaves bare LF line breaks for the editor; SaveControls puts the CRs back.
  std::erase(details, '\r');
  memDescription->setPlainText(ToQString(details));
  fmeIncludes->Values().Assign(profile_->Includes());
  fmeExcludes->Values().Assign(profile_->Excludes());
  fmeIncludes->UpdateControls();
  fmeExcludes->UpdateControls();
  const auto focus = [this](TfmeEditKeywords& editor, int32_t row, int page) {
    editor.vewValues->SetItemIndex(row);
    editor.vewValues->MakeVisible(row);
    pcProfile->setCurrentIndex(page);
  };
  // The indexes count rows of the lists just assigned, so they can be tested only now. When
  // neither is valid, the current page stays as it is.
  if (fmeIncludes->Values().ValidRow(include_index_)) {
    focus(*fmeIncludes, include_index_, kProfilePageIncludes);
  } else if (fmeExcludes->Values().ValidRow(exclude_index_)) {
    focus(*fmeExcludes, exclude_index_, kProfilePageExcludes);
  }
  chkExcludePages->setChecked(profile_->ExcludePages());
}

void TdlgProfile::SaveControls() {
  if (!profile_) return;
  profile_->SetName(ToStdString(edtName->text()));
  // The editor writes CR LF line breaks, as the stored descriptions have them.
  std::string details = ToStdString(memDescription->toPlainText());
  // Inserting the CR pushes the LF one place on, so the search resumes two places later, just
  // behind it. For "a", LF, "b" the LF is found at 1, moves to 2, and the next search starts at 3;
  // resuming any earlier would find the same LF again.
  for (std::size_t at = details.find('\n'); at != std::string::npos;
       at = details.find('\n', at + 2)) {
    details.insert(at, 1, '\r');
  }
  profile_->SetDetails(details);
  // Saving a profile enables it, also one that was disabled.
  profile_->SetEnabled(true);
  AssignLoweredKeywords(fmeIncludes->Values(), profile_->Includes());
  AssignLoweredKeywords(fmeExcludes->Values(), profile_->Excludes());
  // The list of profiles is optional here: without it the profile is still saved, but no
  // modification time is set.
  if (profiles_) profiles_->SetModified(DateNow());
  profile_->SetExcludePages(chkExcludePages->isChecked());
}

void TdlgProfile::UpdateControls() {
  TdlgTallador::UpdateControls();
  fmeIncludes->UpdateControls();
  fmeExcludes->UpdateControls();
}

bool TdlgProfile::FormCloseQuery() {
  // The name can be checked only against a list of profiles, so without one, or without a profile,
  // nothing holds the dialog open.
  if (!profiles_ || !profile_) return true;
  const std::string problem =
      ProfileNameProblem(*profiles_, profile_->Name(), ToStdString(edtName->text()));
  if (problem.empty()) return true;
  ShowInformation(problem, 0);
  pcProfile->setCurrentIndex(kProfilePageIncludes);
  edtName->setFocus();
  return false;
}

// Qt's accept and reject both end in done, so a check placed here covers each way of accepting,
// while cancelling skips it.
void TdlgProfile::done(int result) {
  if (result == QDialog::Accepted) {
    // Starts as false so that the dialog stays open if the guarded call ends before it assigns an
    // answer.
    bool may_close = false;
    GuardQtCall("TdlgProfile.FormCloseQuery", [&] { may_close = FormCloseQuery(); });
    if (!may_close) return;
  }
  TdlgTallador::done(result);
}

void TdlgProfile::showEvent(QShowEvent* event) {
  TdlgTallador::showEvent(event);
  // LoadControls selects this page only for a valid exclude row, so the page alone tells where the
  // focus belongs. The includes page is also the default one, which is why the next test looks at
  // the row instead.
  if (pcProfile->currentIndex() == kProfilePageExcludes) {
    fmeExcludes->vewValues->setFocus();
  } else if (fmeIncludes->Values().ValidRow(include_index_)) {
    fmeIncludes->vewValues->setFocus();
  } else {
    edtName->setFocus();
    // With no keyword asked for, the name is selected so that typing replaces it.
    edtName->selectAll();
  }
}
