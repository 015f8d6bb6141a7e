/*
 * Supplies the text keys of hits, the filters of the dictionary dimensions, and the keywords'
 * table of which dictionary entries are empty. A single item gives a filter of one name, a list
 * gives one of several names.
 */
#include "model/summaries/DictionaryDimensions.h"

#include <string>

// The view points into a buffer kept per thread, so it holds only until the next call on the same
// thread; copy the text to keep it longer.
std::string_view indexed_keys::Extension(THit& hit) {
  thread_local std::string text;
  hit.GetExtensionText(text);
  return text;
}

std::string_view indexed_keys::Keywords(THit& hit) {
  thread_local std::string text;
  hit.GetKeywordText(text);
  return text;
}

// ---- TExtensions

TRef<TFilter> TExtensions::Filter(const TSummary& item) {
  return NameFilterOf<TExtensionFilter>(item);
}
TRef<TFilter> TExtensions::Filter(const TAdvList& items) {
  return NamesFilterOf<TExtensionsFilter>(items);
}

// ---- TBrowsers

TRef<TFilter> TBrowsers::Filter(const TSummary& item) { return NameFilterOf<TBrowserFilter>(item); }
TRef<TFilter> TBrowsers::Filter(const TAdvList& items) {
  return NamesFilterOf<TBrowsersFilter>(items);
}

// ---- THttpMethods

TRef<TFilter> THttpMethods::Filter(const TSummary& item) {
  return NameFilterOf<THttpMethodFilter>(item);
}
TRef<TFilter> THttpMethods::Filter(const TAdvList& items) {
  return NamesFilterOf<THttpMethodsFilter>(items);
}

// ---- TKeywords

void TKeywords::Prepare() {
  inherited::Prepare();
  // Cleared first, so that without a dictionary no flags of an earlier run remain.
  empty_.clear();
  if (const TReference* dictionary = GetDictionary()) {
    // One flag per entry present now: texts "a", "", "b" give false, true, false. Entries added
    // later have no flag until the next Prepare.
    empty_.resize(static_cast<std::size_t>(dictionary->Count()));
    for (std::size_t i = 0; i < empty_.size(); ++i) {
      empty_[i] = dictionary->Text(static_cast<int32_t>(i)).empty();
    }
  }
}

void TKeywords::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<const TKeywords>(source)) empty_ = other->empty_;
}

TRef<TFilter> TKeywords::Filter(const TSummary& item) { return NameFilterOf<TKeywordFilter>(item); }
TRef<TFilter> TKeywords::Filter(const TAdvList& items) {
  return NamesFilterOf<TKeywordsFilter>(items);
}

// ---- TReferers

TRef<TFilter> TReferers::Filter(const TSummary& item) { return NameFilterOf<TRefererFilter>(item); }
TRef<TFilter> TReferers::Filter(const TAdvList& items) {
  return NamesFilterOf<TReferersFilter>(items);
}
