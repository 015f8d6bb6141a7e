/*
 * Hands a factory, in one call, the class descriptors of the base views, the summary views with
 * their overview rows, the time views and the URL classes. A class that is not in the list is not
 * registered by this function.
 */
#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/summaries/Overviews.h"
#include "model/summaries/SummaryViews.h"
#include "model/summaries/TimeViews.h"
#include "model/summaries/TotalViews.h"
#include "model/summaries/URLs.h"

void RegisterSummaryViewClasses(TAdvFactory& factory) {
  factory.RegisterArray({
      &TView::ClassInfo(),
      &TObjectView::ClassInfo(),
      &TViewRows::ClassInfo(),
      &TSummaryView::ClassInfo(),
      &TPrimary::ClassInfo(),
      &TViewPrimary::ClassInfo(),
      &TPrimaries::ClassInfo(),
      &TOverall::ClassInfo(),
      &TOveralls::ClassInfo(),
      &TTotalView::ClassInfo(),
      &TFiniteSummaryView::ClassInfo(),
      &TTimeView::ClassInfo(),
      &TURL::ClassInfo(),
      &TURLs::ClassInfo(),
      &TURLView::ClassInfo(),
      &TURLFilter::ClassInfo(),
      &TURLsFilter::ClassInfo(),
  });
}
