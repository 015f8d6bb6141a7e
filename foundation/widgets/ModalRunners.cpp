/*
 * A modal window takes the front script of a process-wide queue if there is one, ends at once with
 * 0 on the offscreen platform, or else blocks in exec().
 */
#include "foundation/widgets/ModalRunners.h"

#include <deque>

#include <QDialog>
#include <QGuiApplication>

namespace {

std::deque<TModalScript>& QueuedModalScripts() {
  static std::deque<TModalScript> scripts;
  return scripts;
}

bool OnOffscreenPlatform() {
  return QGuiApplication::platformName() == QStringLiteral("offscreen");
}

}  // namespace

int RunModal(QDialog& dialog) {
  std::deque<TModalScript>& scripts = QueuedModalScripts();
  if (!scripts.empty()) {
    // The script leaves the queue before it runs, so a window it opens through RunModal takes the
    // next script, not this one again.
    TModalScript script = std::move(scripts.front());
    scripts.pop_front();
    dialog.setResult(0);
    dialog.show();
    script(dialog);
    if (dialog.isVisible()) dialog.done(0);
    return dialog.result();
  }
  if (OnOffscreenPlatform()) {
    dialog.setResult(0);
    return 0;
  }
  return dialog.exec();
}

void PushModalScript(TModalScript script) { QueuedModalScripts().push_back(std::move(script)); }

int PendingModalScripts() { return static_cast<int>(QueuedModalScripts().size()); }

void ClearModalScripts() { QueuedModalScripts().clear(); }
