#pragma once

// A list of images of one size, drawn by index: the row images and state
// images of a TQelView. Each image keeps a disabled form, drawn for the rows
// of a disabled item. Main (GUI) thread only.

#include <cstdint>
#include <vector>

#include <QPixmap>

class QPainter;

class TQelImageList {
 public:
  TQelImageList(int32_t width, int32_t height);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Count() const { return static_cast<int32_t>(images_.size()); }

  // Adds the image, scaled to the list's size; answers its index.
  int32_t Add(const QPixmap& image);
  // Draws image `index` with its top left at (x, y); nothing for an index
  // outside the list.
  void Draw(QPainter& painter, int32_t x, int32_t y, int32_t index, bool enabled) const;

 private:
  struct Image {
    QPixmap normal;
    QPixmap disabled;
  };
  int32_t width_;
  int32_t height_;
  std::vector<Image> images_;
};
