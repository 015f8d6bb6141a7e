/*
 * Runs a wizard by lending its frame to a dialog that lives for one Execute call. Button clicks
 * reach the virtual Back, Next, Finish and Cancel; the first two end in UpdateButtons, the others
 * close the dialog with a result. TVorVisualWizard adds the current page: SetCurrent leaves the
 * old page and enters the new one, and UpdateButtons derives the buttons from the page's links and
 * handlers.
 */
#include "controls/Wizards.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "controls/WizardPages.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

namespace {

constexpr int kHostWidth = 503;
constexpr int kHostHeight = 385;

QPushButton* NewButton(QWidget* parent, QHBoxLayout* layout, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  layout->addWidget(button);
  return button;
}

// A widget without the property gives 0, which SetCurrent takes to mean no context of its own.
int HelpContextOf(const QWidget* widget) { return widget->property("helpContext").toInt(); }

}  // namespace

TVorWizard::TVorWizard(QWidget* owner) : owner_(owner) {
  pnlPages = new QWidget(this);
  // Constructing the layout with pnlPages as parent installs it there, and TVorPage looks for it
  // when a page is made.
  new QStackedLayout(pnlPages);
  pnlBottom = new QWidget(this);
  auto* bottom = new QVBoxLayout(pnlBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  bvlBottom = new QFrame(pnlBottom);
  bvlBottom->setFrameShape(QFrame::HLine);
  bvlBottom->setFrameShadow(QFrame::Sunken);
  bottom->addWidget(bvlBottom);
  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(8, 4, 8, 8);
  // The stretch comes before the buttons and so pushes them to the right.
  buttons->addStretch();
  bottom->addLayout(buttons);
  btnBack = NewButton(pnlBottom, buttons, "< &Back");
  btnNext = NewButton(pnlBottom, buttons, "&Next >");
  btnFinish = NewButton(pnlBottom, buttons, "&Finish");
  btnCancel = NewButton(pnlBottom, buttons, "&Cancel");
  btnFinish->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlPages, 1);
  layout->addWidget(pnlBottom);
  connect(btnBack, &QPushButton::clicked, this, &TVorWizard::btnBackClick);
  connect(btnNext, &QPushButton::clicked, this, &TVorWizard::btnNextClick);
  connect(btnFinish, &QPushButton::clicked, this, &TVorWizard::btnFinishClick);
  connect(btnCancel, &QPushButton::clicked, this, &TVorWizard::btnCancelClick);
}

// The base steps just refresh the buttons. Overrides move first and call these last, so the
// buttons match the page arrived at.
void TVorWizard::Start() { UpdateButtons(); }
void TVorWizard::Back() { UpdateButtons(); }
void TVorWizard::Next() { UpdateButtons(); }
void TVorWizard::Finish() { CloseHost(static_cast<int>(TModalResult::OK)); }
void TVorWizard::Cancel() { CloseHost(static_cast<int>(TModalResult::Cancel)); }

void TVorWizard::CloseHost(int result) {
  // While Execute runs, the dialog is the wizard's parent. With any other parent the cast gives
  // null and nothing is closed.
  if (auto* form = qobject_cast<QDialog*>(parentWidget())) form->done(result);
}

void TVorWizard::PlaceHost(QDialog* host) const {
  const QWidget* main = owner_ ? owner_->window() : QApplication::activeWindow();
  // With no window to centre on, the dialog's position is left to the platform.
  if (!main || main == this) return;
  const QPoint centre = main->frameGeometry().center();
  // Half the size is 251 by 192, so a centre of (800, 500) puts the dialog at (549, 308).
  host->move(centre.x() - kHostWidth / 2, centre.y() - kHostHeight / 2);
}

QSize TVorWizard::HostSize() { return {kHostWidth, kHostHeight}; }

QWidget* TVorWizard::HostParent() const {
  QWidget* main = owner_ ? owner_->window() : nullptr;
  // A wizard that is its own top-level window must not become the parent of the dialog that will
  // contain it.
  return main && main != this ? main : nullptr;
}

