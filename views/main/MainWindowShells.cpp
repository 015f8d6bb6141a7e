/*
 * A window with a single label as its whole content. LoadControls fills in the title, text and
 * placement from the application, and SaveControls writes the placement back; both do nothing
 * until SetApplication has been called.
 */
#include "views/main/MainWindowShells.h"

#include <QLabel>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "foundation/widgets/QtStrings.h"

namespace {

constexpr char kShellText[] =
    "The workspace is loaded and will be saved when this window closes.\n\n"
    "The program's docks (storages, imports, summaries, templates, reports, "
    "aliases, profiles and tasks) are not part of this version yet.";

}  // namespace

TfrmTalladorShell::TfrmTalladorShell(QWidget* parent)
    : TfrmParent(parent), text_(new QLabel(this)) {
  setObjectName(QStringLiteral("frmTallador"));
  text_->setWordWrap(true);
  text_->setMargin(16);
  text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  setCentralWidget(text_);
}

void TfrmTalladorShell::LoadControls() {
  if (!application_) return;
  const TSettings& settings = application_->Settings();
  setWindowTitle(ToQString(application_->GetTitle()));
  text_->setText(ToQString(application_->GetTitle()) + QStringLiteral("\n\n") +
                 ToQString(kShellText));
  // The normal placement is set before maximising, so that restoring the window returns it to the
  // saved size.
  setGeometry(settings.WindowLeft, settings.WindowTop, settings.WindowWidth, settings.WindowHeight);
  // Adds the maximised flag to the present state and keeps the other flags.
  if (settings.WindowMaximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmTalladorShell::SaveControls() {
  if (!application_) return;
  TSettings& settings = application_->Settings();
  settings.WindowMaximised = isMaximized();
  // A maximised window's geometry is the screen-filling one; normalGeometry gives the size it
  // would be restored to.
  const QRect placement = isMaximized() ? normalGeometry() : geometry();
  settings.WindowLeft = placement.left();
  settings.WindowTop = placement.top();
  settings.WindowWidth = placement.width();
  settings.WindowHeight = placement.height();
}
