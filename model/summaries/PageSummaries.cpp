/*
 * Groups each user's successful HTTP hits into page views, works out which address each view is
 * about and builds the list of views on request. TPageSummary finds the user of a hit and passes
 * the hit to that user's TPageSessions, which turns its texts into an index pair and lets the page
 * view apply the page rule and store the pair. Pairs and chains mean something only with the
 * TPageUrls they were made in, so merging re-indexes them and copying a summary copies the table
 * whole. Lookups by storage index are shortcuts, dropped when the storage changes or their targets
 * are cleared.
 */
#include "model/summaries/PageSummaries.h"

#include <algorithm>
#include <array>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvPaths.h"
#include "model/ModelContext.h"
#include "model/hits/TalladorHits.h"
#include "model/selection/Profiles.h"

namespace {

constexpr std::array<std::string_view, 5> kPageExtensions = {".htm", ".html", ".asp", ".aspx",
                                                             ".php"};
constexpr std::array<std::string_view, 14> kResourceExtensions = {
    ".jpg", ".gif", ".png", ".css", ".js",  ".vbs", ".swf",
    ".class", ".jar", ".mid", ".wav", ".avi", ".xsl", ".ico"};

template <std::size_t N>
bool IsOneOf(std::string_view text, const std::array<std::string_view, N>& list) {
  for (std::string_view item : list) {
    if (AsciiEqualsIgnoreCase(item, text)) return true;
  }
  return false;
}

// Storage indexes past this are taken for damage and looked up by text.
constexpr uint32_t kMostCached = 1u << 24;

// A new text gets the size of `texts` as its index, so the two containers must grow together: with
// two texts held, a third gets 2 and a repeat of the first gets 0.
int32_t Intern(std::string_view text, std::vector<std::string>& texts,
               std::unordered_map<std::string, int32_t>& index) {
  auto [at, added] = index.try_emplace(std::string(text), static_cast<int32_t>(texts.size()));
  if (added) texts.emplace_back(text);
  return at->second;
}

// The cached translation of a storage index, or -1.
int32_t Cached(const std::vector<int32_t>& cache, uint32_t index) {
  return index < cache.size() ? cache[index] - 1 : -1;
}

void Remember(std::vector<int32_t>& cache, uint32_t index, int32_t ours) {
  if (index >= kMostCached) return;
  // The gap is filled with 0, which Cached reads as -1, unknown; our index 4 is stored as 5.
  if (index >= cache.size()) cache.resize(std::size_t{index} + 1, 0);
  cache[index] = ours + 1;
}

}  // namespace

// --- TPageUrls -------------------------------------------------------------------

int32_t TPageUrls::Destination(std::string_view text) {
  return Intern(text, destinations_, destination_index_);
}

int32_t TPageUrls::Resource(std::string_view text) {
  const int32_t index = Intern(text, resources_, resource_index_);
  // The index equals the number of flag bytes only when Intern has just added the text, so the
  // flags are worked out once per text and stay parallel to resources_.
  if (static_cast<std::size_t>(index) == resource_flags_.size()) {
    uint8_t flags = 0;
    if (IsOneOf(ResourceExtension(kProtocolHTTP, text), kResourceExtensions)) {
      flags |= kResourceExtension;
    }
    if (!text.empty() && text.back() == '/') flags |= kEndsWithSlash;
    // With a delimiter in the resource, the URL's file name lies within it.
    if (text.find_first_of("/\\") != std::string_view::npos) {
      flags |= kFileNameInResource;
      if (IsOneOf(std::string_view(PathExtension(text)), kPageExtensions)) flags |= kPageExtension;
    }
    resource_flags_.push_back(flags);
  }
  return index;
}

void TPageUrls::BindStorage(TStorage* storage) {
  storage_ = storage;
  storage_destinations_.clear();
  storage_resources_.clear();
}

