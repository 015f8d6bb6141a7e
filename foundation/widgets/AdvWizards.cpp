/*
 * Runs a dialog's wizard: a first and a last sheet with labels of their own for caption and text,
 * and middle sheets kept in a stack that share one pair of labels. A click on Back or Next calls
 * the current sheet's handler or, without one, follows its link; FollowLink chooses GoFirst,
 * GoLast or GoMiddle. Each of these closes the current sheet, switches the books, sets the buttons
 * and then opens the new sheet through OpenSheet, which updates current_ and previous_. Navigation
 * starts with Loaded, at the first show event, and form_ receives the result on the default finish
 * or cancel.
 */
#include "foundation/widgets/AdvWizards.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>

#include "foundation/objects/AsciiCase.h"
#include "foundation/widgets/AdvNotebooks.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

// TAdvTabSheet --------------------------------------------------------------

TAdvTabSheet::TAdvTabSheet(QWidget* parent)
    : QWidget(parent),
      caption_(QStringLiteral("Page Caption")),
      text_(QStringLiteral("Page Text")) {
  // A parent passed to the constructor is set before this class's event override can run, so the
  // ParentChange path misses it.
  JoinWizard();
}

void TAdvTabSheet::JoinWizard() {
  QWidget* parent = parentWidget();
  // Adding the sheet to the wizard's stack changes its parent and brings the call back here; this
  // test ends that second round.
  if (!parent || qobject_cast<QStackedWidget*>(parent) || qobject_cast<TAdvPage*>(parent)) return;
  for (QWidget* w = parent; w; w = w->parentWidget()) {
    if (auto* wizard = qobject_cast<TAdvWizard*>(w)) {
      wizard->AddMiddleSheet(this);
      return;
    }
    // The window itself is still tested above, but a wizard in a window that owns this one is not
    // reached.
    if (w->isWindow()) return;
  }
}

bool TAdvTabSheet::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) {
    GuardQtCall("TAdvTabSheet.ParentChanged", [this] { JoinWizard(); });
  }
  return QWidget::event(event);
}

