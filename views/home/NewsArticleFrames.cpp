/*
 * Shows one news article as a picture beside a word-wrapped label and keeps the frame exactly as
 * tall as that text needs. The constructor builds the nested panels and fills the label once;
 * FrameResize then places everything by hand, since there is no layout, whenever the size or the
 * parent changes. A clicked link passes through NewsLinkAddress before the callback given at
 * construction receives it.
 */
#include "views/home/NewsArticleFrames.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QStyle>

#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "app/NewsMarkups.h"

namespace {

constexpr int kNewsPictureSize = 16;
constexpr int kNewsMargin = 8;

}  // namespace

// Panel1 is the parent of Panel2 and Panel3, so the members must stay declared in this order: each
// parent has to exist before its child is constructed.
TfmeNewsArticle::TfmeNewsArticle(const TNewsArticle& article, TOpenAddress open, QWidget* parent)
    : TfmeParent(parent),
      Panel1(new QWidget(this)),
      Panel2(new QWidget(Panel1)),
      imgNews(new QLabel(Panel2)),
      Panel3(new QWidget(Panel1)),
      lblArticle(new THTMLLabel(Panel3)),
      open_(std::move(open)) {
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel3->setObjectName(QStringLiteral("Panel3"));
  imgNews->setObjectName(QStringLiteral("imgNews"));
  imgNews->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(kNewsPictureSize));
  lblArticle->setObjectName(QStringLiteral("lblArticle"));
  lblArticle->setAccessibleName(ToQString(article.Title));
  lblArticle->SetWordWrap(true);
  lblArticle->SetAutoSize(false);
  lblArticle->SetTransparent(true);
  lblArticle->SetNormalColor(Qt::black);
  // Links and the link under the mouse in navy.
  lblArticle->SetLinkColor(QColor(0, 0, 128));
  lblArticle->SetHoverColor(QColor(0, 0, 128));
  lblArticle->SetCaption(ToQString(NewsArticleMarkup(article)));
  connect(lblArticle, &THTMLLabel::OnHyperLink, this, [this](THTMLLabel*, const QString& id) {
    GuardQtCall("TfmeNewsArticle.lblArticleHyperLink",
                [&] { lblArticleHyperLink(ToStdString(id)); });
  });
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TfmeNewsArticle::lblArticleHyperLink(const std::string& link_id) {
  const std::string address = NewsLinkAddress(link_id);
  // An empty address means the link is not followed. The callback is tested too, because calling
  // an empty std::function throws.
  if (!address.empty() && open_) open_(address);
}

void TfmeNewsArticle::resizeEvent(QResizeEvent* event) {
  TfmeParent::resizeEvent(event);
  FrameResize();
}

void TfmeNewsArticle::changeEvent(QEvent* event) {
  TfmeParent::changeEvent(event);
  if (event->type() == QEvent::ParentChange) FrameResize();
}

void TfmeNewsArticle::FrameResize() {
  // Panel1: margins 8 left, right and bottom; Panel2 the picture's column;
  // Panel3: margins 8 left and 4 top around the label.
  const int inner = std::max(1, width() - 2 * kNewsMargin);
  Panel1->setGeometry(kNewsMargin, 0, inner, Panel1->height());
  Panel2->setGeometry(0, 0, kNewsPictureSize, Panel2->height());
  imgNews->setGeometry(0, 4, kNewsPictureSize, kNewsPictureSize);
  const int text_width = std::max(1, inner - kNewsPictureSize - kNewsMargin);
  // The width has to be set before sizeHint is asked, as the wrapped text's height depends on it.
  lblArticle->resize(text_width, 1);
  const int text_height = lblArticle->sizeHint().height();
  lblArticle->setGeometry(0, 0, text_width, text_height);
  Panel3->setGeometry(kNewsPictureSize + kNewsMargin, 4, text_width, text_height);
  Panel2->resize(kNewsPictureSize, text_height);
  Panel1->resize(inner, text_height + 4);
  // 4 above the text and 8 below it: a text 50 high makes Panel1 54 and the frame 62. The resize
  // this causes runs FrameResize again, but at an unchanged width it finds the same height and
  // settles.
  setFixedHeight(text_height + 12);
}
