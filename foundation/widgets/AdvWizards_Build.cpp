// The wizard panel's components: built once, in the constructor.

#include <QBoxLayout>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStackedWidget>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/widgets/AdvNotebooks.h"
#include "foundation/widgets/AdvWizards.h"
#include "foundation/widgets/QtGuards.h"

namespace {

// Called from the base-class initializer of the constructor, so a wrong owner throws before any
// widget exists. A null owner throws too, because qobject_cast answers null for it.
QDialog* RequireForm(QWidget* owner) {
  auto* form = qobject_cast<QDialog*>(owner);
  if (!form) throw EAdvanced("", "how did you do that - the component must be dropped on a form");
  return form;
}

// The palette alone is not enough: a plain child widget leaves its background unpainted unless
// autoFillBackground is on.
QWidget* MakeWhitePanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, Qt::white);
  panel->setPalette(palette);
  panel->setAutoFillBackground(true);
  return panel;
}

QFrame* MakeBevel(QWidget* parent) {
  auto* bevel = new QFrame(parent);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setFixedHeight(2);
  return bevel;
}

// PlainText makes markup in a caption show as typed: "<b>" stays three visible characters. The
// label gets a fixed place and joins no layout, so text that outgrows the rectangle does not move
// its neighbours.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& geometry, bool word_wrap) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(word_wrap);
  label->setGeometry(geometry);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int left) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(left, 11, 75, 24);
  return button;
}

