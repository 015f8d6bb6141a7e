#pragma once

// The one road of every modal window (dialogs, wizards, message boxes,
// folder choosers): interactively the window runs its own event loop
// (exec()); a test queues scripts that work the window and end it, one per
// window in the order they open; on the offscreen platform with no script
// queued no window blocks: it ends at once with the reject result (0), as a
// run without a person answers. Main thread only.

#include <functional>

class QDialog;

using TModalScript = std::function<void(QDialog& dialog)>;

// Runs `dialog` modally and answers its result code.
int RunModal(QDialog& dialog);

// Queues the script of the next modal window. With a script the window is
// shown (not modal), the script runs and the window's result is answered;
// a window the script left open is closed with 0.
void PushModalScript(TModalScript script);
// The scripts not used yet; ClearModalScripts drops them.
int PendingModalScripts();
void ClearModalScripts();
