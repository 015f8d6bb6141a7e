/*
 * Builds the wizard pages from labels at fixed pixel positions and passes page changes on to
 * optional handlers. A page does not decide where the wizard goes: Leave, DoNext, DoBack and
 * Refresh just raise their events, and TVorVisualWizard follows the links. Enter also brings the
 * page to the front. On the outer page the setters reflow what lies below, title to text and text
 * to prompt, while the inner page keeps a fixed layout.
 */
#include "controls/WizardPages.h"

#include <QLabel>
#include <QStackedLayout>

#include "foundation/widgets/QtStrings.h"

namespace {

// Handlers are optional, and calling an empty std::function would throw.
void Raise(const TVorPageEvent& event, TVorPage* sender) {
  if (event) event(sender);
}

QLabel* NewLabel(QWidget* parent, const char* text, const QRect& bounds, bool bold = false) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  // SetWrapped relies on word wrap, which makes the label's height depend on its width.
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(bounds);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

QLabel* NewImage(QWidget* parent, const QRect& bounds) {
  auto* image = new QLabel(parent);
  image->setGeometry(bounds);
  // The picture is stretched to the label's rectangle, whatever its own proportions.
  image->setScaledContents(true);
  return image;
}

// Sets the text and fits the label's height to it at its width.
void SetWrapped(QLabel* label, const std::string& text) {
  label->setText(ToQString(text));
  // At least one pixel high, even if the label answers zero or a negative height.
  label->resize(label->width(), std::max(label->heightForWidth(label->width()), 1));
}

// Uses the label's current height, so fit the label first.
int Below(const QLabel* label, int gap) { return label->y() + label->height() + gap; }

QPixmap PictureOf(const QLabel* image) { return image->pixmap(); }

}  // namespace

TVorPage::TVorPage(QWidget* parent) : QFrame(parent) {
  resize(502, 313);
  if (parent) {
    // The wizard's pnlPages has a stacked layout, which then sizes the page. Under another parent
    // the page takes the parent's present size once and does not follow later resizing.
    if (auto* stack = qobject_cast<QStackedLayout*>(parent->layout())) {
      stack->addWidget(this);
    } else {
      setGeometry(parent->rect());
    }
  }
}

void TVorPage::Enter() {
  // The handler runs first, so it can fill in the page before it is shown.
  Raise(OnEnter, this);
  if (auto* stack = parentWidget() ? qobject_cast<QStackedLayout*>(parentWidget()->layout()) : nullptr) {
    stack->setCurrentWidget(this);
  }
  show();
  raise();
}

void TVorPage::Leave() { Raise(OnLeave, this); }
void TVorPage::DoNext() { Raise(OnNext, this); }
void TVorPage::DoBack() { Raise(OnBack, this); }
void TVorPage::Refresh() { Raise(OnRefresh, this); }

TVorOuterPage::TVorOuterPage(QWidget* parent) : TVorPage(parent) {
  imgLarge = NewImage(this, QRect(0, 0, 164, 313));
  lblTitle = NewLabel(this, "", QRect(176, 16, 310, 24), true);
  // Starting from the label's own font keeps the bold set by NewLabel.
  QFont title_font = lblTitle->font();
  title_font.setPixelSize(16);
  lblTitle->setFont(title_font);
  lblText = NewLabel(this, "", QRect(176, 56, 310, 16));
  lblPrompt = NewLabel(this, "To continue, click Next.", QRect(176, 98, 310, 16));
  pnlSmallImage = new QWidget(this);
  pnlSmallImage->setGeometry(8, 8, 52, 52);
  imgSmall = NewImage(pnlSmallImage, QRect(2, 2, 48, 48));
  // These calls move lblText and lblPrompt, so they must come after both labels exist.
  SetTitle("Welcome to the Template Wizard");
  SetText("This wizard will allow you to accomplish a task.");
}

std::string TVorOuterPage::Title() const { return ToStdString(lblTitle->text()); }

void TVorOuterPage::SetTitle(const std::string& title) {
  SetWrapped(lblTitle, title);
  // The prompt stays where it is until SetText runs, so when changing both, set the title first.
  lblText->move(lblText->x(), Below(lblTitle, 16));
}

std::string TVorOuterPage::Text() const { return ToStdString(lblText->text()); }

void TVorOuterPage::SetText(const std::string& text) {
  SetWrapped(lblText, text);
  // With the text at 56 and 16 high, the prompt lands at 56 + 16 + 26 = 98, the place the
  // constructor gives it.
  lblPrompt->move(lblPrompt->x(), Below(lblText, 26));
}

std::string TVorOuterPage::Prompt() const { return ToStdString(lblPrompt->text()); }
// The prompt keeps its height of 16 pixels; only title and text are refitted.
void TVorOuterPage::SetPrompt(const std::string& prompt) { lblPrompt->setText(ToQString(prompt)); }
QPixmap TVorOuterPage::LargeImage() const { return PictureOf(imgLarge); }
void TVorOuterPage::SetLargeImage(const QPixmap& picture) { imgLarge->setPixmap(picture); }
QPixmap TVorOuterPage::SmallImage() const { return PictureOf(imgSmall); }
void TVorOuterPage::SetSmallImage(const QPixmap& picture) { imgSmall->setPixmap(picture); }

TVorInnerPage::TVorInnerPage(QWidget* parent) : TVorPage(parent) {
  pnlTop = new QWidget(this);
  pnlTop->setGeometry(0, 0, 502, 58);
  // A plain child widget does not fill its background by itself. The Window role, which the fill
  // uses, is then set to the Base colour so the header stands out from the page.
  pnlTop->setAutoFillBackground(true);
  QPalette palette = pnlTop->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  pnlTop->setPalette(palette);
  bvlTop = new QFrame(pnlTop);
  bvlTop->setFrameShape(QFrame::HLine);
  bvlTop->setFrameShadow(QFrame::Sunken);
  bvlTop->setGeometry(0, 56, 502, 2);
  imgSmallTop = NewImage(pnlTop, QRect(446, 4, 49, 49));
  // Title and subtitle both end at x = 436, which leaves 10 pixels before the picture at 446.
  lblTitle = NewLabel(pnlTop, "", QRect(16, 8, 420, 16), true);
  lblSubtitle = NewLabel(pnlTop, "", QRect(32, 26, 404, 28));
}

std::string TVorInnerPage::Title() const { return ToStdString(lblTitle->text()); }
void TVorInnerPage::SetTitle(const std::string& title) { lblTitle->setText(ToQString(title)); }
std::string TVorInnerPage::Subtitle() const { return ToStdString(lblSubtitle->text()); }
void TVorInnerPage::SetSubtitle(const std::string& subtitle) {
  lblSubtitle->setText(ToQString(subtitle));
}
QPixmap TVorInnerPage::Image() const { return PictureOf(imgSmallTop); }
void TVorInnerPage::SetImage(const QPixmap& picture) { imgSmallTop->setPixmap(picture); }
