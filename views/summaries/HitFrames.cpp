#include "views/summaries/HitFrames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/widgets/QtGuards.h"
#include "model/hits/TalladorHits.h"
#include "model/summaries/KeptHits.h"
#include "views/docks/ViewCounts.h"
#include "views/summaries/ContentBrowsers.h"
#include "views/summaries/GuardedSlots.h"
#include "views/summaries/HitRows.h"
#include "views/summaries/ProtocolImages.h"
#include "views/summaries/StripButtons.h"
#include "views/summaries/SummaryTableRules.h"
#include "views/summaries/TableColumns.h"

namespace {

constexpr int32_t kHitColumnWidth = 110;

}  // namespace

TfmeHits::TfmeHits(QWidget* parent)
    : TfmeTallador(parent),
      vewHits(new TQelView(this)),
      splMiddle(new QSplitter(Qt::Vertical, this)),
      pnlContent(new QWidget(splMiddle)),
      pnlContentSettings(new QWidget(pnlContent)),
      lblContent(new QLabel(QStringLiteral("Content"), pnlContentSettings)),
      btnConvert(NewStripButton(pnlContentSettings, "btnConvert", "Decode", "Decode content")),
      btnToggleContent(
          NewStripButton(pnlContentSettings, "btnToggleContent", "", "Show/Hide Content")),
      pnlBrowser(new QWidget(pnlContent)),
      wbContent(new TContentBrowser(pnlBrowser)),
      pmHits(new QMenu(this)),
      view_(MakeRef<TIndividualHitView>()),
      focused_(MakeRef<TTalladorHit>()) {
  setObjectName(QStringLiteral("fmeHits"));
  hits_watch_.SetCallback([this](TResetKind) { LetGoOfHits(); });
  vewHits->setObjectName(QStringLiteral("vewHits"));
  vewHits->setAccessibleName(QStringLiteral("Individual hits"));
  vewHits->setFocusPolicy(Qt::StrongFocus);
  vewHits->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the hits sideways"));
  vewHits->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the hits"));
  vewHits->SetMultiSelect(false);
  vewHits->Columns()->Header = true;
  vewHits->KeepColumnsFitted = true;
  splMiddle->setObjectName(QStringLiteral("splMiddle"));
  splMiddle->setChildrenCollapsible(false);
  splMiddle->insertWidget(0, vewHits);
  splMiddle->setStretchFactor(0, 1);
  BuildContentPanel();
  BuildPopup();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splMiddle);
}

TfmeHits::~TfmeHits() = default;

void TfmeHits::BuildContentPanel() {
  pnlContent->setObjectName(QStringLiteral("pnlContent"));
  pnlContentSettings->setObjectName(QStringLiteral("pnlContentSettings"));
  lblContent->setObjectName(QStringLiteral("lblContent"));
  pnlBrowser->setObjectName(QStringLiteral("pnlBrowser"));
  btnConvert->setCheckable(true);
  btnConvert->setChecked(true);  // decoded unless the user asks for the raw content
  btnConvert->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  btnConvert->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto* strip = new QHBoxLayout(pnlContentSettings);
  strip->setContentsMargins(4, 2, 2, 2);
  strip->addWidget(lblContent, 1);
  strip->addWidget(btnConvert);
  strip->addWidget(btnToggleContent);
  auto* browser = new QVBoxLayout(pnlBrowser);
  browser->setContentsMargins(0, 0, 0, 0);
  browser->addWidget(wbContent);
  auto* panel = new QVBoxLayout(pnlContent);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  panel->addWidget(pnlContentSettings);
  panel->addWidget(pnlBrowser, 1);
}