TPageUrls::TUrl TPageUrls::OfHit(THit& hit) {
  auto* bound = AdvCast<TTalladorHit>(&hit);
  if (!bound || !bound->Storage()) {
    return {Destination(hit.GetDestination()), Resource(hit.GetResource())};
  }
  if (bound->Storage() != storage_) BindStorage(bound->Storage());
  TUrl url;
  url.destination = Cached(storage_destinations_, hit.DestinationIndex());
  if (url.destination < 0) {
    url.destination = Destination(hit.GetDestination());
    Remember(storage_destinations_, hit.DestinationIndex(), url.destination);
  }
  url.resource = Cached(storage_resources_, hit.ResourceIndex());
  if (url.resource < 0) {
    url.resource = Resource(hit.GetResource());
    Remember(storage_resources_, hit.ResourceIndex(), url.resource);
  }
  return url;
}

void TPageUrls::AppendURL(TUrl url, std::string& text) const {
  text.append(ProtocolPrefixes[kProtocolHTTP]);
  text.append(destinations_[url.destination]);
  text.append(resources_[url.resource]);
}

bool TPageUrls::EndsWithSlash(TUrl url) const {
  if (!resources_[url.resource].empty()) return resource_flags_[url.resource] & kEndsWithSlash;
  const std::string& host = destinations_[url.destination];
  return !host.empty() ? host.back() == '/' : ProtocolPrefixes[kProtocolHTTP].back() == '/';
}

bool TPageUrls::IsPage(TUrl url) const {
  const uint8_t flags = resource_flags_[url.resource];
  // With a delimiter in the resource the stored flag settles it. Without one the file name may run
  // back into the host, as with host "a" and resource "b.htm", so the whole URL has to be built.
  if (flags & kFileNameInResource) return flags & kPageExtension;
  std::string text;
  AppendURL(url, text);
  return IsOneOf(std::string_view(PathExtension(text)), kPageExtensions);
}

void TPageUrls::Translate(const TPageUrls& other, std::vector<int32_t>& destinations,
                          std::vector<int32_t>& resources) {
  destinations.clear();
  resources.clear();
  for (const std::string& text : other.destinations_) destinations.push_back(Destination(text));
  for (const std::string& text : other.resources_) resources.push_back(Resource(text));
}

int32_t TPageUrls::NewChunk() {
  if (chunks_ == static_cast<int32_t>(blocks_.size()) * kChunksPerBlock) {
    blocks_.push_back(std::make_unique<TChunk[]>(kChunksPerBlock));
  }
  TChunk& chunk = ChunkAt(chunks_);
  // A fresh block is zeroed, and a next of 0 would name the first chunk, so -1 must be set as the
  // end mark. Chunk 4097 is slot 1 of block 1; blocks never move, so references to chunks stay
  // valid when blocks_ grows.
  chunk.count = 0;
  chunk.next = -1;
  return chunks_++;
}

void TPageUrls::Append(TChain& chain, TUrl url) {
  // The eighth address finds the tail full at 7 and opens a second chunk linked from it; an empty
  // chain has tail -1 and gets its head here too.
  if (chain.tail < 0 || ChunkAt(chain.tail).count == 7) {
    const int32_t chunk = NewChunk();
    (chain.tail < 0 ? chain.head : ChunkAt(chain.tail).next) = chunk;
    chain.tail = chunk;
  }
  TChunk& tail = ChunkAt(chain.tail);
  tail.urls[tail.count++] = url;
  ++chain.count;
}

void TPageUrls::Clear() {
  blocks_.clear();
  chunks_ = 0;
  destinations_.clear();
  resources_.clear();
  resource_flags_.clear();
  destination_index_.clear();
  resource_index_.clear();
  BindStorage(nullptr);
}

TPageUrls& TPageUrls::operator=(const TPageUrls& other) {
  if (this == &other) return *this;
  destinations_ = other.destinations_;
  resources_ = other.resources_;
  resource_flags_ = other.resource_flags_;
  destination_index_ = other.destination_index_;
  resource_index_ = other.resource_index_;
  // Blocks are copied whole and in order, so every chunk keeps its number and chains made in
  // `other` can be read in this table.
  blocks_.clear();
  for (const auto& block : other.blocks_) {
    blocks_.push_back(std::make_unique<TChunk[]>(kChunksPerBlock));
    std::copy(block.get(), block.get() + kChunksPerBlock, blocks_.back().get());
  }
  chunks_ = other.chunks_;
  BindStorage(nullptr);  // the caches belong to the copy's own reads
  return *this;
}

