// The options dialog's two lists: the folders ("Locations") and the default
// sorts ("Sorting"), both on the dialog's working copies.

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "app/AnalysisModules.h"
#include "app/Settings.h"
#include "controls/BrowseDialogs.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "controls/RowFinders.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/QtGuards.h"
#include "model/summaries/Drilldowns.h"
#include "reports/tasks/Paths.h"
#include "views/options/DataDrilldowns.h"
#include "views/options/DialogDefaultSort.h"
#include "views/options/DialogOptions.h"

namespace {

// Odd rows of the lists: RGB 240, 240, 255.
constexpr TColor kOptionsOddRowColour = 0xFFF0F0;

// Columns are told apart by the order of these calls: vewLocationsColumnClick takes index 0 as the
// name and 1 as the folder, and OnData adds its captions in the same order.
void AddOptionsColumn(TQelView* view, const char* header, int32_t width) {
  TQelColumn* column = view->Columns()->AddColumn();
  column->Header = header;
  column->Width = width;
}

// The scroll bars are read with the list they move.
void NameOptionsScrollBars(TQelView* view) {
  // The list needs its own accessible name before this runs, since the name is read once here; set
  // later, the bars would keep only the bare suffix.
  const QString name = view->accessibleName();
  view->horizontalScrollBar()->setAccessibleName(name + QStringLiteral(" horizontal scroll"));
  view->verticalScrollBar()->setAccessibleName(name + QStringLiteral(" vertical scroll"));
}

// Counts rows from 0, so the first row has the plain window colour and the second the tint. The
// colour goes with the position, not the entry, and stays alternating after a sort or a deletion.
void SetOptionsRowColour(TQelItem& item, int32_t row) {
  item.Color = row % 2 == 0 ? clWindow : kOptionsOddRowColour;
}

// The match list without the pair at `index`.
void DeleteOptionsPair(TAdvStringMatch& pairs, int32_t index) {
  // The copy must come before Clear, which empties the list being read. The pairs go back in their
  // old order; an index outside the list removes nothing.
  TRef<TAdvStringMatch> kept(AdvClone(&pairs));
  pairs.Clear();
  for (int32_t i = 0; i < kept->Count(); ++i) {
    if (i != index) pairs.Add(kept->GetKey(i), kept->GetValue(i));
  }
}

}  // namespace

// Both lists hold no text of their own: they are given a row count and ask OnData for each row,
// which reads the working copies at that moment. Whatever changes a copy must therefore call
// UpdateLists afterwards. The handlers read the copies through the dialog, so they always see the
// current content.
void TdlgOptions::SetupLists() {
  AddOptionsColumn(vewLocations, "Name", 130);
  AddOptionsColumn(vewLocations, "Location", 285);
  vewLocations->Columns()->Footer = false;
  NameOptionsScrollBars(vewLocations);
  vewLocations->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    // The count the view was last given can be larger than the copy is now, so a row past the end
    // is left blank instead of being read.
    if (row < 0 || row >= paths_->Count()) return;
    // Encoded so that a character such as & or < in a name or folder shows as itself and is not
    // taken for markup.
    item.Captions()->Add(EncodeHTML(paths_->GetKey(row)));
    item.Captions()->Add(EncodeHTML(paths_->GetValue(row)));
    item.Image = -1;
    // The program's own folders are shown, not changed.
    item.Enabled = !IsProgramOwnedFolder(paths_->GetKey(row));
    if (!item.Enabled) item.FontColor = clGrayText;
    SetOptionsRowColour(item, row);
  };
  vewLocations->OnFind = [this](TQelView*, const std::string& text, int32_t& row) {
    // The row comes in as the place to search from and goes out as the match; a negative result
    // means nothing was found. The search compares names, not folders.
    row = FindRowStartingWith(paths_->Count(), text, row, [this](int32_t i) -> std::string_view {
      return paths_->GetKey(i);
    });
    return row >= 0;
  };
  vewLocations->OnColumnClick = [this](TQelView* view, TQelColumn* column) {
    GuardQtCall("TdlgOptions.vewLocationsColumnClick", [this, view, column] {
      vewLocationsColumnClick(view->Columns()->IndexOf(column));
    });
  };
  vewLocations->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdlgOptions.mnuModifyLocationClick", [this] { mnuModifyLocationClick(); });
  };
  // F2 modifies from the keyboard, as the popup's item does (Enter belongs
  // to the dialog's OK).
  vewLocations->OnKeyDown = [this](TQelView*, QKeyEvent* event) {
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
      mnuModifyLocationClick();
    }
  };
  connect(pmLocations, &QMenu::aboutToShow, this, [this] {
    const int32_t row = vewLocations->ItemIndex();
    // Worked out each time the menu opens, because the selection may have changed since. The same
    // tests stand in mnuModifyLocationClick, as a double click and F2 reach it without the menu.
    mnuModifyLocation->setEnabled(row >= 0 && row < paths_->Count() &&
                                  !IsProgramOwnedFolder(paths_->GetKey(row)));
  });

  AddOptionsColumn(hvSorting, "Summary type", 220);
  AddOptionsColumn(hvSorting, "Column", 220);
  hvSorting->Columns()->Footer = false;
  NameOptionsScrollBars(hvSorting);
  hvSorting->SetImages(&dmDrilldowns().ilDrilldowns());
  hvSorting->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    if (row < 0 || row >= sorts_->Count()) return;
    const std::string& summary = sorts_->GetKey(row);
    // A sort whose summary is unknown, or a dialog without drilldowns, still gets its row; it just
    // has no image (-1).
    const TDrilldown* drilldown = drilldowns_ ? drilldowns_->GetByName(summary) : nullptr;
    item.Captions()->Add(EncodeHTML(summary));
    item.Captions()->Add(EncodeHTML(sorts_->GetValue(row)));
    item.Image = drilldown ? drilldown->ImageIndex() : -1;
    SetOptionsRowColour(item, row);
  };
  hvSorting->OnFind = [this](TQelView*, const std::string& text, int32_t& row) {
    row = FindRowStartingWith(sorts_->Count(), text, row, [this](int32_t i) -> std::string_view {
      return sorts_->GetKey(i);
    });
    return row >= 0;
  };
  hvSorting->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdlgOptions.hvSortingDblClick", [this] { hvSortingDblClick(); });
  };
}

