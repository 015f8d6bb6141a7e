#pragma once

// Combo boxes drawn from their own item list (ComboItems.h): image,
// indentation, a grey right-aligned remark, bold for the remembered
// selection; OnPrepare may colour rows. TVorLinkedComboBox shows the edit
// item's name as a path whose segments but the last are links to items.
// Main thread only.

#include <functional>
#include <vector>

#include <QComboBox>
#include <QFontMetrics>
#include <QPixmap>
#include <QStyle>

#include "controls/ComboItems.h"

class QPainter;
class TQelComboBox;

// Sets the painter's pen, brush and font for the row of the item.
using TQelPrepareEvent = std::function<void(TQelComboBox* sender, QPainter& canvas,
                                            int32_t index, QStyle::State state)>;

class TQelComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TQelComboBox(QWidget* parent = nullptr);
  ~TQelComboBox() override;

  // Clears the rows and the item list; Selected -1.
  virtual void ClearItems();
  // Appends a visible item of the name on the combo's colour (the list
  // keeps it).
  virtual TQelComboItem* AddItem(const std::string& name);
  // Rebuilds the rows from the visible items; the row of Selected (or of
  // the last visible item before it) becomes the current one.
  void UpdateItems();
  // Shown after UpdateItems.
  void SetSelected(int32_t index) { selected_ = index; }
  int32_t Selected() const { return selected_; }

  TQelComboItems* Items() const { return items_.get(); }
  TQelComboItem* EditItem() const { return edit_item_.get(); }
  // The icons, drawn by Image; none: no images. Borrowed.
  void SetImages(const std::vector<QPixmap>* images) { images_ = images; }
  const std::vector<QPixmap>* Images() const { return images_; }

  TColor Background = clWindow;  // the Selected item's row in the list
  TQelPrepareEvent OnPrepare;
  std::function<void(QObject* sender)> OnChange;

  // The row height: max(16, the height of "Wg" + 2).
  int RowHeight() const;
  // Draws an item's row (the edit part when `edit`).
  void DrawItem(QPainter& canvas, const QRect& row, const TQelComboItem& item, int32_t index,
                QStyle::State state, bool edit);

 protected:
  // Given a parent, the combo remembers its current row's item as Selected.
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Draws the name (from x) and answers its right end.
  virtual int DrawName(QPainter& canvas, const QRect& row, int x, const TQelComboItem& item,
                       bool selected, bool edit);
  void RaiseChange();
  // The edit part's row (to the combo's right edge).
  QRect EditRow() const;
  // The edit item, or the current row's item when the edit item is unnamed.
  const TQelComboItem* ShownEditItem() const;

 private:
  class TDelegate;

  TRef<TQelComboItems> items_;
  TRef<TQelComboItem> edit_item_;
  const std::vector<QPixmap>* images_ = nullptr;
  int32_t selected_ = -1;
};

class TVorLinkedComboBox : public TQelComboBox {
  Q_OBJECT
 public:
  explicit TVorLinkedComboBox(QWidget* parent = nullptr);

  int32_t StartPathIndex = 0;
  // The item of the link under the mouse, -1 when none.
  int32_t HotItem() const { return hot_item_; }
  // Stores the mouse position and answers the item of the link under it.
  int32_t HotItemAt(QPoint point);

 protected:
  int DrawName(QPainter& canvas, const QRect& row, int x, const TQelComboItem& item,
               bool selected, bool edit) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::vector<QRect> SegmentRects(const QFontMetrics& metrics, int x, const QRect& row) const;
  int LinkAt(const QFontMetrics& metrics, int x, const QRect& row) const;

  QPoint mouse_{-1, -1};
  int32_t hot_item_ = -1;
};
