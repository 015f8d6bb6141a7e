#pragma once

// A shown TQelView over an owner that numbers its rows, for the view's
// offscreen tests: captions "r<row>c<column>" unless a test sets others,
// and a log of the events the view raised.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "controls/ThemeManagers.h"

struct TQelViewFixture {
  // Three columns 100 wide; a view of 400 x 236 client pixels without
  // themes: header and footer 18 high, a body of 200.
  explicit TQelViewFixture(int32_t count = 100, bool themes = false) {
    SetThemesEnabled(themes);
    view = std::make_unique<TQelView>();
    for (int i = 0; i < 3; ++i) {
      TQelColumn* column = view->Columns()->AddColumn();
      column->Width = 100;
      column->Header = "H" + std::to_string(i);
    }
    view->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
      ++data_calls;
      asked.push_back(row);
      for (int c = 0; c < 3; ++c)
        item.Captions()->Add(caption ? caption(row, c)
                                     : "r" + std::to_string(row) + "c" + std::to_string(c));
    };
    view->SetOnSelect([this](TQelView*, int32_t row) { events += "+" + std::to_string(row); });
    view->SetOnDeselect([this](TQelView*, int32_t row) { events += "-" + std::to_string(row); });
    view->resize(400, 236);
    view->SetItemCount(count);
    view->show();
    view->UpdateScrollBars();
  }

  ~TQelViewFixture() {
    view.reset();
    SetThemesEnabled(true);
  }

  // Paints the whole view offscreen, as a repaint would.
  void Paint() {
    asked.clear();
    data_calls = 0;
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view->viewport()->render(&image);
  }

  QPoint CellCenter(int32_t row, int32_t column) const {
    const int32_t top = view->GetItemTop(row);
    return QPoint(column * 100 + 50 - view->ScrollX(), top + view->RowHeight() / 2);
  }

  std::unique_ptr<TQelView> view;
  std::function<std::string(int32_t row, int32_t column)> caption;
  std::vector<int32_t> asked;
  int32_t data_calls = 0;
  std::string events;
};