// --- TPageSession ----------------------------------------------------------------

void TPageSession::SetPage(TPageUrls::TUrl url) {
  page_ = url;
  page_is_page_ = table_->IsPage(url);
  page_ends_slash_ = table_->EndsWithSlash(url);
}

// The first hit that is not a resource becomes the page. A page ending in a slash is final; any
// other gives way to an address ending in a slash or, if it has no page extension, to a later hit
// that is not a resource. Of /logo.gif, /view, /index.html, /next.html and /docs/, the first is
// passed over, /view is taken, /index.html replaces it, /next.html does not, and /docs/ ends as
// the page. An excluded hit is still counted and keeps its address in Urls.
void TPageSession::AddPageHit(THit& hit, TPageUrls::TUrl url, bool exclude_page) {
  CountHit(hit);
  if (!exclude_page) {
    const bool resource = table_->IsResource(url);
    if (!HasPage()) {
      if (!resource) SetPage(url);
    } else if (!page_ends_slash_) {
      if (table_->EndsWithSlash(url) || (!page_is_page_ && !resource)) SetPage(url);
    }
  }
  table_->Append(urls_, url);
}

void TPageSession::Merge(const TSummary& other) {
  inherited::Merge(other);
  const auto* session = AdvCast<const TPageSession>(&other);
  if (!session || !session->table_) return;
  if (!table_) table_ = session->table_;
  // Another table's pairs are taken through their texts.
  auto ours = [&](TPageUrls::TUrl url) {
    if (session->table_ == table_) return url;
    return TPageUrls::TUrl{table_->Destination(session->table_->DestinationText(url.destination)),
                           table_->Resource(session->table_->ResourceText(url.resource))};
  };
  if (!HasPage() && session->HasPage()) {
    page_ = ours(session->page_);
    page_is_page_ = session->page_is_page_;
    page_ends_slash_ = session->page_ends_slash_;
  }
  // Collected first: with one table, appending may reuse what is read.
  std::vector<TPageUrls::TUrl> theirs;
  theirs.reserve(session->urls_.count);
  session->table_->ForEach(session->urls_, [&](TPageUrls::TUrl url) { theirs.push_back(ours(url)); });
  for (TPageUrls::TUrl url : theirs) table_->Append(urls_, url);
}

void TPageSession::Reset() {
  inherited::Reset();
  page_ = {-1, -1};
  page_is_page_ = page_ends_slash_ = false;
  urls_ = {};
}

void TPageSession::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* session = AdvCast<const TPageSession>(source)) {
    table_ = session->table_;
    page_ = session->page_;
    page_is_page_ = session->page_is_page_;
    page_ends_slash_ = session->page_ends_slash_;
    // Only head, tail and count are copied, so both sessions name the same chunks of one table.
    // Neither may be appended to until Translate, or Bind to a copied table, separates them;
    // otherwise an address added to one could show up in the other.
    urls_ = session->urls_;
  }
}

void TPageSession::Translate(TPageUrls& table, const std::vector<int32_t>& destinations,
                             const std::vector<int32_t>& resources) {
  auto translate = [&](TPageUrls::TUrl url) {
    return TPageUrls::TUrl{destinations[url.destination], resources[url.resource]};
  };
  // A view without a page keeps -1, which must not be used to index the vectors.
  if (HasPage()) page_ = translate(page_);
  std::vector<TPageUrls::TUrl> urls;
  urls.reserve(urls_.count);
  // The old chain is read to its end before table_ changes, because its chunk numbers belong to
  // the old table.
  table_->ForEach(urls_, [&](TPageUrls::TUrl url) { urls.push_back(translate(url)); });
  table_ = &table;
  urls_ = {};
  for (TPageUrls::TUrl url : urls) table_->Append(urls_, url);
}

