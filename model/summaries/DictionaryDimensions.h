#pragma once

// The plain dictionary-indexed dimensions: file extensions, browsers, HTTP
// methods, search keywords and referrers. Their items are TFiniteSummary
// (no browsing time); their filters test the hit's text from the same
// dictionary. Browsers, methods, keywords and referrers drop the entries
// whose text is empty at Complete; keywords do not count hits without one.

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/summaries/DictionaryDimension.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/TimeViews.h"

// ---- Collections

using TExtensionsBase =
    TDictionaryDimension<TFiniteSummaries, &TStorage::Extensions, &THit::ExtensionIndex>;
using TBrowsersBase = TDictionaryDimension<TFiniteSummaries, &TStorage::Agents, &THit::AgentIndex>;
using THttpMethodsBase =
    TDictionaryDimension<TFiniteSummaries, &TStorage::HTTPMethods, &THit::MethodIndex>;
using TKeywordsBase =
    TDictionaryDimension<TFiniteSummaries, &TStorage::Keywords, &THit::KeywordIndex>;
using TReferersBase =
    TDictionaryDimension<TFiniteSummaries, &TStorage::Referers, &THit::RefererIndex>;

class TExtensions : public TExtensionsBase {
  DIMENSION_CLASS(TExtensions, TExtensionsBase)

  TExtensions() = default;

  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  ~TExtensions() override = default;
};

class TBrowsers : public TBrowsersBase {
  DIMENSION_CLASS(TBrowsers, TBrowsersBase)

  TBrowsers() { SetKeepUnnamed(false); }

  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  ~TBrowsers() override = default;
};

class THttpMethods : public THttpMethodsBase {
  DIMENSION_CLASS(THttpMethods, THttpMethodsBase)

  THttpMethods() { SetKeepUnnamed(false); }

  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  ~THttpMethods() override = default;
};

class TKeywords : public TKeywordsBase {
  DIMENSION_CLASS(TKeywords, TKeywordsBase)

  TKeywords() { SetKeepUnnamed(false); }

  // The base's Prepare, then which entries of the dictionary are empty.
  void Prepare() override;
  // A hit whose keyword text is empty is not counted (none is answered).
  TSummary* AddHit(THit& hit) override {
    const uint32_t index = hit.KeywordIndex();
    if (index < empty_.size() && empty_[index]) return nullptr;
    return inherited::AddHit(hit);
  }
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void Assign(const TAdvObject* source) override;

 protected:
  ~TKeywords() override = default;

 private:
  // One flag per dictionary entry: its text is empty.
  std::vector<uint8_t> empty_;
};

class TReferers : public TReferersBase {
  DIMENSION_CLASS(TReferers, TReferersBase)

  TReferers() { SetKeepUnnamed(false); }

  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  ~TReferers() override = default;
};

// ---- Views

class TExtensionView : public TFiniteSummaryView {
  ADV_CLASS(TExtensionView, TFiniteSummaryView)
  TExtensionView() = default;

 protected:
  ~TExtensionView() override = default;
};

class TBrowserView : public TFiniteSummaryView {
  ADV_CLASS(TBrowserView, TFiniteSummaryView)
  TBrowserView() = default;

 protected:
  ~TBrowserView() override = default;
};

class THttpMethodView : public TFiniteSummaryView {
  ADV_CLASS(THttpMethodView, TFiniteSummaryView)
  THttpMethodView() = default;

 protected:
  ~THttpMethodView() override = default;
};

class TKeywordView : public TFiniteSummaryView {
  ADV_CLASS(TKeywordView, TFiniteSummaryView)
  TKeywordView() = default;

 protected:
  ~TKeywordView() override = default;
};

class TRefererView : public TFiniteSummaryView {
  ADV_CLASS(TRefererView, TFiniteSummaryView)
  TRefererView() = default;

 protected:
  ~TRefererView() override = default;
};

// ---- Filters: one text, then a set of texts, of the hit's field

namespace indexed_keys {
// The texts these dimensions are keyed on. The extension and the keywords
// are written into a buffer of the thread's, valid until its next call.
std::string_view Extension(THit& hit);
std::string_view Keywords(THit& hit);
inline std::string_view Agent(THit& hit) { return hit.GetAgent(); }
inline std::string_view Method(THit& hit) { return hit.GetMethod(); }
inline std::string_view Referer(THit& hit) { return hit.GetReferer(); }
}  // namespace indexed_keys

using TExtensionTextFilter = TKeyedTextFilter<TNameFilter, indexed_keys::Extension>;
using TExtensionTextsFilter = TKeyedTextFilter<TNamesFilter, indexed_keys::Extension>;
using TAgentTextFilter = TKeyedTextFilter<TNameFilter, indexed_keys::Agent>;
using TAgentTextsFilter = TKeyedTextFilter<TNamesFilter, indexed_keys::Agent>;
using TMethodTextFilter = TKeyedTextFilter<TNameFilter, indexed_keys::Method>;
using TMethodTextsFilter = TKeyedTextFilter<TNamesFilter, indexed_keys::Method>;
using TKeywordTextFilter = TKeyedTextFilter<TNameFilter, indexed_keys::Keywords>;
using TKeywordTextsFilter = TKeyedTextFilter<TNamesFilter, indexed_keys::Keywords>;
using TRefererTextFilter = TKeyedTextFilter<TNameFilter, indexed_keys::Referer>;
using TRefererTextsFilter = TKeyedTextFilter<TNamesFilter, indexed_keys::Referer>;

class TExtensionFilter : public TExtensionTextFilter {
  ADV_CLASS(TExtensionFilter, TExtensionTextFilter)
  TExtensionFilter() = default;
};

class TExtensionsFilter : public TExtensionTextsFilter {
  ADV_CLASS(TExtensionsFilter, TExtensionTextsFilter)
  TExtensionsFilter() = default;
};

class TBrowserFilter : public TAgentTextFilter {
  ADV_CLASS(TBrowserFilter, TAgentTextFilter)
  TBrowserFilter() = default;
};

class TBrowsersFilter : public TAgentTextsFilter {
  ADV_CLASS(TBrowsersFilter, TAgentTextsFilter)
  TBrowsersFilter() = default;
};

class THttpMethodFilter : public TMethodTextFilter {
  ADV_CLASS(THttpMethodFilter, TMethodTextFilter)
  THttpMethodFilter() = default;
};

class THttpMethodsFilter : public TMethodTextsFilter {
  ADV_CLASS(THttpMethodsFilter, TMethodTextsFilter)
  THttpMethodsFilter() = default;
};

class TKeywordFilter : public TKeywordTextFilter {
  ADV_CLASS(TKeywordFilter, TKeywordTextFilter)
  TKeywordFilter() = default;
};

class TKeywordsFilter : public TKeywordTextsFilter {
  ADV_CLASS(TKeywordsFilter, TKeywordTextsFilter)
  TKeywordsFilter() = default;
};

class TRefererFilter : public TRefererTextFilter {
  ADV_CLASS(TRefererFilter, TRefererTextFilter)
  TRefererFilter() = default;
};

class TReferersFilter : public TRefererTextsFilter {
  ADV_CLASS(TReferersFilter, TRefererTextsFilter)
  TReferersFilter() = default;
};
