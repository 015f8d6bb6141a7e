#include "model/ModelClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "model/selection/DateFilters.h"
#include "model/summaries/Emails.h"
#include "model/summaries/InternetUsers.h"
#include "model/summaries/MailViews.h"
#include "model/summaries/Senders.h"
#include "model/summaries/Subjects.h"

// The internet users' filter is made by code only: it is not registered.
void RegisterTimeAndMailClasses(TAdvFactory& factory) {
  factory.RegisterArray({
      // Dates and times
      &TDateFilter::ClassInfo(),
      &TMonthFilter::ClassInfo(),
      &TWeekFilter::ClassInfo(),
      &TDayFilter::ClassInfo(),
      &TYearFilter::ClassInfo(),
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
  });
}
