/*
 * Hands the class descriptors of the user, site, address, extension, browser, HTTP method, keyword
 * and referer dimensions to the factory in a single call. No item, collection, view or filter is
 * constructed here: each entry is the address of the descriptor that a class's static ClassInfo()
 * returns. The function keeps no state, so its whole effect lies in the factory passed in.
 */
#include "foundation/persistence/AdvFactories.h"
#include "model/ModelClasses.h"
#include "model/summaries/Addresses.h"
#include "model/summaries/DictionaryDimensions.h"
#include "model/summaries/HitTimes.h"
#include "model/summaries/Sites.h"
#include "model/summaries/Users.h"

// The dictionary-indexed dimensions: items, collections, views and filters.
// TSpannedTimes is a base only, never offered as a dimension: unregistered.
void RegisterIndexedDimensionClasses(TAdvFactory& factory) {
  // Users, sites and addresses list an item class of their own; extensions, browsers, methods,
  // keywords and referers list only a collection, a view and filters. The two address collections
  // stand beside one item class, TAddress, but each has its own view and filters. The list is
  // written by hand, so a class added to these dimensions is registered here only once it gets an
  // entry.
  factory.RegisterArray({
      &TSpannedTime::ClassInfo(),
      &TUser::ClassInfo(),
      &TUsers::ClassInfo(),
      &TUserView::ClassInfo(),
      &TUserFilter::ClassInfo(),
      &TUsersFilter::ClassInfo(),
      &TSite::ClassInfo(),
      &TSites::ClassInfo(),
      &TSiteView::ClassInfo(),
      &TSiteFilter::ClassInfo(),
      &TSitesFilter::ClassInfo(),
      &TAddress::ClassInfo(),
      &TSourceAddresses::ClassInfo(),
      &TDestinationAddresses::ClassInfo(),
      &TAddressView::ClassInfo(),
      &TSourceAddressView::ClassInfo(),
      &TDestinationAddressView::ClassInfo(),
      &TSourceAddressFilter::ClassInfo(),
      &TSourceAddressesFilter::ClassInfo(),
      &TDestinationAddressFilter::ClassInfo(),
      &TDestinationAddressesFilter::ClassInfo(),
      &TExtensions::ClassInfo(),
      &TExtensionView::ClassInfo(),
      &TExtensionFilter::ClassInfo(),
      &TExtensionsFilter::ClassInfo(),
      &TBrowsers::ClassInfo(),
      &TBrowserView::ClassInfo(),
      &TBrowserFilter::ClassInfo(),
      &TBrowsersFilter::ClassInfo(),
      &THttpMethods::ClassInfo(),
      &THttpMethodView::ClassInfo(),
      &THttpMethodFilter::ClassInfo(),
      &THttpMethodsFilter::ClassInfo(),
      &TKeywords::ClassInfo(),
      &TKeywordView::ClassInfo(),
      &TKeywordFilter::ClassInfo(),
      &TKeywordsFilter::ClassInfo(),
      &TReferers::ClassInfo(),
      &TRefererView::ClassInfo(),
      &TRefererFilter::ClassInfo(),
      &TReferersFilter::ClassInfo(),
  });
}
