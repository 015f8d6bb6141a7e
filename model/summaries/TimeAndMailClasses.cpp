/*
 * Registers with a factory the class descriptors of dates and their parts, of e-mail summaries,
 * and of dimensions such as domains, suffixes, departments and categories. One function does it
 * with a single RegisterArray call and keeps no state of its own. The includes and the list go
 * together: a class can be listed only when a header that declares it is included, and its
 * ClassInfo is what the factory receives.
 */
#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/selection/DateFilters.h"
#include "model/summaries/Categories.h"
#include "model/summaries/DateParts.h"
#include "model/summaries/DateViews.h"
#include "model/summaries/Dates.h"
#include "model/summaries/Departments.h"
#include "model/summaries/DomainDimensions.h"
#include "model/summaries/Emails.h"
#include "model/summaries/InternetUsers.h"
#include "model/summaries/MailViews.h"
#include "model/summaries/Senders.h"
#include "model/summaries/Subjects.h"
#include "model/summaries/Years.h"

// The domain filters, the departments' filter and the internet users' filter
// are made by code only: they are not registered.
void RegisterTimeAndMailClasses(TAdvFactory& factory) {
  // Items, collections, views and filters are listed one by one, so a new dimension needs a line
  // for each of its classes that the factory has to know. Not each collection has an item class of
  // matching name beside it: TMonths comes with TMonth, while TYears, TSubjects, TSuffixes and
  // TDepartments stand without one. Before adding a filter here, check it against the exceptions
  // named above the function.
  factory.RegisterArray({
      // Dates and times
      &TDateFilter::ClassInfo(),
      &TMonthFilter::ClassInfo(),
      &TWeekFilter::ClassInfo(),
      &TDayFilter::ClassInfo(),
      &TYearFilter::ClassInfo(),
      &THourFilter::ClassInfo(),
      &TDate::ClassInfo(),
      &TDates::ClassInfo(),
      &TDateView::ClassInfo(),
      &TDateParts::ClassInfo(),
      &TDatePartView::ClassInfo(),
      &TMonth::ClassInfo(),
      &TMonths::ClassInfo(),
      &TMonthView::ClassInfo(),
      &TWeek::ClassInfo(),
      &TWeeks::ClassInfo(),
      &TWeekView::ClassInfo(),
      &TDay::ClassInfo(),
      &TDays::ClassInfo(),
      &TDayView::ClassInfo(),
      &THour::ClassInfo(),
      &THours::ClassInfo(),
      &THourView::ClassInfo(),
      &TYears::ClassInfo(),
      &TYearView::ClassInfo(),
      // E-mail
      &TEmail::ClassInfo(),
      &TEmails::ClassInfo(),
      &TEmailView::ClassInfo(),
      &TEmailFilter::ClassInfo(),
      &TEmailsFilter::ClassInfo(),
      &TSender::ClassInfo(),
      &TSenders::ClassInfo(),
      &TSenderView::ClassInfo(),
      &TSenderFilter::ClassInfo(),
      &TSendersFilter::ClassInfo(),
      &TRecipient::ClassInfo(),
      &TRecipients::ClassInfo(),
      &TRecipientView::ClassInfo(),
      &TRecipientFilter::ClassInfo(),
      &TRecipientsFilter::ClassInfo(),
      &TSubjects::ClassInfo(),
      &TSubjectView::ClassInfo(),
      &TSubjectFilter::ClassInfo(),
      &TSubjectsFilter::ClassInfo(),
      &TInternetUser::ClassInfo(),
      &TInternetUsers::ClassInfo(),
      &TInternetUserView::ClassInfo(),
      &TMessageView::ClassInfo(),
      // Derived and profile dimensions
      &TDerivedTotals::ClassInfo(),
      &TWebsiteDomains::ClassInfo(),
      &TWebsiteDomainView::ClassInfo(),
      &TSuffixes::ClassInfo(),
      &TSuffixView::ClassInfo(),
      &TSuffixFilter::ClassInfo(),
      &TSuffixesFilter::ClassInfo(),
      &TSenderDomains::ClassInfo(),
      &TSenderDomainView::ClassInfo(),
      &TRecipientDomains::ClassInfo(),
      &TRecipientDomainView::ClassInfo(),
      &TDepartments::ClassInfo(),
      &TDepartmentView::ClassInfo(),
      &TCategory::ClassInfo(),
      &TCategories::ClassInfo(),
      &TCategoryView::ClassInfo(),
  });
}