// Installs the layout on the widget itself. A widget holds only one layout, so call this once per
// widget.
QBoxLayout* Fill(QWidget* widget, QBoxLayout::Direction direction) {
  auto* layout = new QBoxLayout(direction, widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

// Clear() comes first so that the two names land on indexes 0 and 1, the values kEndPage/kMidPage
// and kFirstPage/kLastPage count on. Keep the order of the names in step with those constants.
void SetPages(TAdvNotebook* book, const QString& first, const QString& second) {
  TAdvPageAccess& pages = book->PageAccess();
  pages.Clear();
  pages.Add(first);
  pages.Add(second);
}

}  // namespace

// The base is initialized before form_, so RequireForm() has already checked the owner when the
// static_cast runs.
TAdvWizard::TAdvWizard(QWidget* owner)
    : QWidget(RequireForm(owner)), form_(static_cast<QDialog*>(owner)) {
  form_->setFixedSize(503, 386);
  setGeometry(form_->rect());
  // Sends the dialog's own events through eventFilter() of this panel.
  form_->installEventFilter(this);

  QBoxLayout* column = Fill(this, QBoxLayout::TopToBottom);
  outer_book_ = new TAdvNotebook(this);
  SetPages(outer_book_, QStringLiteral("EndPage"), QStringLiteral("MidPage"));
  column->addWidget(outer_book_, 1);
  column->addWidget(BuildBottomBar());
  // The pages were added by SetPages() above, so they can be fetched by index here. With the
  // bottom bar fixed at 46, the notebook gets the remaining 386 - 46 = 340 pixels of height.
  BuildEndPage(outer_book_->PageAccess().GetObject(kEndPage));
  BuildMidPage(outer_book_->PageAccess().GetObject(kMidPage));

  // The state the first sheet is opened in; Loaded() opens it.
  outer_book_->SetPageIndex(kEndPage);
  // inner_book_ is created in BuildEndPage(), so this cannot move above that call.
  inner_book_->SetPageIndex(kFirstPage);
}

// Only the bevel is in the layout, and the stretch below it holds it at the top edge. The buttons
// are placed by hand: Back spans 251 to 326, Next starts right there and ends at 401, and Cancel
// spans 410 to 485 of the 503 pixels. A longer button text does not widen its button.
QWidget* TAdvWizard::BuildBottomBar() {
  auto* bar = new QWidget(this);
  bar->setFixedHeight(46);
  QBoxLayout* column = Fill(bar, QBoxLayout::TopToBottom);
  column->addWidget(MakeBevel(bar));
  column->addStretch();

  back_button_ = MakeButton(bar, QStringLiteral("< Back"), 251);
  back_button_->setEnabled(false);
  next_button_ = MakeButton(bar, NextText(), 326);
  // Enter in the dialog presses the default button, so it moves the wizard forward.
  next_button_->setDefault(true);
  cancel_button_ = MakeButton(bar, QStringLiteral("Cancel"), 410);
  // Each handler runs inside GuardQtCall because it can call user callbacks, and what they throw
  // must not pass through Qt's signal dispatch.
  connect(back_button_, &QPushButton::clicked, this,
          [this] { GuardQtCall("TAdvWizard.BackClick", [this] { BackClick(); }); });
  connect(next_button_, &QPushButton::clicked, this,
          [this] { GuardQtCall("TAdvWizard.NextClick", [this] { NextClick(); }); });
  connect(cancel_button_, &QPushButton::clicked, this,
          [this] { GuardQtCall("TAdvWizard.CancelClick", [this] { CancelClick(); }); });
  return bar;
}

void TAdvWizard::BuildEndPage(QWidget* page) {
  QBoxLayout* row = Fill(page, QBoxLayout::LeftToRight);
  big_image_ = new QLabel(page);
  big_image_->setFixedWidth(158);
  big_image_->setAlignment(Qt::AlignCenter);
  row->addWidget(big_image_);
  inner_book_ = new TAdvNotebook(page);
  SetPages(inner_book_, QStringLiteral("FirstPage"), QStringLiteral("LastPage"));
  row->addWidget(inner_book_, 1);

  // The small picture lies over the large one: x 81 to 141 falls inside the 158-pixel picture
  // column. It is therefore a child of the page outside the row layout, and raise() keeps it above
  // the widgets the layout places.
  QWidget* small_panel = MakeWhitePanel(page);
  small_panel->setGeometry(81, 16, 60, 60);
  small_image_ = new QLabel(small_panel);
  small_image_->setGeometry(4, 4, 52, 52);
  small_panel->raise();

  first_sheet_ =
      BuildEndSheet(inner_book_->PageAccess().GetObject(kFirstPage), "First",
                    "To continue, click Next.", first_caption_, first_text_, first_panel_);
  last_sheet_ =
      BuildEndSheet(inner_book_->PageAccess().GetObject(kLastPage), "Last",
                    "To close the wizard, click Finish.", last_caption_, last_text_, last_panel_);
}

// Answers the sheet and hands the two labels and the panel back through the reference parameters,
// so one routine fills both the first_ and the last_ fields. The hint label is not handed back; it
// can be found only by its object name, such as "FirstHint". The text ends at 58 + 225 = 283, just
// above the hint at 284.
TAdvTabSheet* TAdvWizard::BuildEndSheet(QWidget* page, const char* prefix, const char* hint,
                                        QLabel*& caption, QLabel*& text, QWidget*& panel) {
  const QString name = QLatin1String(prefix);
  auto* sheet = new TAdvTabSheet(page);
  sheet->setObjectName(name + QStringLiteral("Page"));
  Fill(page, QBoxLayout::TopToBottom)->addWidget(sheet);
  panel = MakeWhitePanel(sheet);
  Fill(sheet, QBoxLayout::TopToBottom)->addWidget(panel);

  MakeLabel(panel, name + QStringLiteral("Hint"), QRect(8, 284, 278, 17), false)
      ->setText(QLatin1String(hint));
  caption = MakeLabel(panel, name + QStringLiteral("Caption"), QRect(8, 10, 278, 49), true);
  caption->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
  caption->setText(sheet->Caption());
  text = MakeLabel(panel, name + QStringLiteral("Text"), QRect(8, 58, 278, 225), true);
  text->setText(sheet->Text());
  // Set by hand: a sheet whose parent is a notebook page does not join a wizard by itself.
  sheet->wizard_ = this;
  return sheet;
}

// The stretch pushes the bevel to the bottom of the 58-pixel header, while labels and picture are
// placed by hand above it. The labels end at x 420, clear of the picture at 435. The sheets' book
// takes the height left over, 340 - 58 = 282.
void TAdvWizard::BuildMidPage(QWidget* page) {
  QBoxLayout* column = Fill(page, QBoxLayout::TopToBottom);
  QWidget* header = MakeWhitePanel(page);
  header->setFixedHeight(58);
  QBoxLayout* header_column = Fill(header, QBoxLayout::TopToBottom);
  header_column->addStretch();
  header_column->addWidget(MakeBevel(header));
  page_caption_ = MakeLabel(header, QStringLiteral("PageCaption"), QRect(20, 10, 400, 16), false);
  QFont bold = page_caption_->font();
  bold.setBold(true);
  page_caption_->setFont(bold);
  page_text_ = MakeLabel(header, QStringLiteral("PageText"), QRect(40, 26, 380, 26), true);
  // Stays empty until Loaded() copies the small picture into it.
  header_image_ = new QLabel(header);
  header_image_->setGeometry(435, 2, 52, 52);
  column->addWidget(header);

  mid_book_ = new QStackedWidget(page);
  mid_book_->setObjectName(QStringLiteral("MidBook"));
  column->addWidget(mid_book_, 1);
}
