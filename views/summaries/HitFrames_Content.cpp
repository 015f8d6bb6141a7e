// The hits frame's captured content pane, its popup and its dialogs.

#include <filesystem>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/Settings.h"
#include "app/modules/BrowseModules.h"
#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/hits/TalladorHits.h"
#include "model/selection/Profiles.h"
#include "model/summaries/KeptHits.h"
#include "views/docks/DesktopOpeners.h"
#include "views/summaries/ContentBrowsers.h"
#include "views/summaries/ContentPreviews.h"
#include "views/summaries/HitFieldsDialogs.h"
#include "views/summaries/HitFrames.h"
#include "views/summaries/HitRows.h"
#include "views/summaries/QuickProfileDialogs.h"
#include "views/summaries/SummaryTableRules.h"

namespace {

// The preview page's name in the frame's private folder.
constexpr char kContentPreviewName[] = "Index";

// A menu text shows "&" as itself.
QString HitMenuText(const std::string& text) {
  return ToQString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

void TfmeHits::UpdateContentPane() {
  const bool focused = HasFocusedRow();
  const bool content = FocusedHitHasContent();
  const uint8_t protocol = focused ? hits_->Get(vewHits->ItemIndex()).block.Protocol : 0;
  lblContent->setText(
      ToQString(ContentStripCaption(focused, content, protocol, IsDecodeOn(), invalid_decode_)));
  const TContentPanels panels =
      ContentPanelsOf(hits_ && hits_->HasContent(), show_content_, content);
  pnlContent->setVisible(panels.content);
  pnlBrowser->setVisible(panels.browser);
  if (QSplitterHandle* handle = splMiddle->handle(1)) handle->setVisible(panels.splitter);
  btnToggleContent->setIcon(style()->standardIcon(show_content_ ? QStyle::SP_TitleBarShadeButton
                                                                : QStyle::SP_TitleBarUnshadeButton));
}

bool TfmeHits::EnsurePreviewFolder() {
  if (!preview_file_.empty()) {
    if (!preview_folder_ready_) {
      preview_folder_ready_ = PrepareContentPreviewFolder(preview_file_);
      if (preview_folder_ready_) wbContent->SetFolder(std::filesystem::path(preview_file_).parent_path().string());
    }
    return preview_folder_ready_;
  }
  if (preview_ && preview_->isValid()) return true;
  // A folder of the frame's own (mode 0700, a random name), gone with it.
  preview_ = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                             QStringLiteral("/tallador-content-XXXXXX"));
  if (!preview_->isValid()) return false;
  wbContent->SetFolder(ToStdString(preview_->path()));
  return true;
}

std::string TfmeHits::PreviewFile() const {
  if (!preview_file_.empty()) return preview_folder_ready_ ? preview_file_ : std::string();
  if (!preview_ || !preview_->isValid()) return {};
  return ToStdString(preview_->filePath(QString::fromLatin1(kContentPreviewName)));
}

void TfmeHits::Navigate(const std::string& path, bool page) { wbContent->Navigate(path, page); }

void TfmeHits::PreviewContent() {
  if (previewing_) return;
  previewing_ = true;
  struct TPreviewingScope {
    bool& flag;
    ~TPreviewingScope() { flag = false; }
  } scope{previewing_};
  if (hits_ && hits_->HasContent()) {
    Navigate({}, false);
    TTalladorHit* hit = FocusedHitHasContent() ? GetFocusedHit() : nullptr;
    if (hit && writer_ && EnsurePreviewFolder()) {
      const bool decode = IsDecodeOn();
      const bool prepared = writer_(*hit, PreviewFile(), decode);
      invalid_decode_ = decode && !prepared;
      Navigate(PreviewFile(), decode);
      vewHits->setFocus();
    }
  }
  // Only the panes' visibility: the splitter keeps where the user put it.
  UpdateContentPane();
}

bool TfmeHits::SaveContentTo(const std::string& file) {
  if (!FocusedHitHasContent() || !writer_ || file.empty()) return false;
  TTalladorHit* hit = GetFocusedHit();
  return hit && writer_(*hit, file, false);
}

bool TfmeHits::SaveContent() {
  if (!FocusedHitHasContent() || !writer_) return false;
  const TKeptHit& kept = hits_->Get(vewHits->ItemIndex());
  const TContentSaveChoice choice =
      ContentSaveChoice(kept.block.Protocol, kept.Text(TKeptText::kResource));
  // The filter is written "Description (*.x)|*.x"; the dialog takes the
  // description part.
  const std::string filter = choice.filter.substr(0, choice.filter.find('|'));
  QFileDialog dialog(this, QStringLiteral("Save Content"));
  dialog.setObjectName(QStringLiteral("sdContent"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(ToQString(filter));
  dialog.setDefaultSuffix(ToQString(choice.default_extension));
  dialog.selectFile(ToQString(choice.file_name + choice.extension));
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  return SaveContentTo(ToStdString(dialog.selectedFiles().first()));
}

bool TfmeHits::BrowseToFocused() {
  const std::string url = GetFocusedURL();
  if (!browse_ || !IsBrowsableURL(url)) return false;
  return BrowseOnDesktop(this, *browse_, url);
}

bool TfmeHits::AddToProfile(bool include) {
  TTalladorHit* hit = GetFocusedHit();
  if (!profiles_ || !hit) return false;
  auto dialog = CreateInitialised<TdlgQuickProfile>(this);
  dialog->SetProfiles(profiles_);
  dialog->SetMode(include);
  for (const std::string& keyword :
       HitKeywordSuggestions(hit->Protocol(), hit->GetDestination(), hit->GetResource())) {
    dialog->AddKeyword(keyword);
  }
  for (int32_t i = 0; i < profiles_->GetCount(); ++i) {
    dialog->AddProfile(profiles_->GetProfile(i)->Name());
  }
  if (!dialog->Execute()) return false;
  profiles_->AddKeywordUnpublished(include, dialog->ProfileName(), dialog->Keyword());
  return true;
}

bool TfmeHits::ChooseColumns() {
  THitFields* fields = Fields();
  if (!fields) return false;
  auto dialog = CreateInitialised<TdlgHits>(this);
  dialog->SetFields(fields);
  if (!dialog->Execute()) return false;
  UpdateControls();
  return true;
}

void TfmeHits::pmHitsPopup() {
  const std::string url = GetFocusedURL();
  mnuBrowse->setEnabled(IsBrowsableURL(url));
  mnuBrowse->setText(HitMenuText(BrowseCaption(url)));
  const bool selected = HasFocusedRow() && vewHits->IsSelected(vewHits->ItemIndex());
  mnuProfiles->setEnabled(selected && profiles_);
  mnuProfileExclude->setEnabled(selected && profiles_);
  mnuSave->setEnabled(FocusedHitHasContent() && writer_);
}

void TfmeHits::btnToggleContentClick() {
  show_content_ = !show_content_;
  if (settings_) settings_->ShowContent = show_content_;
  PreviewContent();
  UpdateLayout();
  if (OnContentChoice) OnContentChoice();
}

void TfmeHits::btnConvertClick() {
  invalid_decode_ = false;
  PreviewContent();
  if (OnContentChoice) OnContentChoice();
}
