#pragma once

// A notebook: a container of pages of which exactly one is visible, with the
// page list exposed as a list of captions (TAdvPageAccess).

#include <memory>
#include <vector>

#include <QString>
#include <QWidget>

class TAdvNotebook;

// One page of a notebook. Created hidden; the notebook shows it filling its
// client area. A page takes no mouse events of its own: a click on it that
// no child takes goes on to the notebook.
class TAdvPage : public QWidget {
  Q_OBJECT

 public:
  explicit TAdvPage(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }

 private:
  QString caption_;
};

// The notebook's pages as a list of their captions. Index errors raise
// EAdvanced "List index out of bounds (%d)". Owned by its notebook.
class TAdvPageAccess {
 public:
  explicit TAdvPageAccess(TAdvNotebook& notebook) : notebook_(notebook) {}
  TAdvPageAccess(const TAdvPageAccess&) = delete;
  TAdvPageAccess& operator=(const TAdvPageAccess&) = delete;

  int GetCount() const;
  // The caption of page `index`.
  QString Get(int index) const;
  void Put(int index, const QString& text);
  // The page itself; owned by the notebook.
  TAdvPage* GetObject(int index) const;
  // Nothing: the list needs no batching.
  void SetUpdateState(bool updating);
  // Destroys every page.
  void Clear();
  // Destroys page `index` and shows page 0.
  void Delete(int index);
  // Makes a page with the caption at `index` (0 to GetCount) and shows it.
  void Insert(int index, const QString& text);
  // Insert at the end.
  void Add(const QString& text) { Insert(GetCount(), text); }
  // Exchanges the pages at `from` and `to`.
  void Move(int from, int to);

 private:
  void CheckIndex(const char* method, int index, int limit) const;

  TAdvNotebook& notebook_;
};

class TAdvNotebook : public QWidget {
  Q_OBJECT

 public:
  // 150 x 150 with one page captioned "Default", shown.
  explicit TAdvNotebook(QWidget* parent = nullptr);
  ~TAdvNotebook() override;

  // The pages in order; owned by the notebook (changed through PageAccess).
  const std::vector<TAdvPage*>& Pages() const { return pages_; }
  TAdvPageAccess& PageAccess() { return *page_access_; }

  // The position of the visible page; -1 until a page is shown.
  int PageIndex() const { return page_index_; }
  // Shows page `index`; nothing when it is shown already or not a position.
  // Focus inside the notebook moves to its first focusable child.
  void SetPageIndex(int index);

  // Shows `control` when it is one of the pages; otherwise asks the notebook
  // that holds this one to show the page this one sits on.
  void ShowControl(QWidget* control);

 signals:
  // A page was shown through SetPageIndex.
  void OnPageChanged(TAdvNotebook* sender);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TAdvPageAccess;

  void SelectFirst();

  std::vector<TAdvPage*> pages_;
  std::unique_ptr<TAdvPageAccess> page_access_;
  int page_index_ = -1;
};
