/*
 * Gathers what is known of one viewed page, turns it into a lookup key, a stored record or a hit
 * record, and orders lists of such pages. Descriptive fields come in through SetFromHit or
 * CopyFrom, while AddHit and AddPage grow the sums; none of these four moves the start or last
 * time, which the caller sets. Two orders exist side by side. CompareTo ranks by the last time and
 * then by a creation number drawn from a counter shared by all pages, whereas the static comparers
 * of the list fall back on the start time.
 */
#include "model/hits/Pages.h"

#include <atomic>
#include <limits>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvStrings.h"

namespace {

// Starts at 1, so a drawn number differs from the 0 that the field holds before Renumber. Relaxed
// ordering is enough, because only the uniqueness of the number matters and no other data is
// published through it.
std::atomic<uint64_t> next_creation{1};

// Compares instead of subtracting, so unsigned and 64-bit values cannot wrap: for 1 and 3 the
// answer is -1, where an unsigned difference would be a huge positive number.
template <class T>
int OrderOf(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Looks at the start time, not the last one. Pages that began at the same moment compare equal
// here, unlike in CompareTo.
int ByDate(const TPage* a, const TPage* b) { return OrderOf(a->GetDateTime(), b->GetDateTime()); }

// A comparison, then the date when equal.
int ThenByDate(int compared, const TPage* a, const TPage* b) {
  return compared != 0 ? compared : ByDate(a, b);
}

// Case does not count, so "Index" and "INDEX" answer 0 and the caller's date rule decides between
// them.
int Texts(std::string_view a, std::string_view b) {
  const int c = StringCompareInsensitive(a, b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Returns the new length, so that calls can be chained. Text beyond the capacity is dropped, which
// leaves the last byte of the buffer free for the terminator; keys that differ only behind that
// point come out the same.
std::size_t AppendLower(std::string_view text, char* buffer, std::size_t at) {
  for (char c : text) {
    if (at >= THit::kKeyCapacity) break;
    buffer[at++] = AsciiLower(c);
  }
  return at;
}

// ASCII letters only, whatever the locale; digits, hyphens and bytes above 127 end the run that
// GetDomain walks.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A name of the search parameter table, its first entry left out.
bool IsPageSearchParameter(std::string_view name) {
  for (std::size_t i = 1; i < SearchParameterNames.size(); ++i) {
    if (AsciiEqualsIgnoreCase(SearchParameterNames[i], name)) return true;
  }
  return false;
}

// The search words of a query value; the pages' own copy of the hits'
// decoding, kept apart so that the two can differ.
void DecodePageKeyword(std::string_view value, std::string& text) { DecodeKeyword(value, text); }

// Holds a sum at the limit instead of cutting its upper bits: 5,000,000,000 becomes 4,294,967,295,
// where a plain cast would leave 705,032,704.
uint32_t Clamped(uint64_t value) {
  return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(value);
}

// The text travels through a std::string that the filer can read or replace, and whatever it holds
// afterwards goes back into the field. One path thus serves both directions.
void DefineText(TAdvFiler& filer, const char* name, THitText& text) {
  std::string value(text.View());
  filer.Field(name).DefineString(value);
  text.Assign(value);
}

// Lends the filer a signed value of the field's width and casts the result back, so no bits are
// lost: port 50000 is handed over as -15536 and returns as 50000. Stored must therefore be as wide
// as T.
template <class T, class Stored, class DefineFn>
void DefineAs(TAdvFiler& filer, const char* name, T& field, DefineFn define) {
  Stored value = static_cast<Stored>(field);
  (filer.Field(name).*define)(value);
  field = static_cast<T>(value);
}

}  // namespace

// --- TPage -----------------------------------------------------------------------

TPage::TPage() { Renumber(); }

// The atomic add gives each caller a number of its own, even when pages are made on several
// threads at once.
void TPage::Renumber() { creation_ = next_creation.fetch_add(1, std::memory_order_relaxed); }

// The links newer_ and older_ are not reset here; a page's place in the open-page order is the
// business of the class that keeps that order.
void TPage::Clear() {
  start_ = last_ = 0;
  for (THitText* text : {&source_, &destination_, &resource_, &query_, &agent_, &category_}) {
    text->Clear();
  }
  bytes_in_ = bytes_out_ = duration_ = 0;
  hits_ = 0;
  // Zero counts as a real offset in HasContent, so "no content" needs a negative value.
  content_offset_ = -1;
  source_address_ = destination_address_ = 0;
  source_port_ = destination_port_ = 0;
  protocol_ = kProtocolUnknown;
  status_ = 0;
}

// With a URL protocol, "Host.Example" and "/A.htm" give "host.example/a.htm" and the length 18.
// The query takes no part, so pages that differ only there share a key.
std::size_t TPage::GetKey(char* buffer) const {
  std::size_t at = 0;
  if (IsURLProtocol(protocol_)) at = AppendLower(destination_, buffer, at);
  at = AppendLower(resource_, buffer, at);
  buffer[at] = '\0';
  return at;
}

int TPage::CompareTo(const TPage& other) const {
  if (last_ != other.last_) return last_ < other.last_ ? -1 : 1;
  return OrderOf(creation_, other.creation_);
}

// The division drops the time of day: a start one and a half days after zero gives day 1.
int32_t TPage::GetDayNumber() const { return static_cast<int32_t>(start_ / kMillisecondsPerDay); }

// This and the following date parts derive from the start, so a page still open past midnight
// belongs to the day on which it began.
int TPage::GetYear() const { return DateYear(GetDateTime()); }
int TPage::GetMonth() const { return DateMonth(GetDateTime()); }
int TPage::GetWeek() const { return DateWeekOfYear(GetDateTime()); }
int TPage::GetDayOfWeek() const { return DateDayOfWeek(GetDateTime()); }
int TPage::GetHour() const { return DateHour(GetDateTime()); }

std::string_view TPage::GetExtension() const { return ResourceExtension(protocol_, resource_); }

std::string TPage::GetDomain() const {
  std::string_view host = destination_;
  std::size_t i = host.size();
  while (i > 1 && IsLetter(host[i - 1])) --i;
  if (i > 0 && i < host.size() && host[i - 1] == '.') return std::string(host.substr(i));
  return {};
}

// A name runs from the scan position to the next "=" ("&" does not end it);
// a search parameter's value runs to the next "&". So "a&q=x" looks up the
// name "a&q" and finds nothing.
void TPage::GetKeywords(std::string& text) const {
  // The loop below runs only while the text is empty, so an old content has to go first; it also
  // makes "nothing found" an empty answer.
  text.clear();
  std::string_view query = query_;
  if (query.size() >= THitText::kCapacity) query.remove_suffix(1);
  std::size_t pos = 0;
  // Ends at the first value that decodes to some text, or when no "=" is left.
  while (pos < query.size() && text.empty()) {
    const std::size_t equals = query.find('=', pos);
    if (equals == std::string_view::npos) break;
    const bool is_search = IsPageSearchParameter(query.substr(pos, equals - pos));
    pos = equals + 1;
    if (!is_search) continue;
    std::size_t value_end = query.find('&', pos);
    // The last parameter has no "&" behind it and runs to the end of the query.
    if (value_end == std::string_view::npos) value_end = query.size();
    DecodePageKeyword(query.substr(pos, value_end - pos), text);
    pos = value_end;
  }
}

void TPage::GetURL(std::string& text) const {
  ComposeURL(protocol_, destination_, resource_, destination_address_, text);
}

// The protocol number can come unchecked from a setter or a stored page, so it is tested before it
// indexes the table; one out of range gives an empty prefix.
std::string_view TPage::GetPrefix() const {
  return protocol_ < kProtocolCount ? ProtocolPrefixes[protocol_] : std::string_view{};
}

std::string_view TPage::GetSubject() const { return ResourceSubject(resource_); }

// Sums and times stay, so a page can take another hit as its representative without losing what
// AddHit has gathered.
void TPage::SetFromHit(const THit& hit) {
  protocol_ = hit.Protocol();
  source_.Assign(hit.Source());
  source_address_ = hit.SourceAddress();
  destination_.Assign(hit.Destination());
  destination_address_ = hit.DestinationAddress();
  destination_port_ = hit.DestinationPort();
  resource_.Assign(hit.Resource());
  query_.Assign(hit.Query());
  agent_.Assign(hit.Agent());
  status_ = hit.Status();
  category_.Assign(hit.Category());
}

// Copies field by field because a whole-object assignment would also take over the creation number
// and the list links. Assign builds on this and adds times, sums and content offset.
void TPage::CopyFrom(const TPage& page) {
  protocol_ = page.protocol_;
  source_ = page.source_;
  source_address_ = page.source_address_;
  source_port_ = page.source_port_;
  destination_ = page.destination_;
  destination_address_ = page.destination_address_;
  destination_port_ = page.destination_port_;
  resource_ = page.resource_;
  query_ = page.query_;
  agent_ = page.agent_;
  status_ = page.status_;
  category_ = page.category_;
}

void TPage::AddHit(const THit& hit) {
  bytes_in_ += hit.BytesIn();
  bytes_out_ += hit.BytesOut();
  duration_ += hit.Duration();
  ++hits_;
}

// Adds the other page's hit count rather than one: 3 hits joined with 4 make 7.
void TPage::AddPage(const TPage& page) {
  bytes_in_ += page.bytes_in_;
  bytes_out_ += page.bytes_out_;
  duration_ += page.duration_;
  hits_ += page.hits_;
}

void TPage::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* page = AdvCast<const TPage>(source);
  // Without a page to copy from, the fields declared in this class keep their values.
  if (!page) return;
  CopyFrom(*page);
  start_ = page->start_;
  last_ = page->last_;
  bytes_in_ = page->bytes_in_;
  bytes_out_ = page->bytes_out_;
  duration_ = page->duration_;
  hits_ = page->hits_;
  content_offset_ = page->content_offset_;
}

// Creation number and links are not stored; a page read back keeps the number it was given when
// made.
void TPage::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Start").DefineInteger64(start_);
  filer.Field("Last").DefineInteger64(last_);
  filer.Field("Protocol").DefineInteger8(protocol_);
  DefineText(filer, "Source", source_);
  filer.Field("SourceAddress").DefineCardinal(source_address_);
  DefineAs<uint16_t, int16_t>(filer, "SourcePort", source_port_, &TAdvFiler::DefineInteger16);
  DefineText(filer, "Destination", destination_);
  filer.Field("DestinationAddress").DefineCardinal(destination_address_);
  DefineAs<uint16_t, int16_t>(filer, "DestinationPort", destination_port_,
                              &TAdvFiler::DefineInteger16);
  DefineText(filer, "Resource", resource_);
  DefineText(filer, "Query", query_);
  DefineText(filer, "Agent", agent_);
  filer.Field("Status").DefineInteger8(status_);
  DefineText(filer, "Category", category_);
  DefineAs<uint64_t, int64_t>(filer, "BytesIn", bytes_in_, &TAdvFiler::DefineInteger64);
  DefineAs<uint64_t, int64_t>(filer, "BytesOut", bytes_out_, &TAdvFiler::DefineInteger64);
  filer.Field("Hits").DefineInteger64(hits_);
  DefineAs<uint64_t, int64_t>(filer, "Duration", duration_, &TAdvFiler::DefineInteger64);
  filer.Field("ContentOffset").DefineInteger64(content_offset_);
}

void PageToHit(const TPage& page, THit& hit) {
  // The hit may be a reused one, so fields without a counterpart in a page must not keep earlier
  // values.
  hit.Clear();
  hit.SetProtocol(page.Protocol());
  hit.SetStatus(page.Status());
  hit.SetDateTime(page.GetDateTime());
  hit.SetSource(page.Source());
  hit.SetSourceAddress(page.SourceAddress());
  hit.SetSourcePort(page.SourcePort());
  hit.SetDestination(page.Destination());
  hit.SetDestinationAddress(page.DestinationAddress());
  hit.SetDestinationPort(page.DestinationPort());
  hit.SetResource(page.Resource());
  hit.SetQuery(page.Query());
  hit.SetAgent(page.Agent());
  hit.SetCategory(page.Category());
  hit.SetBytesIn(Clamped(page.BytesIn()));
  hit.SetBytesOut(Clamped(page.BytesOut()));
  hit.SetDuration(Clamped(page.Duration()));
  hit.SetContentOffset(page.ContentOffset());
}

// --- TPages ----------------------------------------------------------------------

int32_t TPages::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  // The casts are unchecked, so the list must hold nothing but pages, as ItemClass declares.
  return static_cast<const TPage*>(a)->CompareTo(*static_cast<const TPage*>(b));
}

