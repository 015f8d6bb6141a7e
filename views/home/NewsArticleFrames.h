#pragma once

// TfmeNewsArticle: one item of the news panel: a picture and the article's
// title, date and description in a word-wrapped label, as tall as its text.
// The feed is outside input: its texts are shown escaped, and a click on a
// link is followed only for a web address, handed to `open`. Main thread.

#include <functional>
#include <string>

#include "app/NewsLoaders.h"
#include "controls/Frames.h"

class QLabel;
class THTMLLabel;

class TfmeNewsArticle : public TfmeParent {
  Q_OBJECT
 public:
  using TOpenAddress = std::function<void(const std::string& address)>;

  TfmeNewsArticle(const TNewsArticle& article, TOpenAddress open, QWidget* parent = nullptr);

  // Follows a link of the label by its identifier.
  void lblArticleHyperLink(const std::string& link_id);

  QWidget* Panel1;
  QWidget* Panel2;
  QLabel* imgNews;
  QWidget* Panel3;
  THTMLLabel* lblArticle;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The label measured at the frame's width; the frame 12 taller.
  void FrameResize();

  TOpenAddress open_;
};