void TAdvTabSheet::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the sheet is no click, and without a handler the event goes on to QWidget.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      OnClick) {
    GuardQtCall("TAdvTabSheet.Click", [this] { OnClick(this); });
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void TAdvTabSheet::SetCaption(const QString& caption) {
  caption_ = caption;
  if (!wizard_) return;
  if (this == wizard_->first_sheet_) {
    wizard_->SetFirstCaption(caption);
  } else if (this == wizard_->last_sheet_) {
    wizard_->SetLastCaption(caption);
  } else {
    wizard_->SetPageCaption(caption);
  }
}

void TAdvTabSheet::SetText(const QString& text) {
  text_ = text;
  if (!wizard_) return;
  if (this == wizard_->first_sheet_) {
    wizard_->SetFirstText(text);
  } else if (this == wizard_->last_sheet_) {
    wizard_->SetLastText(text);
  } else {
    wizard_->SetPageText(text);
  }
}

void TAdvTabSheet::DoNextClick() {
  if (OnNextClick) OnNextClick(this);
}

void TAdvTabSheet::DoBackClick() {
  if (OnBackClick) OnBackClick(this);
}

void TAdvTabSheet::Open(TAdvTabSheet* previous) {
  // Middle sheets share these labels, so each fills them on opening, before OnPageOpen, whose
  // handler may then change them.
  if (wizard_ && wizard_->IsMiddleSheet(this)) {
    wizard_->SetPageCaption(caption_);
    wizard_->SetPageText(text_);
  }
  if (OnPageOpen) OnPageOpen(this, previous);
}

void TAdvTabSheet::Close() {
  if (OnPageClose) OnPageClose(this);
}

// TAdvWizard: properties ----------------------------------------------------

QString TAdvWizard::FirstCaptionString() const { return first_sheet_->Caption(); }
// The text takes a round trip: the sheet stores it and, once it knows its wizard, calls
// SetFirstCaption, which writes the label.
void TAdvWizard::SetFirstCaptionString(const QString& text) { first_sheet_->SetCaption(text); }
QString TAdvWizard::FirstTextString() const { return first_sheet_->Text(); }
void TAdvWizard::SetFirstTextString(const QString& text) { first_sheet_->SetText(text); }
QString TAdvWizard::LastCaptionString() const { return last_sheet_->Caption(); }
void TAdvWizard::SetLastCaptionString(const QString& text) { last_sheet_->SetCaption(text); }
QString TAdvWizard::LastTextString() const { return last_sheet_->Text(); }
void TAdvWizard::SetLastTextString(const QString& text) { last_sheet_->SetText(text); }

void TAdvWizard::SetBigImageGraphic(const QPixmap& picture) {
  big_image_graphic_ = picture;
  big_image_->setPixmap(picture);
}

void TAdvWizard::SetSmallImageGraphic(const QPixmap& picture) {
  small_image_graphic_ = picture;
  small_image_->setPixmap(picture);
}

TAdvTabSheet* TAdvWizard::FirstPageNext() const { return first_sheet_->NextPage(); }
void TAdvWizard::SetFirstPageNext(TAdvTabSheet* sheet) { first_sheet_->SetNextPage(sheet); }
TAdvTabSheet* TAdvWizard::FirstPageBack() const { return first_sheet_->BackPage(); }
void TAdvWizard::SetFirstPageBack(TAdvTabSheet* sheet) { first_sheet_->SetBackPage(sheet); }
TAdvTabSheet* TAdvWizard::LastPageNext() const { return last_sheet_->NextPage(); }
void TAdvWizard::SetLastPageNext(TAdvTabSheet* sheet) { last_sheet_->SetNextPage(sheet); }
TAdvTabSheet* TAdvWizard::LastPageBack() const { return last_sheet_->BackPage(); }
void TAdvWizard::SetLastPageBack(TAdvTabSheet* sheet) { last_sheet_->SetBackPage(sheet); }

void TAdvWizard::SetOnFirstNextClick(TAdvTabSheet::TNotifyEvent handler) {
  // A handler replaces the default step: NextClick then no longer follows the sheet's NextPage, so
  // the handler has to navigate itself.
  first_sheet_->OnNextClick = std::move(handler);
}
void TAdvWizard::SetOnFirstPageOpen(TAdvTabSheet::TPageOpenEvent handler) {
  first_sheet_->OnPageOpen = std::move(handler);
}
void TAdvWizard::SetOnFirstPageClose(TAdvTabSheet::TNotifyEvent handler) {
  first_sheet_->OnPageClose = std::move(handler);
}
void TAdvWizard::SetOnLastBackClick(TAdvTabSheet::TNotifyEvent handler) {
  last_sheet_->OnBackClick = std::move(handler);
}
void TAdvWizard::SetOnLastPageOpen(TAdvTabSheet::TPageOpenEvent handler) {
  last_sheet_->OnPageOpen = std::move(handler);
}
void TAdvWizard::SetOnLastPageClose(TAdvTabSheet::TNotifyEvent handler) {
  last_sheet_->OnPageClose = std::move(handler);
}

void TAdvWizard::SetBackEnabled(bool enabled) { back_button_->setEnabled(enabled); }
void TAdvWizard::SetCancelEnabled(bool enabled) { cancel_button_->setEnabled(enabled); }
void TAdvWizard::SetNextEnabled(bool enabled) { next_button_->setEnabled(enabled); }

QString TAdvWizard::GetCurrentName() const { return current_ ? current_->objectName() : QString(); }

void TAdvWizard::SetPageCaption(const QString& text) {
  page_caption_->setText(text);
  page_caption_->adjustSize();
}
void TAdvWizard::SetPageText(const QString& text) { page_text_->setText(text); }
void TAdvWizard::SetFirstCaption(const QString& text) { first_caption_->setText(text); }
void TAdvWizard::SetFirstText(const QString& text) { first_text_->setText(text); }
void TAdvWizard::SetLastCaption(const QString& text) { last_caption_->setText(text); }
void TAdvWizard::SetLastText(const QString& text) { last_text_->setText(text); }

// TAdvWizard: navigation ----------------------------------------------------

TAdvTabSheet* TAdvWizard::CloseCurrent() {
  TAdvTabSheet* current = current_;
  // The sheet's OnPageClose runs while current_ still names it; the caller passes the sheet on to
  // OpenSheet as the previous one.
  if (current) current->Close();
  return current;
}

void TAdvWizard::OpenSheet(TAdvTabSheet* sheet, TAdvTabSheet* previous) {
  // Both are set before Open, so an OnPageOpen handler that asks for the current sheet gets the
  // new one.
  previous_ = previous;
  current_ = sheet;
  sheet->Open(previous);
}

void TAdvWizard::GoFirst() {
  TAdvTabSheet* previous = CloseCurrent();
  outer_book_->SetPageIndex(kEndPage);
  inner_book_->SetPageIndex(kFirstPage);
  next_button_->setText(NextText());
  back_button_->setEnabled(false);
  // Opening comes last so that an OnPageOpen handler can override the button states set above.
  OpenSheet(first_sheet_, previous);
}

void TAdvWizard::GoLast() {
  TAdvTabSheet* previous = CloseCurrent();
  outer_book_->SetPageIndex(kEndPage);
  inner_book_->SetPageIndex(kLastPage);
  // NextClick tells the last sheet from the first by this text, as both stand on kEndPage.
  next_button_->setText(FinishText());
  back_button_->setEnabled(true);
  OpenSheet(last_sheet_, previous);
}

void TAdvWizard::GoMiddle(int index) {
  // A bad index returns before CloseCurrent, so the current sheet stays open and its OnPageClose
  // does not run.
  if (index < 0 || index >= mid_book_->count()) return;
  auto* sheet = qobject_cast<TAdvTabSheet*>(mid_book_->widget(index));
  if (!sheet) return;
  TAdvTabSheet* previous = CloseCurrent();
  mid_book_->setCurrentIndex(index);
  outer_book_->SetPageIndex(kMidPage);
  next_button_->setText(NextText());
  back_button_->setEnabled(true);
  OpenSheet(sheet, previous);
}

void TAdvWizard::GoTo(const QString& name) {
  const std::string wanted = ToStdString(name);
  for (int i = 0; i < mid_book_->count(); ++i) {
    // Object names match without regard to ASCII case; the first match wins and an unknown name
    // changes nothing.
    if (AsciiEqualsIgnoreCase(ToStdString(mid_book_->widget(i)->objectName()), wanted)) {
      GoMiddle(i);
      return;
    }
  }
}

void TAdvWizard::GoToPage(TAdvTabSheet* sheet) {
  // A null sheet or one outside the stack gives -1, and the wizard stays where it is.
  const int index = sheet ? mid_book_->indexOf(sheet) : -1;
  if (index >= 0) GoMiddle(index);
}

void TAdvWizard::FollowLink(TAdvTabSheet* target) {
  if (!target) return;
  if (target == first_sheet_) {
    GoFirst();
  } else if (target == last_sheet_) {
    GoLast();
  } else {
    GoToPage(target);
  }
}

void TAdvWizard::GoBack() {
  if (current_) FollowLink(current_->BackPage());
}

void TAdvWizard::GoNext() {
  if (current_) FollowLink(current_->NextPage());
}

bool TAdvWizard::IsMiddleSheet(const TAdvTabSheet* sheet) const {
  return mid_book_->indexOf(const_cast<TAdvTabSheet*>(sheet)) >= 0;
}

void TAdvWizard::AddMiddleSheet(TAdvTabSheet* sheet) {
  // SetCaption and SetText need this pointer to reach the labels.
  sheet->wizard_ = this;
  mid_book_->addWidget(sheet);
}

// TAdvWizard: buttons and loading ---------------------------------------------

void TAdvWizard::BackClick() {
  TAdvTabSheet* current = current_;
  if (current && current->OnBackClick) {
    current->DoBackClick();
  } else {
    GoBack();
  }
}

void TAdvWizard::NextClick() {
  if (outer_book_->PageIndex() == kEndPage && next_button_->text() == FinishText()) {
    if (OnFinishClick) {
      OnFinishClick(this);
    } else {
      // The default finish lets the sheet run its OnPageClose before the dialog ends; a handler
      // takes over both steps.
      if (current_) current_->Close();
      form_->done(kModalResultOk);
    }
  }
  TAdvTabSheet* current = current_;
  if (current && current->OnNextClick) {
    current->DoNextClick();
  } else {
    GoNext();
  }
}

void TAdvWizard::CancelClick() {
  if (OnCancelClick) {
    OnCancelClick(this);
  } else {
    form_->done(kModalResultCancel);
  }
}

void TAdvWizard::Loaded() {
  // Set before GoFirst, so a show event raised by a page handler does not load the wizard again.
  loaded_ = true;
  header_image_->setPixmap(small_image_graphic_);
  GoFirst();
}

void TAdvWizard::showEvent(QShowEvent* event) {
  // Loading waits for the first show, so sheets and handlers set between construction and then are
  // in place; later shows keep the current sheet.
  if (!loaded_) GuardQtCall("TAdvWizard.Loaded", [this] { Loaded(); });
  QWidget::showEvent(event);
}

bool TAdvWizard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_) {
    if (event->type() == QEvent::Resize) {
      setGeometry(form_->rect());
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      // Escape presses the Cancel button, as the dialog's cancel button.
      if (cancel_button_->isEnabled()) cancel_button_->click();
      // Escape is consumed even while Cancel is disabled; otherwise the dialog would reject
      // itself.
      return true;
    } else if (event->type() == QEvent::Close && form_->isVisible()) {
      // Closing the window leaves the result Cancel, not the dialog's 0.
      form_->done(kModalResultCancel);
    }
  }
  return QWidget::eventFilter(watched, event);
}
