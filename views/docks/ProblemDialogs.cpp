/*
 * Asks the user to pick one of two or three described choices and keeps the number picked. The
 * setters only store the HTML; LoadControls turns it into label markup and clears the old choice.
 * Each choice is a bare radio button beside a label, so the event filter passes label clicks on to
 * the button. Every toggle runs UpdateControls, which enables OK once a button is checked, and
 * Execute reads the buttons after the base dialog has answered true.
 */
#include "views/docks/ProblemDialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/support/AdvEncodings.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// The label's markup knows "&lt;" and "&gt;" only: other entities of the
// HTML given are turned back into their characters.
QString ProblemLabelMarkup(const std::string& html) {
  std::string text;
  text.reserve(html.size());
  std::size_t from = 0;
  for (std::size_t at = html.find("&amp;"); at != std::string::npos;
       at = html.find("&amp;", from)) {
    // The search goes on behind the five characters replaced, so the new "&" is not read again:
    // "&amp;amp;" becomes "&amp;", not "&".
    text.append(html, from, at - from).push_back('&');
    from = at + 5;
  }
  text.append(html, from, std::string::npos);
  return ToQString(text);
}

// What a screen reader reads for a choice: its text without markup.
QString ProblemPlainText(const std::string& html) {
  std::string text;
  bool in_tag = false;
  for (const char c : html) {
    // The flag rises before the append and falls after it, so both brackets are dropped with the
    // tag: "<b>Yes</b>" gives "Yes".
    if (c == '<') in_tag = true;
    if (!in_tag) text += c;
    if (c == '>') in_tag = false;
  }
  // Decoded last, so a "<" written as an entity is not taken for a tag.
  return ToQString(DecodeHTML(text));
}

}  // namespace

TdlgProblem::TdlgProblem(QWidget* parent)
    : TdlgTallador(parent), lblDescription(new THTMLLabel(pnlClient)) {
  setObjectName(QStringLiteral("dlgProblem"));
  setWindowTitle(QStringLiteral("Profile Problem"));
  lblDescription->setObjectName(QStringLiteral("lblDescription"));
  lblDescription->SetWordWrap(true);
  lblDescription->SetAutoSize(false);
  lblDescription->setMinimumHeight(72);
  auto* layout = new QGridLayout(pnlClient);
  layout->addWidget(lblDescription, 0, 0, 1, 2);
  for (std::size_t i = 0; i < rbChoice.size(); ++i) {
    const QString number = QString::number(static_cast<int>(i) + 1);
    rbChoice[i] = new QRadioButton(pnlClient);
    rbChoice[i]->setObjectName(QStringLiteral("rbChoice") + number);
    lblChoice[i] = new THTMLLabel(pnlClient);
    lblChoice[i]->setObjectName(QStringLiteral("lblChoice") + number);
    lblChoice[i]->SetWordWrap(true);
    lblChoice[i]->SetAutoSize(false);
    lblChoice[i]->setMinimumHeight(20);
    lblChoice[i]->installEventFilter(this);
    layout->addWidget(rbChoice[i], static_cast<int>(i) + 1, 0, Qt::AlignTop);
    layout->addWidget(lblChoice[i], static_cast<int>(i) + 1, 1);
    connect(rbChoice[i], &QRadioButton::toggled, this, [this] { UpdateControls(); });
  }
  layout->setColumnStretch(1, 1);
  // Row 0 holds the description and rows 1 to 3 the choices; the empty row 4 takes the spare
  // height.
  layout->setRowStretch(4, 1);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  resize(460, 280);
}

void TdlgProblem::SetProblem(const std::string& description, const std::string& question) {
  description_ = description;
  question_ = question;
}

void TdlgProblem::SetChoices(const std::string& choice1, const std::string& choice2,
                             const std::string& choice3) {
  choices_ = {choice1, choice2, choice3};
}

void TdlgProblem::LoadControls() {
  lblDescription->SetCaption(ProblemLabelMarkup(description_ + "<br/><br/>" + question_));
  for (std::size_t i = 0; i < rbChoice.size(); ++i) {
    lblChoice[i]->SetCaption(ProblemLabelMarkup(choices_[i]));
    rbChoice[i]->setAccessibleName(ProblemPlainText(choices_[i]));
    // An auto-exclusive button that is checked cannot be unchecked by itself, so the rule is
    // lifted while the choice is cleared.
    rbChoice[i]->setAutoExclusive(false);
    rbChoice[i]->setChecked(false);
    rbChoice[i]->setAutoExclusive(true);
    const bool shown = i < 2 || !choices_[i].empty();
    rbChoice[i]->setVisible(shown);
    lblChoice[i]->setVisible(shown);
  }
}

void TdlgProblem::UpdateControls() {
  bool chosen = false;
  for (QRadioButton* choice : rbChoice) chosen = chosen || choice->isChecked();
  btnOk->setEnabled(chosen);
}

bool TdlgProblem::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (std::size_t i = 0; i < lblChoice.size(); ++i) {
      if (watched == lblChoice[i]) rbChoice[i]->setChecked(true);
    }
  }
  return TdlgTallador::eventFilter(watched, event);
}

bool TdlgProblem::Execute() {
  // Reset first, so a cancelled run does not leave the choice of an earlier one.
  result_ = -1;
  if (!TdlgTallador::Execute()) return false;
  for (std::size_t i = 0; i < rbChoice.size(); ++i) {
    if (rbChoice[i]->isChecked()) result_ = static_cast<int32_t>(i) + 1;
  }
  return true;
}
