#pragma once

// The page views of a level: each user's successful web hits grouped into
// page views, runs of that user's hits no further apart than the
// "PageThreshold" setting. A page view finds the address of the page the
// user asked for among its hits (the page rule, PageSummaries.cpp) and keeps
// the address of every hit.
//
// Memory grows with users and page views, never with the texts of hits: a
// page view holds its addresses as (destination, resource) index pairs into
// the summary's own URL table (TPageUrls), which holds each distinct text
// once, and the "Urls" text is made only by BuildPageViews. Indexes of the
// summary's own table, not of a storage's dictionaries, so page views of
// several storages merge and outlive the storages.
//
// Fed by one worker; copies of several workers are merged on one thread
// after all have completed (Merge merges each user's page views as sessions
// merge).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/collections/Hashes.h"
#include "model/summaries/Sessions.h"

class TProfiles;
class TStorage;

// The distinct destinations and resources the page views of one summary
// name, each with what the page rule asks of it; and the chains in which
// the page views keep the addresses of their hits: 64-byte chunks of seven
// pairs taken from blocks of the table, so a page view costs no allocation
// of its own and a hit 8 bytes.
class TPageUrls {
 public:
  // A (destination, resource) pair of indexes into the two tables.
  struct TUrl {
    int32_t destination;
    int32_t resource;
    bool operator==(const TUrl&) const = default;
  };
  // The addresses of one page view, in the order added.
  struct TChain {
    int32_t head = -1;
    int32_t tail = -1;
    int32_t count = 0;
  };

  TPageUrls() = default;
  TPageUrls(const TPageUrls&) = delete;
  // The tables; the storage caches stay the copy's own.
  TPageUrls& operator=(const TPageUrls& other);

  // The index of a destination or resource text, added when new.
  int32_t Destination(std::string_view text);
  int32_t Resource(std::string_view text);
  // The hit's pair. A hit read from a storage is translated through a cache
  // of that storage's dictionary indexes, so its texts are fetched once per
  // distinct text; any other hit is looked up by its texts.
  TUrl OfHit(THit& hit);

  const std::string& DestinationText(int32_t index) const { return destinations_[index]; }
  const std::string& ResourceText(int32_t index) const { return resources_[index]; }
  // The web URL of a pair: "http://", the destination, the resource.
  void AppendURL(TUrl url, std::string& text) const;
  // The hit's extension (THit::GetExtension of the resource) is one of the
  // resource extensions.
  bool IsResource(TUrl url) const { return resource_flags_[url.resource] & kResourceExtension; }
  bool EndsWithSlash(TUrl url) const;
  // The URL's PathExtension is one of the page extensions.
  bool IsPage(TUrl url) const;

  // Every text of `other` added; answers the translation of its indexes.
  void Translate(const TPageUrls& other, std::vector<int32_t>& destinations,
                 std::vector<int32_t>& resources);
  // Empties the tables, the chains and the caches.
  void Clear();
  // Forgets the storage caches (a storage may be gone by the next run).
  void ForgetStorage() { BindStorage(nullptr); }

  void Append(TChain& chain, TUrl url);
  // Calls visit(url) for every address of the chain, in order.
  template <class Visit>
  void ForEach(const TChain& chain, Visit&& visit) const {
    for (int32_t at = chain.head; at >= 0; at = ChunkAt(at).next) {
      const TChunk& chunk = ChunkAt(at);
      for (int32_t i = 0; i < chunk.count; ++i) visit(chunk.urls[i]);
    }
  }

 private:
  struct TChunk {
    TUrl urls[7];
    int32_t count;
    int32_t next;
  };
  static constexpr int32_t kChunksPerBlock = 4096;

  TChunk& ChunkAt(int32_t index) const {
    return blocks_[index / kChunksPerBlock][index % kChunksPerBlock];
  }
  int32_t NewChunk();

  static constexpr uint8_t kResourceExtension = 1;
  static constexpr uint8_t kEndsWithSlash = 2;
  static constexpr uint8_t kFileNameInResource = 4;
  static constexpr uint8_t kPageExtension = 8;

  // The cache of a storage: its dictionary index + 1 to ours, 0 unknown.
  void BindStorage(TStorage* storage);

  std::vector<std::string> destinations_;
  std::vector<std::string> resources_;
  std::vector<uint8_t> resource_flags_;
  std::unordered_map<std::string, int32_t> destination_index_;
  std::unordered_map<std::string, int32_t> resource_index_;
  TStorage* storage_ = nullptr;
  std::vector<int32_t> storage_destinations_;
  std::vector<int32_t> storage_resources_;
  std::vector<std::unique_ptr<TChunk[]>> blocks_;
  int32_t chunks_ = 0;  // chunks handed out
};

// One page view: a session of one user's hits with its page and addresses.
// Its addresses live in the chains of its summary's URL table; a copy made
// by Assign shares them until it is bound to a copy of the table.
//
// A page view is named after its start only when its name is asked for
// (GetName): nothing shows page views by name, and formatting a date for
// each would cost more than counting its hits.
class TPageSession : public TSession {
  ADV_CLASS(TPageSession, TSession)

  TPageSession() = default;

  // The URL table; borrowed, set by the collection before the first hit.
  TPageUrls* Table() const { return table_; }
  void SetTable(TPageUrls* table) { table_ = table; }

  // The pair of the page; destination -1 until one is found.
  TPageUrls::TUrl Page() const { return page_; }
  bool HasPage() const { return page_.destination >= 0; }
  // The addresses of the hits, in the table's chains.
  const TPageUrls::TChain& Urls() const { return urls_; }

