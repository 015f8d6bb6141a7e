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
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
};

class TBrowsers : public TBrowsersBase {
  DIMENSION_CLASS(TBrowsers, TBrowsersBase)

  TBrowsers() { SetKeepUnnamed(false); }

  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  ~TBrowsers() override = default;
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
};

class THttpMethods : public THttpMethodsBase {
  DIMENSION_CLASS(THttpMethods, THttpMethodsBase)

  THttpMethods() { SetKeepUnnamed(false); }

  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  ~THttpMethods() override = default;
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
};

class TKeywords : public TKeywordsBase {
  DIMENSION_CLASS(TKeywords, TKeywordsBase)

  TKeywords() { SetKeepUnnamed(false); }

  // The base's Prepare, then which entries of the dictionary are empty.
  void Prepare() override;
  // A hit whose keyword text is empty is not counted (none is answered).
  TSummary* AddHit(THit& hit) override {
    const uint32_t index = hit.KeywordIndex();
    if (IsEmptyEntry(index)) return nullptr;
    return inherited::AddHit(hit);
  }
  // Counted in blocks as AddHit counts: hits of an empty text are skipped.
  void AddBatch(const THitBatch& batch) override {
    CountBatch<TFiniteSummary>(batch, [this](uint32_t index) { return IsEmptyEntry(index); });
  }
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void Assign(const TAdvObject* source) override;

 protected:
  ~TKeywords() override = default;
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }

 private:
  bool IsEmptyEntry(uint32_t index) const { return index < empty_.size() && empty_[index]; }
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
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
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

// ---- Filters

namespace indexed_keys {
// The texts these dimensions are keyed on. The extension and the keywords
// are written into a buffer of the thread's, valid until its next call.
std::string_view Extension(THit& hit);
std::string_view Keywords(THit& hit);
inline std::string_view Agent(THit& hit) { return hit.GetAgent(); }
inline std::string_view Method(THit& hit) { return hit.GetMethod(); }
inline std::string_view Referer(THit& hit) { return hit.GetReferer(); }
}  // namespace indexed_keys

// Hits of one extension, browser, method, keyword text or referrer, and of
// any of a set.
TEXT_FILTER_PAIR(TExtensionFilter, TExtensionsFilter, indexed_keys::Extension)
TEXT_FILTER_PAIR(TBrowserFilter, TBrowsersFilter, indexed_keys::Agent)
TEXT_FILTER_PAIR(THttpMethodFilter, THttpMethodsFilter, indexed_keys::Method)
TEXT_FILTER_PAIR(TKeywordFilter, TKeywordsFilter, indexed_keys::Keywords)
TEXT_FILTER_PAIR(TRefererFilter, TReferersFilter, indexed_keys::Referer)
