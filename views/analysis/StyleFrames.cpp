/*
 * Shows the analysis styles as a radio list, with one extra row at the end that stands for the
 * saved analyses. The choice is a single row index, chosen_, from which painting, GetStyle and
 * IsSavedChosen all work. A click or selection passes through vewStylesSelect, which stores the
 * row, redraws the list and then tells the owner through OnChange.
 */
#include "views/analysis/StyleFrames.h"

#include <algorithm>

#include <QStyle>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "foundation/support/AdvEncodings.h"
#include "reports/templates/Styles.h"
#include "views/analysis/AnalysisWizardRules.h"
#include "views/import/StorageImages.h"

namespace {

constexpr TColor kStylesOddRowColour = 0xFFF0F0;  // RGB 240, 240, 255
constexpr int32_t kStylesNameWidth = 300;
constexpr int32_t kStylesDescriptionWidth = 140;
// The radio images: off, on, and off on a row that cannot be chosen.
constexpr int32_t kStyleRadioOff = 0;
constexpr int32_t kStyleRadioOn = 1;
constexpr int32_t kStyleRadioDisabled = 3;

}  // namespace

TfmeStyles::TfmeStyles(QWidget* parent)
    : TfmeTallador(parent), vewStyles(new TQelView(this)), states_(MakeStorageRadioImages(style())) {
  setObjectName(QStringLiteral("fmeStyles"));
  vewStyles->setObjectName(QStringLiteral("vewStyles"));
  vewStyles->setAccessibleName(QStringLiteral("Analysis styles"));
  vewStyles->setFocusPolicy(Qt::StrongFocus);
  vewStyles->SetStates(states_.get());
  vewStyles->Columns()->Footer = false;
  TQelColumn* name = vewStyles->Columns()->AddColumn();
  name->Header = "Style";
  name->Width = kStylesNameWidth;
  TQelColumn* description = vewStyles->Columns()->AddColumn();
  description->Header = "Description";
  description->Width = kStylesDescriptionWidth;
  vewStyles->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewStylesData(row, item); };
  vewStyles->OnStateClick = [this](TQelView*, int32_t row) { vewStylesSelect(row); };
  vewStyles->SetOnSelect([this](TQelView*, int32_t row) { vewStylesSelect(row); });
  vewStyles->OnResize = [this](TQelView*) { UpdateLayout(); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewStyles);
}

// states_ is destroyed before the base class deletes the child list, so the list must drop its
// pointer first.
TfmeStyles::~TfmeStyles() { vewStyles->SetStates(nullptr); }

// The row after the last style: with five styles it is row 5 of six, and without styles it is row
// 0.
int32_t TfmeStyles::SavedRow() const { return styles_ ? styles_->Count() : 0; }

bool TfmeStyles::RowEnabled(int32_t row) const {
  if (row < 0 || row > SavedRow()) return false;
  return row < SavedRow() || has_saved_;
}

void TfmeStyles::UpdateControls() {
  TfmeTallador::UpdateControls();
  vewStyles->SetItemCount(SavedRow() + 1);
  UpdateLayout();
  vewStyles->viewport()->update();
}

void TfmeStyles::UpdateLayout() {
  TQelColumns& columns = *vewStyles->Columns();
  // The name column is fitted first, since the description column gets what is left of it.
  if (vewStyles->ItemCount() > 0) vewStyles->SizeColumnToItems(0, 0, vewStyles->ItemCount() - 1);
  const int32_t scroll_bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int32_t rest =
      vewStyles->viewport()->width() - columns.GetColumn(0)->Width - scroll_bar;
  // Never narrower than 70. A 600 wide viewport with a name column of 250 and a scroll bar of 16
  // leaves 334; at 300 only 34 would be left, so 70 is used.
  columns.GetColumn(1)->Width = std::max(kStylesDescriptionWidth / 2, rest);
  vewStyles->UpdateScrollBars();
}

void TfmeStyles::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  UpdateLayout();
}

TStyle* TfmeStyles::GetStyle() const {
  // The saved analyses row equals Count(), so it gives null like any row outside the list.
  if (!styles_ || chosen_ < 0 || chosen_ >= styles_->Count()) return nullptr;
  return styles_->GetStyle(chosen_);
}

// Matches by name, because the style passed in may be another object than the one in the list.
// Null or an unknown name falls back to row 0.
void TfmeStyles::SelectStyle(const TStyle* style) {
  const int32_t index = styles_ && style ? styles_->IndexOfName(style->Name()) : -1;
  chosen_ = index >= 0 ? index : 0;
}

bool TfmeStyles::IsSavedChosen() const { return chosen_ == SavedRow(); }

void TfmeStyles::vewStylesData(int32_t row, TQelItem& item) {
  if (row < 0 || row > SavedRow()) return;
  const bool enabled = RowEnabled(row);
  item.Enabled = enabled;
  item.State = !enabled ? kStyleRadioDisabled : row == chosen_ ? kStyleRadioOn : kStyleRadioOff;
  item.LinkColor = item.Selected ? clHighlightText : clNavy;
  item.Color = row % 2 ? kStylesOddRowColour : clWindow;
  if (row == SavedRow()) {
    item.Captions()->Add(kSavedAnalysesRow);
    item.Captions()->Add("");
    return;
  }
  // Past the check above the row is below Count(), so styles_ can't be null here.
  const TStyle& style = *styles_->GetStyle(row);
  item.Captions()->Add(EncodeHTML(style.Name()));
  item.Captions()->Add(EncodeHTML(style.Description()));
}

void TfmeStyles::vewStylesSelect(int32_t row) {
  if (!RowEnabled(row)) {
    // chosen_ stays as it was, and the repaint draws the radio images from it.
    vewStyles->viewport()->update();
    return;
  }
  chosen_ = row;
  // Comes before OnChange, so the list already shows the new choice when the owner reacts.
  UpdateControls();
  if (OnChange) OnChange();
}
