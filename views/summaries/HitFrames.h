#pragma once

// TfmeHits: the individual hits behind a level as a table (an owned
// TIndividualHitView over the level's kept hits, only the rows on screen
// asked for) and, underneath, the captured content of the focused hit. The
// content is written by the owner's content writer (the report module's
// SaveContent) into the frame's private preview folder and shown there by
// TContentBrowser. Sorting happens only on a header click: a list of a
// million hits is never sorted on a refresh. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/objects/ResetWatches.h"
#include "reports/documents/IndividualHitViews.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTemporaryDir;
class QToolButton;
class TBrowseModule;
class TContentBrowser;
class TKeptHits;
class TMetrics;
class TProfiles;
class TQelImageList;
class TQelItem;
class TQelView;
class TSettings;
class TTalladorHit;

class TfmeHits : public TfmeTallador {
  Q_OBJECT
 public:
  // Writes the hit's captured content to the file, rendered for display
  // (`preview`) or as captured; true when it did.
  using TContentWriter =
      std::function<bool(TTalladorHit& hit, const std::string& file, bool preview)>;

  explicit TfmeHits(QWidget* parent = nullptr);
  ~TfmeHits() override;

  // Handed by the dock; borrowed, each must outlive the frame's use of it.
  // The settings give "ShowContent" (kept there when toggled) and, unless
  // SetFields names another list, the columns ("Fields").
  void SetSettings(TSettings* settings);
  void SetFields(THitFields* fields) { fields_ = fields; }
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }
  void SetProfiles(TProfiles* profiles) { profiles_ = profiles; }
  void SetBrowse(TBrowseModule* browse) { browse_ = browse; }
  void SetCaptions(THitCaptions captions) { captions_ = captions; }
  void SetContentWriter(TContentWriter writer) { writer_ = std::move(writer); }
  // Called after the user flips the decode or the show-content button, so
  // that the owner refreshes what depends on the content shown.
  std::function<void()> OnContentChoice;
  // Borrowed: the frame lets go of them (no rows) when their level frees
  // them, as a new analysis does.
  void SetHits(TKeptHits* hits);
  // Owned.
  TIndividualHitView& View() const { return *view_; }

  // Columns, headers and footers from the fields and the hits; rows.
  void UpdateControls() override;
  // The content panel takes half the height with the content shown, else
  // only its strip.
  void UpdateLayout() override;
  // The row count and a repaint; never a sort.
  void RefreshRows();
  // The strip's caption and which panels show.
  void UpdateContentPane();
  void FocusFirstRow();
  // The header click: sorts by the column, ascending first, flipping on
  // the next click of the same column, then RefreshRows.
  void ColumnClicked(int32_t column);

  // The focused hit, loaded; none without one. Borrowed until the next call.
  TTalladorHit* GetFocusedHit();
  bool FocusedHitHasContent() const;
  // The focused hit's address with its query; empty without one.
  std::string GetFocusedURL();
  bool IsDecodeOn() const;
  bool ShowContent() const { return show_content_; }
  bool InvalidDecode() const { return invalid_decode_; }
  void SetInvalidDecode(bool invalid) { invalid_decode_ = invalid; }
  // The file the preview is written to; empty until the first preview.
  std::string PreviewFile() const;
  // The preview written to this file instead, in a folder kept private to
  // the user (made at the first preview); empty: a folder of the frame's
  // own.
  void SetPreviewFile(std::string file) { preview_file_ = std::move(file); }

  // The focused hit's content written (decoded when the decode button is
  // down) and shown; the pane cleared without one. Not re-entered.
  void PreviewContent();
  // Shows the file in the browser (as a page or as text).
  void Navigate(const std::string& path, bool page);
  // Save dialog, then the content as captured to the chosen file; true when
  // written.
  bool SaveContent();
  // Writes the focused hit's captured content, as captured, to `file`.
  bool SaveContentTo(const std::string& file);
  // Opens the focused hit's address in the browser (http and https only);
  // true when handed over.
  bool BrowseToFocused();
  // The quick profile dialog with the hit's keyword suggestions; after OK
  // the keyword joins the profile without publishing (the profiles are not
  // changed through Changed here). True after OK.
  bool AddToProfile(bool include);
  // The "Fields" dialog on the columns; true after OK.
  bool ChooseColumns();

  QTemporaryDir* PreviewFolder() const { return preview_.get(); }

  TQelView* vewHits;
  QSplitter* splMiddle;
  QWidget* pnlContent;
  QWidget* pnlContentSettings;
  QLabel* lblContent;
  QToolButton* btnConvert;
  QToolButton* btnToggleContent;
  QWidget* pnlBrowser;
  TContentBrowser* wbContent;
  QMenu* pmHits;
  QAction* mnuProfiles;
  QAction* mnuProfileExclude;
  QAction* mnuBrowse;
  QAction* mnuSave;

 protected:
  void Initialise() override;
  void Finalise() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildContentPanel();
  void BuildPopup();
  THitFields* Fields() const;
  // The hits were freed: no rows until the next SetHits.
  void LetGoOfHits();
  bool HasFocusedRow() const;
  void vewHitsData(int32_t row, TQelItem& item);
  void pmHitsPopup();
  void btnToggleContentClick();
  void btnConvertClick();
  bool EnsurePreviewFolder();

  TRef<TIndividualHitView> view_;
  TRef<TTalladorHit> focused_;
  TKeptHits* hits_ = nullptr;
  TResetWatch hits_watch_;
  TSettings* settings_ = nullptr;
  THitFields* fields_ = nullptr;
  const TMetrics* metrics_ = nullptr;
  TProfiles* profiles_ = nullptr;
  TBrowseModule* browse_ = nullptr;
  THitCaptions captions_ = THitCaptions::Mixed;
  TContentWriter writer_;
  std::unique_ptr<QTemporaryDir> preview_;
  std::string preview_file_;
  bool preview_folder_ready_ = false;
  std::unique_ptr<TQelImageList> images_;
  int32_t sort_column_ = -1;
  int32_t sort_direction_ = 0;
  bool show_content_ = true;
  bool invalid_decode_ = false;
  bool previewing_ = false;
};