// Hands both lists their new counts, then refits the scroll bars to them. The repaint is asked for
// separately because a sort or a changed folder alters the texts while the count stays the same.
void TdlgOptions::UpdateLists() {
  vewLocations->SetItemCount(paths_->Count());
  vewLocations->UpdateScrollBars();
  vewLocations->viewport()->update();
  hvSorting->SetItemCount(sorts_->Count());
  hvSorting->UpdateScrollBars();
  hvSorting->viewport()->update();
}

// Reorders the working copy itself, not just its display, so row numbers keep matching the copy's
// indexes. The order is always ascending: a second click on the same header does not reverse it.
void TdlgOptions::vewLocationsColumnClick(int column) {
  if (column == 0) {
    paths_->SortByName();
  } else if (column == 1) {
    paths_->SortByPath();
  } else {
    return;
  }
  vewLocations->Columns()->SortByColumn(column, TQelSortOrder::Ascending);
  UpdateLists();
}

void TdlgOptions::mnuModifyLocationClick() {
  const int32_t row = vewLocations->ItemIndex();
  // Repeats the checks here because the double click and F2 do not look at whether the row is
  // greyed.
  if (row < 0 || row >= paths_->Count() || IsProgramOwnedFolder(paths_->GetKey(row))) return;
  TQelBrowseDialog browse(this);
  // The whole file system, as the desktop is the root of every folder.
  browse.Root = TShellFolder::MyComputer;
  browse.Options = {TBrowseOption::NewUI};
  browse.Folder = paths_->GetValue(row);
  // The dialog takes no input while the browser is open, so the row read above still names the
  // same folder on return. It is enabled again on both ways out; without the catch, an exception
  // would leave it dead.
  setEnabled(false);
  bool chosen = false;
  try {
    chosen = browse.Execute();
  } catch (...) {
    setEnabled(true);
    throw;
  }
  setEnabled(true);
  if (!chosen) return;
  // Folders are kept with their closing delimiter, so a choice of /data/reports is stored as
  // /data/reports/. Only the value changes; the name stays.
  paths_->SetValue(row, PathIncludeTrailingDelimiter(browse.Folder));
  UpdateLists();
}

// Goes through the button so that a disabled button also blocks the double click.
void TdlgOptions::hvSortingDblClick() { btnEditSort->click(); }

bool TdlgOptions::EditSort(std::string& summary, std::string& column, bool preset) {
  TdlgDefaultSort dialog(this);
  // The sources must be set before RunInitialise, and the preset pair comes after it. The result
  // is read before RunFinalise.
  dialog.SetSources(drilldowns_, catalogue_, settings_ ? &settings_->Metrics() : nullptr);
  dialog.RunInitialise();
  if (preset) {
    dialog.SetSummary(summary);
    dialog.SetColumn(column);
  }
  const bool ok = dialog.Execute();
  if (ok) {
    summary = dialog.GetSummary();
    column = dialog.GetColumn();
  }
  dialog.RunFinalise();
  // OK without a summary counts as cancelled. The arguments may have been overwritten by then, so
  // callers must ignore them when this returns false.
  return ok && !summary.empty();
}

void TdlgOptions::btnAddSortClick() {
  std::string summary;
  std::string column;
  if (!EditSort(summary, column, false)) return;
  sorts_->SetMatch(summary, column);
  UpdateLists();
}

void TdlgOptions::btnEditSortClick() {
  const int32_t row = hvSorting->ItemIndex();
  if (row < 0 || row >= sorts_->Count()) return;
  // Copies, because EditSort writes into its arguments; a cancelled edit then leaves the list as
  // it was.
  std::string summary = sorts_->GetKey(row);
  std::string column = sorts_->GetValue(row);
  if (!EditSort(summary, column, true)) return;
  sorts_->SetMatch(summary, column);
  UpdateLists();
}

void TdlgOptions::btnDeleteSortClick() {
  const int32_t row = hvSorting->ItemIndex();
  if (row < 0 || row >= sorts_->Count()) return;
  const std::string message = "Delete the default sort setting for " + sorts_->GetKey(row) + "?";
  // Anything but Yes, including closing the box, keeps the sort.
  if (UiServices().MessageBox(message, TMsgDlgType::Confirmation, {TMsgDlgBtn::Yes, TMsgDlgBtn::No},
                              0) != TModalResult::Yes) {
    return;
  }
  DeleteOptionsPair(*sorts_, row);
  UpdateLists();
}
