#pragma once

// A label that shows a caption with bold, italic, line breaks and links (the
// markup of HTMLLabelLayout.h), highlights the link under the mouse and
// reports a click on a link by the link's identifier.
//
// The caption is markup: text taken from outside (file, user, feed and
// storage names) must be escaped by the caller (HTMLLabelEscape) before it is
// put into a caption, and a handler of OnHyperLink acts only on identifiers
// it knows.

#include <vector>

#include <QColor>
#include <QString>
#include <QWidget>

#include "foundation/widgets/HTMLLabelLayout.h"

// Where the caption sits vertically when the label is taller than its text.
enum class TTextLayout : uint8_t { Top, Center, Bottom };

class THTMLLabel : public QWidget {
  Q_OBJECT

 public:
  explicit THTMLLabel(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  THTMLAlignment Alignment() const { return alignment_; }
  void SetAlignment(THTMLAlignment alignment);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout layout);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool word_wrap);
  // With AutoSize (the default) the label takes the size of its caption
  // whenever the caption, the font or the wrapping changes; a right-aligned
  // label keeps its right edge.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  // A transparent label leaves its background unpainted; otherwise it is
  // filled with Color (the palette's window colour until set).
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  QColor Color() const;
  void SetColor(const QColor& color);

  // Colours of link text, of other text and of the link under the mouse
  // (also underlined). All start black.
  QColor LinkColor() const { return link_color_; }
  void SetLinkColor(const QColor& color);
  QColor NormalColor() const { return normal_color_; }
  void SetNormalColor(const QColor& color);
  QColor HoverColor() const { return hover_color_; }
  void SetHoverColor(const QColor& color);

  // The links drawn by the last paint, in label coordinates.
  const std::vector<TLinkEntry>& Links() const { return links_; }
  // The identifier of the first drawn link containing the point, empty when
  // none.
  virtual QString LinkAt(const QPoint& point) const;
  // Index of the first drawn link whose identifier equals `id` ignoring ASCII
  // case, -1 when none.
  int IndexOfLink(const QString& id) const;

  // The identifier of the link under the mouse, empty when none.
  QString HoverLink() const { return hover_; }
  // Makes `id` the hover link; when it changes, only the rectangles of the
  // old and the new hover link are repainted.
  void SetHover(const QString& id);

  QSize sizeHint() const override;

 signals:
  // A link was clicked with the left button.
  void OnHyperLink(THTMLLabel* sender, const QString& hyperlink_id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Lays the caption out in `rect` with this label's font and options.
  THTMLLayout LayOut(const THTMLRect& rect, bool measuring) const;
  THTMLLayout LayOut(const THTMLRect& rect, bool measuring,
                     const THTMLLabelMetrics& metrics) const;
  void AdjustBounds();
  void InvalidateLink(const QString& id);
  void ReleaseHover();

  QString caption_;
  THTMLAlignment alignment_ = THTMLAlignment::Left;
  TTextLayout layout_ = TTextLayout::Top;
  bool word_wrap_ = false;
  bool auto_size_ = true;
  bool transparent_ = false;
  QColor color_;  // invalid: the palette's window colour
  QColor link_color_{Qt::black};
  QColor normal_color_{Qt::black};
  QColor hover_color_{Qt::black};
  std::vector<TLinkEntry> links_;
  QString hover_;
};