void TfmeHits::BuildPopup() {
  pmHits->setObjectName(QStringLiteral("pmHits"));
  mnuProfiles = pmHits->addAction(QStringLiteral("&Include in Profile..."));
  mnuProfiles->setObjectName(QStringLiteral("mnuProfiles"));
  mnuProfileExclude = pmHits->addAction(QStringLiteral("&Exclude from Profile..."));
  mnuProfileExclude->setObjectName(QStringLiteral("mnuProfileExclude"));
  pmHits->addSeparator();
  mnuBrowse = pmHits->addAction(QStringLiteral("Browse..."));
  mnuBrowse->setObjectName(QStringLiteral("mnuBrowse"));
  pmHits->setDefaultAction(mnuBrowse);
  pmHits->addSeparator();
  mnuSave = pmHits->addAction(QStringLiteral("Save..."));
  mnuSave->setObjectName(QStringLiteral("mnuSave"));
  vewHits->SetPopupMenu(pmHits);
}

void TfmeHits::Initialise() {
  TfmeTallador::Initialise();
  images_ = MakeProtocolImages();
  vewHits->SetImages(images_.get());
  vewHits->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewHitsData(row, item); };
  vewHits->OnColumnClick = [this](TQelView* view, TQelColumn* column) {
    const int32_t index = view->Columns()->IndexOf(column);
    GuardQtCall("TfmeHits.vewHitsColumnClick", [this, index] { ColumnClicked(index); });
  };
  vewHits->OnDblClick = [this](TQelView*) {
    GuardQtCall("TfmeHits.mnuBrowseClick", [this] { BrowseToFocused(); });
  };
  vewHits->SetOnSelect([this](TQelView*, int32_t) {
    GuardQtCall("TfmeHits.vewHitsSelect", [this] { PreviewContent(); });
  });
  const auto guarded = [this](const char* where, void (TfmeHits::*handler)()) {
    return GuardedSlot(this, where, handler);
  };
  connect(pmHits, &QMenu::aboutToShow, this, guarded("TfmeHits.pmHitsPopup", &TfmeHits::pmHitsPopup));
  connect(mnuProfiles, &QAction::triggered, this,
          [this] { GuardQtCall("TfmeHits.mnuProfilesClick", [this] { AddToProfile(true); }); });
  connect(mnuProfileExclude, &QAction::triggered, this, [this] {
    GuardQtCall("TfmeHits.mnuProfileExcludeClick", [this] { AddToProfile(false); });
  });
  connect(mnuBrowse, &QAction::triggered, this,
          [this] { GuardQtCall("TfmeHits.mnuBrowseClick", [this] { BrowseToFocused(); }); });
  connect(mnuSave, &QAction::triggered, this,
          [this] { GuardQtCall("TfmeHits.mnuSaveClick", [this] { SaveContent(); }); });
  connect(btnToggleContent, &QToolButton::clicked, this,
          guarded("TfmeHits.btnToggleContentClick", &TfmeHits::btnToggleContentClick));
  connect(btnConvert, &QToolButton::clicked, this,
          guarded("TfmeHits.btnConvertClick", &TfmeHits::btnConvertClick));
}

void TfmeHits::Finalise() {
  wbContent->Navigate({}, false);
  vewHits->SetImages(nullptr);
  view_->Hits = nullptr;
  preview_.reset();
  TfmeTallador::Finalise();
}

void TfmeHits::SetSettings(TSettings* settings) {
  settings_ = settings;
  if (settings_) show_content_ = settings_->ShowContent;
}

void TfmeHits::SetHits(TKeptHits* hits) {
  hits_ = hits;
  hits_watch_.Watch(hits);
  view_->Hits = hits;
  sort_column_ = -1;
  sort_direction_ = 0;
}

void TfmeHits::LetGoOfHits() {
  SetHits(nullptr);
  SetViewCount(*vewHits, 0);
  vewHits->viewport()->update();
}

THitFields* TfmeHits::Fields() const {
  if (fields_) return fields_;
  return settings_ ? &settings_->Fields() : nullptr;
}

