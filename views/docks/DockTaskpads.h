#pragma once

// The task pads of the list docks (Aliases, Profiles, Templates, Tasks),
// built from each dock's plan: a group per plan group, an action per task
// with its style picture, each running its handler on the dock through
// GuardQtCall, so that a new dock states its plan and builds nothing. Main
// thread only.

#include <functional>
#include <memory>
#include <vector>

#include <QStyle>

class QWidget;
class TQelGroup;
class TQelImageList;
class TQelTaskpad;

// One task of a dock's pad: its caption, the handler's name (for the
// guard's reports), the handler (none: the action stays hidden) and its
// picture.
template <typename Dock>
struct TDockPadTask {
  const char* caption;
  const char* name;
  void (Dock::*handler)();
  QStyle::StandardPixmap picture;
};

template <typename Dock>
struct TDockPadGroup {
  const char* caption;
  std::vector<TDockPadTask<Dock>> tasks;
};

// Names the pad's scroll bar and gives it a new picture list of 16 x 16
// pictures, kept in `images` (which must outlive the pad's use of it).
void PrepareDockTaskpad(TQelTaskpad& pad, std::unique_ptr<TQelImageList>& images);
// Adds a group captioned `caption` to the pad.
TQelGroup& AddDockPadGroup(TQelTaskpad& pad, const char* caption);
// Adds an action with `picture` (drawn by `dock`'s style) to the group;
// `run` runs under the guard named `name`; none: the action is hidden.
void AddDockPadAction(QWidget& dock, TQelGroup& group, TQelImageList& images, const char* caption,
                      const char* name, QStyle::StandardPixmap picture, std::function<void()> run);

template <typename Dock>
void BuildDockTaskpad(Dock& dock, TQelTaskpad& pad, std::unique_ptr<TQelImageList>& images,
                      const std::vector<TDockPadGroup<Dock>>& plan) {
  PrepareDockTaskpad(pad, images);
  for (const TDockPadGroup<Dock>& planned : plan) {
    TQelGroup& group = AddDockPadGroup(pad, planned.caption);
    for (const TDockPadTask<Dock>& task : planned.tasks) {
      std::function<void()> run;
      if (task.handler) run = [&dock, handler = task.handler] { (dock.*handler)(); };
      AddDockPadAction(dock, group, *images, task.caption, task.name, task.picture, std::move(run));
    }
  }
}