// The result points into lazy_name_, so it lasts only until Rename drops the string.
std::string_view TPageSession::GetName() const {
  if (!lazy_name_) lazy_name_ = std::make_unique<std::string>(DateTimeFormatShort(GetStartTime()));
  return *lazy_name_;
}

// --- TPageSessions and TUserItem -------------------------------------------------

TPageSessions::TPageSessions() {
  SetTimeout(int64_t{ModelContext().PageThreshold()} * 1000);
}

void TPageSessions::Bind(TPageUrls* urls, const std::vector<std::string>* excluded_profiles) {
  urls_ = urls;
  excluded_ = excluded_profiles;
  // Page views already present keep their pairs and chains, so `urls` must be the table they were
  // made in or a copy of it.
  for (int32_t i = 0; i < List().Count(); ++i) {
    static_cast<TPageSession*>(List().GetSession(i))->SetTable(urls);
  }
}

void TPageSessions::SetUpSession(TSession& session) {
  static_cast<TPageSession&>(session).SetTable(urls_);
}

void TPageSessions::CountHit(TSession& session, THit& hit) {
  auto& page_view = static_cast<TPageSession&>(session);
  // A pair from urls_ would be meaningless in another table, so such a session gets the plain
  // AddHit, without address or page rule.
  if (!urls_ || page_view.Table() != urls_) {
    session.AddHit(hit);
    return;
  }
  bool exclude = false;
  if (excluded_ && !excluded_->empty()) {
    for (const std::string& name : *excluded_) {
      if (AsciiEqualsIgnoreCase(name, hit.Category())) {
        exclude = true;
        break;
      }
    }
  }
  page_view.AddPageHit(hit, urls_->OfHit(hit), exclude);
}

TUserItem::TUserItem() : page_views_(MakeRef<TPageSessions>()) {}

TUserItem::TUserItem(std::string_view name, int64_t gap)
    : page_views_(MakeRef<TPageSessions>(gap)) {
  SetName(name);
}

void TUserItem::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* user = AdvCast<const TUserItem>(source)) page_views_->Assign(user->page_views_.get());
}

// --- TPageSummary ----------------------------------------------------------------

TPageSummary::TPageSummary()
    : users_(MakeRef<TUserHash>()), gap_(int64_t{ModelContext().PageThreshold()} * 1000) {
  SetExcludedProfiles(ModelContext().ApplicationProfiles());
}

void TPageSummary::SetExcludedProfiles(const TProfiles* profiles) {
  // The users' lists hold a pointer to this vector, so a new set of names also applies to users
  // already present. Null leaves no exclusions.
  excluded_profiles_.clear();
  if (!profiles) return;
  for (int32_t i = 0; i < profiles->GetCount(); ++i) {
    const TProfile* profile = profiles->GetProfile(i);
    if (profile && profile->ExcludePages()) excluded_profiles_.push_back(profile->Name());
  }
}

TUserItem& TPageSummary::ForceUser(THit& hit) {
  auto* bound = AdvCast<TTalladorHit>(&hit);
  TStorage* storage = bound ? bound->Storage() : nullptr;
  const uint32_t index = hit.SourceIndex();
  if (storage) {
    if (storage != last_storage_) {
      last_storage_ = storage;
      users_by_index_.clear();
    }
    // A match here saves looking the user up by name. The pointers are borrowed from users_, so
    // whatever clears users_ must clear this vector too.
    if (index < users_by_index_.size() && users_by_index_[index]) return *users_by_index_[index];
  }
  auto* user = static_cast<TUserItem*>(users_->Find(hit.GetSource()));
  if (!user) user = &AddUser(hit.GetSource());
  if (storage && index < kMostCached) {
    if (index >= users_by_index_.size()) users_by_index_.resize(std::size_t{index} + 1, nullptr);
    users_by_index_[index] = user;
  }
  return *user;
}

