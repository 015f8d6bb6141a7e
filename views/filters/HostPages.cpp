/*
 * Climbs from a widget's parent to the nearest wizard page, so a page is never its own host; null
 * finds none.
 */
#include "views/filters/HostPages.h"

#include "controls/WizardPages.h"

TVorPage* HostPageOf(QWidget* widget) {
  for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent;
       parent = parent->parentWidget()) {
    if (auto* page = qobject_cast<TVorPage*>(parent)) return page;
  }
  return nullptr;
}

void RefreshHostPage(QWidget* widget) {
  if (TVorPage* page = HostPageOf(widget)) page->Refresh();
}
