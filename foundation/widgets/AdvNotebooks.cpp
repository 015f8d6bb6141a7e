/*
 * Shows one page widget at a time out of a list that can be edited as captions. TAdvPageAccess
 * changes the notebook's page list and shown index directly, and Insert and Delete then leave
 * showing, hiding, focus and the signal to SetPageIndex. They have to correct the index before
 * that call, because SetPageIndex returns early when the index is unchanged and hides whatever
 * page the old one names. Clear and Move make no such call and emit nothing.
 */
#include "foundation/widgets/AdvNotebooks.h"

#include <algorithm>
#include <string>

#include "foundation/objects/AdvExceptions.h"

TAdvPage::TAdvPage(QWidget* parent) : QWidget(parent) { hide(); }

// TAdvPageAccess ------------------------------------------------------------

// The page list's edits keep PageIndex on the page that is visible, so that
// showing a page after an edit always shows it and hides the right one.

int TAdvPageAccess::GetCount() const { return static_cast<int>(notebook_.pages_.size()); }

void TAdvPageAccess::CheckIndex(const char* method, int index, int limit) const {
  if (index < 0 || index >= limit) {
    throw EAdvanced(method, "List index out of bounds (" + std::to_string(index) + ")");
  }
}

QString TAdvPageAccess::Get(int index) const {
  CheckIndex("Get", index, GetCount());
  return notebook_.pages_[static_cast<std::size_t>(index)]->Caption();
}

void TAdvPageAccess::Put(int index, const QString& text) {
  CheckIndex("Put", index, GetCount());
  notebook_.pages_[static_cast<std::size_t>(index)]->SetCaption(text);
}

TAdvPage* TAdvPageAccess::GetObject(int index) const {
  CheckIndex("GetObject", index, GetCount());
  return notebook_.pages_[static_cast<std::size_t>(index)];
}

void TAdvPageAccess::SetUpdateState(bool) {}

void TAdvPageAccess::Clear() {
  // The list is emptied and the index reset before the first delete, so code that runs during
  // destruction finds no dying page in it.
  std::vector<TAdvPage*> pages = std::exchange(notebook_.pages_, {});
  notebook_.page_index_ = -1;
  for (TAdvPage* page : pages) delete page;
}

void TAdvPageAccess::Delete(int index) {
  CheckIndex("Delete", index, GetCount());
  auto& pages = notebook_.pages_;
  TAdvPage* page = pages[static_cast<std::size_t>(index)];
  pages.erase(pages.begin() + index);
  if (index == notebook_.page_index_) {
    // With page 0 shown and deleted, -1 makes the SetPageIndex(0) below show the new page 0
    // instead of returning early; with no page left it stays -1.
    notebook_.page_index_ = -1;
  } else if (index < notebook_.page_index_) {
    --notebook_.page_index_;
  }
  delete page;
  notebook_.SetPageIndex(0);
}

void TAdvPageAccess::Insert(int index, const QString& text) {
  CheckIndex("Insert", index, GetCount() + 1);
  auto* page = new TAdvPage(&notebook_);
  page->SetCaption(text);
  auto& pages = notebook_.pages_;
  pages.insert(pages.begin() + index, page);
  // With page 2 shown, an insert at 2 makes it page 3, so SetPageIndex(2) shows the new page and
  // hides the right one.
  if (index <= notebook_.page_index_) ++notebook_.page_index_;
  notebook_.SetPageIndex(index);
}

void TAdvPageAccess::Move(int from, int to) {
  CheckIndex("Move", from, GetCount());
  CheckIndex("Move", to, GetCount());
  auto& pages = notebook_.pages_;
  std::swap(pages[static_cast<std::size_t>(from)], pages[static_cast<std::size_t>(to)]);
  int& shown = notebook_.page_index_;
  if (shown == from) {
    shown = to;
  } else if (shown == to) {
    shown = from;
  }
}

// TAdvNotebook --------------------------------------------------------------

TAdvNotebook::TAdvNotebook(QWidget* parent)
    : QWidget(parent), page_access_(std::make_unique<TAdvPageAccess>(*this)) {
  resize(150, 150);
  page_access_->Add(QStringLiteral("Default"));
}

TAdvNotebook::~TAdvNotebook() = default;

void TAdvNotebook::SetPageIndex(int index) {
  if (index == page_index_ || index < 0 || index >= static_cast<int>(pages_.size())) return;
  QWidget* form = window();
  QWidget* active = form->focusWidget();
  // Focus waits on the notebook while the pages change, since hiding the widget that has it would
  // let Qt pass it elsewhere; SelectFirst then moves it into the new page.
  if (active && isAncestorOf(active)) setFocus();
  TAdvPage* page = pages_[static_cast<std::size_t>(index)];
  page->setGeometry(rect());
  page->raise();
  page->show();
  if (page_index_ >= 0 && page_index_ < static_cast<int>(pages_.size())) {
    pages_[static_cast<std::size_t>(page_index_)]->hide();
  }
  page_index_ = index;
  if (form->focusWidget() == this) SelectFirst();
  emit OnPageChanged(this);
}

void TAdvNotebook::SelectFirst() {
  // The focus chain is a ring through the window, so coming back to the notebook ends the search.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (isAncestorOf(w) && w->isVisibleTo(window()) && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void TAdvNotebook::ShowControl(QWidget* control) {
  const auto found = std::find(pages_.begin(), pages_.end(), control);
  if (found != pages_.end()) {
    SetPageIndex(static_cast<int>(found - pages_.begin()));
    return;
  }
  // child trails one level below p, so it is the page itself when p is the notebook holding it.
  QWidget* child = this;
  for (QWidget* p = parentWidget(); p; child = p, p = p->parentWidget()) {
    if (auto* holder = qobject_cast<TAdvNotebook*>(p)) {
      holder->ShowControl(child);
      return;
    }
  }
}

void TAdvNotebook::resizeEvent(QResizeEvent* event) {
  for (TAdvPage* page : pages_) page->setGeometry(rect());
  QWidget::resizeEvent(event);
}