  // The total's counting, then (unless `exclude_page`) the page rule, then
  // the hit's address added to Urls.
  void AddPageHit(THit& hit, TPageUrls::TUrl url, bool exclude_page);
  // The session merge; the other's addresses appended (through the texts
  // when it has another table); its page taken when this one has none.
  void Merge(const TSummary& other) override;
  void Reset() override;
  // The session's fields, the table, Page and Urls.
  void Assign(const TAdvObject* source) override;
  // Moves the page view to `table`: Page and Urls re-indexed through the
  // translations TPageUrls::Translate gave, the addresses copied into new
  // chains of `table`.
  void Translate(TPageUrls& table, const std::vector<int32_t>& destinations,
                 const std::vector<int32_t>& resources);

  void Rename() override { lazy_name_.reset(); }
  std::string_view GetName() const override;

 private:
  void SetPage(TPageUrls::TUrl url);

  TPageUrls* table_ = nullptr;
  TPageUrls::TUrl page_{-1, -1};
  bool page_is_page_ = false;     // the page's URL has a page extension
  bool page_ends_slash_ = false;  // the page's URL ends with "/"
  // Made by GetName, dropped by Rename; apart, to keep page views small.
  mutable std::unique_ptr<std::string> lazy_name_;
  TPageUrls::TChain urls_;
};

// The page views of one user: sessions of TPageSession with the
// "PageThreshold" gap (no + 1).
class TPageSessions : public TSessions {
  SUMMARIES_CLASS(TPageSessions, TSessions)

  // The gap from "PageThreshold".
  TPageSessions();
  // The gap as given; reads no setting (the page summary makes its users'
  // lists while hits are fed).
  explicit TPageSessions(int64_t gap) : TSessions(gap) {}

  static const TAdvClassInfo& ItemClass() { return TPageSession::ClassInfo(); }
  const TAdvClassInfo& SessionClass() const override { return TPageSession::ClassInfo(); }

  // The URL table and the excluded profiles of the owning summary;
  // borrowed, set before the first hit. Every page view is bound to the
  // table.
  void Bind(TPageUrls* urls, const std::vector<std::string>* excluded_profiles);

 protected:
  ~TPageSessions() override = default;
  void CountHit(TSession& session, THit& hit) override;
  void SetUpSession(TSession& session) override;

 private:
  TPageUrls* urls_ = nullptr;
  const std::vector<std::string>* excluded_ = nullptr;
};

// A user of the page summary and its page views.
class TUserItem : public THashable {
  ADV_CLASS(TUserItem, THashable)

  TUserItem();
  // Named `name`, its page views with the gap given.
  TUserItem(std::string_view name, int64_t gap);

  TPageSessions& PageViews() const { return *page_views_; }

  void Assign(const TAdvObject* source) override;

 private:
  TRef<TPageSessions> page_views_;
};

class TUserHash : public THash {
  ADV_CLASS(TUserHash, THash)

  TUserHash() = default;

  const TAdvClassInfo& ItemClass() const override { return TUserItem::ClassInfo(); }
};

// One row of the page views list.
class TPageView : public TAdvPersistent {
  ADV_CLASS(TPageView, TAdvPersistent)

  TPageView() = default;

  double Start = 0;  // date-time of the first hit
  std::string User;
  std::string Address;
  int32_t Hits = 0;
  std::string Urls;  // every address followed by "; "
};

class TPageViews : public TAdvList {
  ADV_CLASS(TPageViews, TAdvList)

  TPageViews() = default;

  const TAdvClassInfo& ItemClass() const override { return TPageView::ClassInfo(); }
  TPageView* GetPageView(int32_t index) const {
    return static_cast<TPageView*>(GetObject(index));
  }
};

class TPageSummary : public TSummary {
  ADV_CLASS(TPageSummary, TSummary)

  // Reads "PageThreshold" and the profiles that exclude pages from the
  // model context (on the thread that builds the analysis).
  TPageSummary();

  TUserHash& Users() const { return *users_; }
  const TPageUrls& Urls() const { return urls_; }
  // Milliseconds within which a user's hits join one page view.
  int64_t Gap() const { return gap_; }
  void SetGap(int64_t gap) { gap_ = gap; }
  // Names of profiles whose hits never give a page address (ExcludePages).
  void SetExcludedProfiles(const TProfiles* profiles);

  // A successful web hit joins its user's page views; answers the page
  // view, or none for any other hit.
  TSummary* AddHit(THit& hit) override;
  // The page views of every user, in the hash's order, each user's in start
  // order; page views without a page address are left out. The caller owns
  // the list.
  TRef<TPageViews> BuildPageViews() const;

  // Forgets what it knew of the storages read before; the page views stay.
  void Prepare() override;
  // Hits, users and page views cleared.
  void Reset() override;
  // Hits added; each user's page views merged as sessions merge.
  void Merge(const TSummary& other) override;
  // The summary's fields, the gap, the exclusions, the URL table and a copy
  // of every user's page views.
  void Assign(const TAdvObject* source) override;

 protected:
  ~TPageSummary() override = default;

 private:
  TUserItem& ForceUser(THit& hit);
  // A new user of that name, bound to the URL table.
  TUserItem& AddUser(std::string_view name);

  TRef<TUserHash> users_;
  TPageUrls urls_;
  int64_t gap_;
  std::vector<std::string> excluded_profiles_;
  // The user of the last hit, by the storage's source index.
  TStorage* last_storage_ = nullptr;
  std::vector<TUserItem*> users_by_index_;
};
