/*
 * Registers the session and page summaries, with their views and filters, so that the factory
 * knows these classes when stored objects are read. A storable class added to this group needs its
 * entry in the array too.
 */
#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/summaries/PageSummaries.h"
#include "model/summaries/PageviewViews.h"
#include "model/summaries/Sessions.h"

void RegisterSessionClasses(TAdvFactory& factory) {
  factory.RegisterArray({
      &TSession::ClassInfo(),
      &TSessions::ClassInfo(),
      &TSessionView::ClassInfo(),
      &TSessionFilter::ClassInfo(),
      &TSessionsFilter::ClassInfo(),
      &TPageSession::ClassInfo(),
      &TPageSessions::ClassInfo(),
      &TUserItem::ClassInfo(),
      &TUserHash::ClassInfo(),
      &TPageSummary::ClassInfo(),
      &TPageView::ClassInfo(),
      &TPageViews::ClassInfo(),
      &TPageviewView::ClassInfo(),
  });
}
