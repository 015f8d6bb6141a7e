/*
 * Keeps two texts apart: what the combo shows now and the find stored by Store, which alone drives
 * matching. PrepareMatching builds a matcher from the stored find, Matches is then asked for each
 * text, and EndMatching drops the matcher, after which every text matches.
 */
#include "views/summaries/FindFrames.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtStrings.h"
#include "views/summaries/SummaryFinds.h"

TfmeFind::TfmeFind(QWidget* parent) : TfmeTallador(parent), cboFind(new QComboBox(this)) {
  setObjectName(QStringLiteral("fmeFind"));
  cboFind->setObjectName(QStringLiteral("cboFind"));
  cboFind->setAccessibleName(QStringLiteral("Find"));
  cboFind->setEditable(true);
  // Items are kept most recent first; the combo never adds on its own.
  cboFind->setInsertPolicy(QComboBox::NoInsert);
  cboFind->setMaxVisibleItems(10);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(cboFind);
  connect(cboFind->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    // The callback is tested at each call, so it may be assigned after construction or left empty.
    if (OnEnter) OnEnter();
  });
  connect(cboFind, &QComboBox::editTextChanged, this, [this] {
    if (OnTextChange) OnTextChange();
  });
}

TfmeFind::~TfmeFind() = default;

std::string TfmeFind::ComboText() const { return ToStdString(cboFind->currentText()); }

void TfmeFind::SetComboText(std::string_view text) { cboFind->setEditText(ToQString(text)); }

bool TfmeFind::Store() {
  find_text_ = ComboText();
  // Storing an empty text drops the find but leaves the history as it was.
  if (find_text_.empty()) return true;
  std::vector<std::string> items = HistoryItems();
  PutFindOnTop(items, find_text_);
  SetHistoryItems(items);
  SetComboText(find_text_);
  return true;
}

bool TfmeFind::Clear() {
  // Read before the find is cleared, since the answer tells whether there was one.
  const bool had = HasFind();
  find_text_.clear();
  cboFind->setEditText(QString());
  return had;
}

std::string TfmeFind::GetFindText() const { return NormalisedFindText(find_text_); }

std::vector<std::string> TfmeFind::HistoryItems() const {
  std::vector<std::string> items;
  for (int i = 0; i < cboFind->count(); ++i) items.push_back(ToStdString(cboFind->itemText(i)));
  return items;
}

void TfmeFind::SetHistoryItems(const std::vector<std::string>& items) {
  // clear() empties the edit text and the first item added to an empty combo can fill it, so the
  // text is saved here and put back at the end. OnTextChange may run during these steps.
  const QString text = cboFind->currentText();
  cboFind->clear();
  for (const std::string& item : items) cboFind->addItem(ToQString(item));
  cboFind->setEditText(text);
}

std::string TfmeFind::GetHistory() const {
  std::string lines;
  for (const std::string& item : HistoryItems()) lines += item + "\r\n";
  return lines;
}

void TfmeFind::SetHistory(std::string_view lines) {
  std::vector<std::string> items;
  std::string_view rest = lines;
  // Takes lines ending in LF or CR LF and skips empty ones: "a\r\n\r\nb" gives "a" and "b", the
  // last one without a line end.
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string line(rest.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) items.push_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  SetHistoryItems(items);
}

// The matcher is a snapshot: a later Store has no effect on Matches until this runs again. If
// building it throws, the previous matcher stays.
void TfmeFind::PrepareMatching() { matcher_ = std::make_unique<TFindMatcher>(GetFindText()); }

bool TfmeFind::Matches(std::string_view text) const { return !matcher_ || matcher_->Matches(text); }

void TfmeFind::EndMatching() { matcher_.reset(); }