// With A B C D, Move(1, 3) holds B, shifts C and D one place down and puts B at index 3, giving A
// C D B.
void TPages::Move(int32_t from, int32_t to) {
  CheckIndex("Move", from);
  CheckIndex("Move", to);
  if (from == to) return;
  if (from - to == 1 || to - from == 1) {
    InternalExchange(from, to);
    return;
  }
  // Taken before the shift, which overwrites this slot.
  TAdvObject* moved = GetObject(from);
  if (from < to) {
    InternalMove(from + 1, from, to - from);
  } else {
    InternalMove(to, to + 1, from - to);
  }
  SetObject(to, moved);
}

void TPages::SortWith(int (*compare)(const TPage*, const TPage*)) {
  SortedBy([compare](const TAdvObject* a, const TAdvObject* b) {
    return compare(static_cast<const TPage*>(a), static_cast<const TPage*>(b));
  });
}

int TPages::CompareByProtocol(const TPage* a, const TPage* b) {
  return ThenByDate(OrderOf(a->Protocol(), b->Protocol()), a, b);
}
int TPages::CompareByDate(const TPage* a, const TPage* b) { return ByDate(a, b); }
int TPages::CompareBySource(const TPage* a, const TPage* b) {
  return ThenByDate(Texts(a->Source(), b->Source()), a, b);
}
int TPages::CompareBySourceAddress(const TPage* a, const TPage* b) {
  return ThenByDate(OrderOf(a->SourceAddress(), b->SourceAddress()), a, b);
}
int TPages::CompareBySourcePort(const TPage* a, const TPage* b) {
  return ThenByDate(OrderOf(a->SourcePort(), b->SourcePort()), a, b);
}
int TPages::CompareByDestination(const TPage* a, const TPage* b) {
  return ThenByDate(Texts(a->Destination(), b->Destination()), a, b);
}
int TPages::CompareByDestinationAddress(const TPage* a, const TPage* b) {
  return ThenByDate(OrderOf(a->DestinationAddress(), b->DestinationAddress()), a, b);
}
int TPages::CompareByDestinationPort(const TPage* a, const TPage* b) {
  return ThenByDate(OrderOf(a->DestinationPort(), b->DestinationPort()), a, b);
}
int TPages::CompareByResource(const TPage* a, const TPage* b) {
  return ThenByDate(Texts(a->Resource(), b->Resource()), a, b);
}
int TPages::CompareByQuery(const TPage* a, const TPage* b) {
  return ThenByDate(Texts(a->Query(), b->Query()), a, b);
}
int TPages::CompareByAgent(const TPage* a, const TPage* b) {
  return ThenByDate(Texts(a->Agent(), b->Agent()), a, b);
}
int TPages::CompareByCategory(const TPage* a, const TPage* b) {
  return ThenByDate(Texts(a->Category(), b->Category()), a, b);
}
// Compares the full 64-bit sums, so two pages beyond the 32-bit range still rank correctly
// although PageToHit would give both the same number.
int TPages::CompareByBytesIn(const TPage* a, const TPage* b) {
  return ThenByDate(OrderOf(a->BytesIn(), b->BytesIn()), a, b);
}
int TPages::CompareByBytesOut(const TPage* a, const TPage* b) {
  return ThenByDate(OrderOf(a->BytesOut(), b->BytesOut()), a, b);
}
int TPages::CompareByDuration(const TPage* a, const TPage* b) {
  return ThenByDate(OrderOf(a->Duration(), b->Duration()), a, b);
}
int TPages::CompareByStatus(const TPage* a, const TPage* b) {
  return ThenByDate(OrderOf(a->Status(), b->Status()), a, b);
}
int TPages::CompareByContent(const TPage* a, const TPage* b) { return ByDate(a, b); }
