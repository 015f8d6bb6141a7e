/*
 * Builds a dock's task pad in order: the pad gets its picture list, then groups, then actions
 * whose pictures go into that same list.
 */
#include "views/docks/DockTaskpads.h"

#include <QScrollBar>
#include <QWidget>

#include "controls/QelActions.h"
#include "controls/QelImageLists.h"
#include "controls/TaskPads.h"
#include "foundation/widgets/QtGuards.h"

void PrepareDockTaskpad(TQelTaskpad& pad, std::unique_ptr<TQelImageList>& images) {
  pad.ScrollBar()->setAccessibleName(QStringLiteral("Scroll the tasks"));
  images = std::make_unique<TQelImageList>(16, 16);
  pad.SetImages(images.get());
}

TQelGroup& AddDockPadGroup(TQelTaskpad& pad, const char* caption) {
  TQelGroup* group = pad.Groups().Add();
  group->Name = caption;
  return *group;
}

void AddDockPadAction(QWidget& dock, TQelGroup& group, TQelImageList& images, const char* caption,
                      const char* name, QStyle::StandardPixmap picture, std::function<void()> run) {
  TQelAction* action = group.Actions.Add();
  action->Name = caption;
  // Taken before the Add, so the count is the new picture's index: 0 for the first action, 1 for
  // the next.
  action->Image = images.Count();
  images.Add(dock.style()->standardIcon(picture).pixmap(16, 16));
  if (!run) {
    action->Visible = false;
    return;
  }
  // The action keeps the bare pointer `name`, so that text must outlive it.
  action->OnClick = [name, run = std::move(run)](TQelAction*) { GuardQtCall(name, run); };
}