void TfmeHits::UpdateControls() {
  view_->SetMetrics(metrics_);
  if (THitFields* fields = Fields()) view_->Fields()->Assign(fields);
  view_->Captions = captions_;
  view_->Prepare();
  TQelColumns& columns = *vewHits->Columns();
  CopyTableColumns(*view_, columns, kHitColumnWidth);
  for (int32_t i = 0; i < view_->GetColumnCount(); ++i) {
    TQelColumn& column = *columns.GetColumn(i);
    column.Order = TQelSortOrder::None;
    if (i == sort_column_ && sort_direction_ != 0) {
      column.Order = sort_direction_ > 0 ? TQelSortOrder::Ascending : TQelSortOrder::Descending;
    }
  }
  vewHits->UpdateLayout();
  RefreshRows();
  vewHits->FitColumnsToContents();
  UpdateLayout();
}

void TfmeHits::RefreshRows() {
  SetViewCount(*vewHits, view_->GetHitCount());
  vewHits->viewport()->update();
  UpdateContentPane();
}

void TfmeHits::ColumnClicked(int32_t column) {
  if (column < 0 || column >= view_->GetColumnCount()) return;
  sort_direction_ = column == sort_column_ && sort_direction_ > 0 ? -1 : 1;
  sort_column_ = column;
  {
    TFrameBusyScope busy(*this);
    view_->Sort(sort_column_, sort_direction_);
  }
  UpdateControls();
}

void TfmeHits::FocusFirstRow() {
  if (vewHits->ItemCount() > 0) vewHits->SetItemIndex(0);
}

bool TfmeHits::HasFocusedRow() const { return view_->ValidRow(vewHits->ItemIndex()); }

TTalladorHit* TfmeHits::GetFocusedHit() {
  if (!HasFocusedRow()) return nullptr;
  hits_->Load(vewHits->ItemIndex(), *focused_);
  return focused_.get();
}

bool TfmeHits::FocusedHitHasContent() const {
  return HasFocusedRow() && hits_->Get(vewHits->ItemIndex()).HasContent();
}

std::string TfmeHits::GetFocusedURL() {
  TTalladorHit* hit = GetFocusedHit();
  if (!hit) return {};
  std::string url;
  hit->GetURL(url);
  return HitAddress(url, hit->GetQuery());
}

bool TfmeHits::IsDecodeOn() const { return btnConvert->isChecked(); }

void TfmeHits::vewHitsData(int32_t row, TQelItem& item) {
  if (!view_->ValidRow(row)) return;
  const TKeptHit& kept = hits_->Get(row);
  const bool flagged = kept.block.Status == kStatusFailed || kept.block.Status == kStatusBlocked;
  item.Color = UsesAlternateRowColour(row) ? static_cast<TColor>(kAlternateRowColour) : clWindow;
  item.LinkColor = item.Selected ? clHighlightText : clNavy;
  item.Image = HitRowImage(kept.block.Protocol, flagged);
  item.FontColor = HitRowFontColor(flagged);
  const std::size_t site_length = kept.Text(TKeptText::kDestination).size();
  view_->Row = row;
  THitFields& fields = *view_->Fields();
  for (int32_t column = 0; column < view_->GetColumnCount(); ++column) {
    const std::string text = view_->GetText(column);
    switch (fields.GetField(column)) {
      case 5:
        item.Captions()->Add(SiteKeywordCell(text, kept.match_position, kept.match_length));
        break;
      case 8:
        item.Captions()->Add(
            ResourceKeywordCell(text, kept.match_position, kept.match_length, site_length));
        break;
      default:
        item.Captions()->Add(EncodeHTML(text));
    }
  }
}

void TfmeHits::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  GuardQtCall("TfmeHits.resize", [this] { UpdateLayout(); });
}

void TfmeHits::UpdateLayout() {
  UpdateContentPane();
  const int total = splMiddle->height();
  const int strip = pnlContentSettings->sizeHint().height();
  const int content = show_content_ ? total / 2 : strip;
  pnlContent->setMinimumHeight(strip);
  pnlContent->setMaximumHeight(show_content_ ? QWIDGETSIZE_MAX : strip);
  splMiddle->setSizes({total - content, content});
}