bool TVorWizard::Execute() {
  // A child of the main window: the window manager keeps it above that
  // window and the desktop shows the two as one program. It lives for this
  // call only (the guard below deletes it, unless its parent went first).
  QPointer<QDialog> host = new QDialog(HostParent());
  host->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
  host->setFixedSize(kHostWidth, kHostHeight);
  host->setWindowTitle(windowTitle());
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  // Whatever happens, the wizard leaves the window before it goes.
  struct Release {
    // The destructor runs on a normal return and when an exception passes through.
    TVorWizard* wizard;
    QPointer<QDialog>& host;
    ~Release() {
      wizard->hide();
      // Must come before the delete: a dialog destroys its children, and the wizard is one of them
      // until here.
      wizard->setParent(nullptr);
      wizard->host_form_ = nullptr;
      delete host.data();
    }
  } release{this, host};
  // Set before Start, because SetCurrent uses HostForm to hand over the help context.
  host_form_ = host;
  // Adding the wizard to the layout makes it a child of the dialog, which CloseHost depends on.
  // Changing parent hides a widget, hence the show that follows.
  layout->addWidget(this);
  show();
  PlaceHost(host);
  // The first page is entered before the modal loop starts, so the dialog opens with its page and
  // buttons ready.
  Start();
  return RunModal(*host) == static_cast<int>(TModalResult::OK);
}

std::string TVorWizard::GetTitle() const { return ToStdString(windowTitle()); }
void TVorWizard::SetTitle(const std::string& title) { setWindowTitle(ToQString(title)); }
bool TVorWizard::GetFinishEnabled() const { return btnFinish->isEnabled(); }
void TVorWizard::SetBackEnabled(bool enabled) { btnBack->setEnabled(enabled); }
void TVorWizard::SetCancelEnabled(bool enabled) { btnCancel->setEnabled(enabled); }
void TVorWizard::SetFinishEnabled(bool enabled) { btnFinish->setEnabled(enabled); }
void TVorWizard::SetNextEnabled(bool enabled) { btnNext->setEnabled(enabled); }

void TVorWizard::SetFinishVisible(bool visible) {
  btnFinish->setVisible(visible);
  btnNext->setVisible(!visible);
}

void TVorWizard::btnBackClick() {
  // Back is virtual, so the click reaches a derived wizard's override; the other three buttons
  // work the same way.
  GuardQtCall("TVorWizard.btnBackClick", [this] { Back(); });
}
void TVorWizard::btnNextClick() {
  GuardQtCall("TVorWizard.btnNextClick", [this] { Next(); });
}
void TVorWizard::btnFinishClick() {
  GuardQtCall("TVorWizard.btnFinishClick", [this] { Finish(); });
}
void TVorWizard::btnCancelClick() {
  GuardQtCall("TVorWizard.btnCancelClick", [this] { Cancel(); });
}

void TVorVisualWizard::SetCurrent(TVorPage* page) {
  // The old page is still current while its OnLeave runs; the new one is already current when its
  // OnEnter runs. A null page leaves the old one and enters nothing.
  if (current_) current_->Leave();
  current_ = page;
  if (!page) return;
  if (QDialog* host = HostForm()) {
    const int context = HelpContextOf(page);
    host->setProperty("helpContext", context != 0 ? context : HelpContextOf(this));
  }
  page->setFocus();
  page->Enter();
}

void TVorVisualWizard::Start() {
  SetCurrent(FirstPage);
  TVorWizard::Start();
}

void TVorVisualWizard::Back() {
  if (TVorPage* page = current_) {
    page->DoBack();
    // The handler may have changed pages itself, and then the link is skipped. The same holds in
    // Next: if page A links to B but its handler goes to C, the wizard stays on C.
    if (current_ == page && page->BackPage) SetCurrent(page->BackPage);
  }
  TVorWizard::Back();
}

void TVorVisualWizard::Next() {
  if (TVorPage* page = current_) {
    page->DoNext();
    if (current_ == page && page->NextPage) SetCurrent(page->NextPage);
  }
  TVorWizard::Next();
}

void TVorVisualWizard::Finish() {
  TVorWizard::Finish();
  // OnLeave is raised after the dialog has been given its result. current_ is kept, so Current
  // still names the last page.
  if (current_) current_->Leave();
}

void TVorVisualWizard::Cancel() {
  TVorWizard::Cancel();
  if (current_) current_->Leave();
}

void TVorVisualWizard::UpdateButtons() {
  TVorPage* page = current_;
  // A handler without a link counts as a way forward, since it can call SetCurrent itself.
  const bool has_next = page && (page->NextPage || page->OnNext);
  SetBackEnabled(page && (page->BackPage || page->OnBack));
  SetNextEnabled(has_next);
  SetFinishEnabled(true);
  SetCancelEnabled(true);
  // Finish replaces Next on a page that leads nowhere further. With no page at all, Next stays
  // visible but disabled.
  SetFinishVisible(page && !has_next);
  // Comes last, so an OnRefresh handler can override the button states set above.
  if (page) page->Refresh();
}