TUserItem& TPageSummary::AddUser(std::string_view name) {
  auto* user = new TUserItem(name, gap_);
  users_->Add(user);
  // The list keeps the addresses of two members of this summary, so it needs a new Bind before it
  // can serve another summary.
  user->PageViews().Bind(&urls_, &excluded_profiles_);
  return *user;
}

TSummary* TPageSummary::AddHit(THit& hit) {
  // Secure web hits and failed requests are left out before anything is counted, which is why
  // AppendURL can put the plain web prefix before each address.
  if (hit.Protocol() != kProtocolHTTP || !hit.IsSucceeded()) return nullptr;
  SetHits(Hits() + 1);
  return ForceUser(hit).PageViews().AddHit(hit);
}

TRef<TPageViews> TPageSummary::BuildPageViews() const {
  auto views = MakeRef<TPageViews>();
  users_->ForEach([&](TAdvHashable* item) {
    const auto* user = static_cast<const TUserItem*>(item);
    const TSessionList& list = user->PageViews().List();
    for (int32_t i = 0; i < list.Count(); ++i) {
      const auto* session = static_cast<const TPageSession*>(list.GetSession(i));
      if (!session->HasPage()) continue;
      auto view = MakeRef<TPageView>();
      view->Start = session->GetStartTime();
      view->User = user->Name();
      urls_.AppendURL(session->Page(), view->Address);
      view->Hits = static_cast<int32_t>(session->Hits());
      urls_.ForEach(session->Urls(), [&](TPageUrls::TUrl url) {
        urls_.AppendURL(url, view->Urls);
        view->Urls.append("; ");
      });
      views->Add(view.release());
    }
  });
  return views;
}

void TPageSummary::Prepare() {
  inherited::Prepare();
  // A later storage may be placed at the address of one that is gone, and the pointer comparison
  // would then accept stale indexes.
  urls_.ForgetStorage();
  last_storage_ = nullptr;
  users_by_index_.clear();
}

void TPageSummary::Reset() {
  inherited::Reset();
  users_->Clear();
  urls_.Clear();
  last_storage_ = nullptr;
  users_by_index_.clear();
}

void TPageSummary::Merge(const TSummary& other) {
  inherited::Merge(other);
  const auto* summary = AdvCast<const TPageSummary>(&other);
  if (!summary || summary == this) return;
  std::vector<int32_t> destinations;
  std::vector<int32_t> resources;
  // Translated once for all users, so each text is looked up once however many page views name it.
  urls_.Translate(summary->urls_, destinations, resources);
  summary->users_->ForEach([&](TAdvHashable* item) {
    const auto* theirs = static_cast<const TUserItem*>(item);
    auto* ours = static_cast<TUserItem*>(users_->Find(theirs->Name()));
    if (!ours) ours = &AddUser(theirs->Name());
    // Their page views in our URL table's indexes, then merged as sessions.
    auto translated = MakeRef<TSessionList>(ours->PageViews().List().Gap());
    const TSessionList& list = theirs->PageViews().List();
    for (int32_t i = 0; i < list.Count(); ++i) {
      // The clone shares chunks with the source until Translate writes new chains in urls_, so the
      // page views of `other` are left unchanged.
      auto* copy = static_cast<TPageSession*>(list.GetSession(i)->Clone());
      copy->Translate(urls_, destinations, resources);
      translated->Add(copy);
    }
    ours->PageViews().List().MergeList(*translated);
  });
}

void TPageSummary::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* summary = AdvCast<const TPageSummary>(source);
  if (!summary) return;
  gap_ = summary->gap_;
  excluded_profiles_ = summary->excluded_profiles_;
  // The table is copied before the users: their cloned chains name chunks by number, and those
  // numbers hold in this copy after Bind.
  urls_ = summary->urls_;
  users_->Clear();
  last_storage_ = nullptr;
  users_by_index_.clear();
  summary->users_->ForEach([&](TAdvHashable* item) {
    auto* copy = static_cast<TUserItem*>(item->Clone());
    copy->PageViews().Bind(&urls_, &excluded_profiles_);
    users_->Add(copy);
  });
}
