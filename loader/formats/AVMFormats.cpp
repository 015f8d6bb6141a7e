/*
 * Turns a log of proxy and mail events into hits. A mail line makes a hit by itself, while a proxy
 * request spans two lines: its opening line is stored as an entry in one of two hash tables, and
 * the line that ends it finds the entry by key, fills the hit and removes the entry. Both tables
 * number their entries from one counter, which gives them a common opening order. Close writes the
 * opening lines of unfinished entries into the input's resume state, and Open parses them again,
 * so a request can begin in one import and end in a later one.
 */
#include "loader/formats/AVMFormats.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvHashes.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"

namespace {

// A ten-character date, a blank, an eight-character time and a blank put the program name at 10 +
// 1 + 8 + 1 = 20.
constexpr std::size_t kAVMProgramStart = 20;
constexpr std::size_t kAVMMailColumnsStart = 29;
// Spare entries kept for later connections.
constexpr std::size_t kAVMMaxSpares = 64;

// The address in a mail column: between its first "<" and the next ">",
// else the whole column.
std::string_view AVMMailAddress(std::string_view column) {
  const std::size_t open = column.find('<');
  if (open == std::string_view::npos) return column;
  const std::string_view rest = column.substr(open + 1);
  // Without a closing ">" the find gives npos and the rest of the column is taken: "A <b@c>" and
  // "A <b@c" both give "b@c".
  return rest.substr(0, rest.find('>'));
}

// Days between two date-times as whole milliseconds; a request of 49.7
// days or more (or a damaged date) takes the largest duration, not a
// wrapped one.
uint32_t AVMMilliseconds(TDateTime start, TDateTime end) {
  // A day has 86,400,000 milliseconds. Rounding absorbs the binary error of day fractions, so 1.5
  // seconds gives 1500 and not 1499. An end before the start gives 0.
  const double milliseconds = std::round((end - start) * 86400000.0);
  return milliseconds > 0 ? static_cast<uint32_t>(std::min(milliseconds, 4294967295.0)) : 0;
}

// The opening lines of a table's open entries with their places in the
// opening order.
template <class Entry>
void CollectAVMOpenLines(const THash& table,
                         std::vector<std::pair<uint64_t, const std::string*>>& lines) {
  auto walk = TAdvHashIterator::CreateOn(&table);
  for (walk->First(); walk->More(); walk->Next()) {
    const auto* entry = static_cast<const Entry*>(walk->Current());
    // The pairs point at the entries' own strings, so the table must not change while the list is
    // in use. The sequence stands first so that a plain sort follows the opening order.
    lines.emplace_back(entry->Sequence, &entry->Line);
  }
}

}  // namespace

TAVMKenProxyFormat::TAVMKenProxyFormat() : web_(MakeRef<THash>()), secure_(MakeRef<THash>()) {
  SetSeparator(" ");
  web_->SetCapacity(16);
  secure_->SetCapacity(16);
}

TAVMKenProxyFormat::~TAVMKenProxyFormat() = default;

// Each table and its opening order are emptied together, since the order names keys of that table.
// The base's Open can also arrive here through SkipHeader, when reading starts over after the
// header.
void TAVMKenProxyFormat::Reset() {
  web_->Clear();
  secure_->Clear();
  web_order_ = TOpenOrder();
  secure_order_ = TOpenOrder();
  inherited::Reset();
}

void TAVMKenProxyFormat::Open() {
  dropped_ = 0;
  // This has to come before the kept lines are reopened: it may call Reset, which would empty the
  // tables again.
  inherited::Open();
  // A table of this run's holds what the input kept and more (an import
  // stopped before its end); an input read from its start again (Reset, a
  // replaced log) has dropped what it kept.
  if (web_->Count() == 0 && secure_->Count() == 0) {
    ReopenKept(RequireInput("Open").ResumeState());
  }
}

void TAVMKenProxyFormat::Close() {
  if (TStreamInput* input = Input()) {
    // With nothing left open the form is empty and replaces what an earlier import stored. The
    // tables themselves are not cleared, so a further Open on this object finds them filled.
    input->SetResumeState(KeptForm(static_cast<std::size_t>(TStreamInput::kMaxResumeState)));
  }
  inherited::Close();
}

std::string TAVMKenProxyFormat::KeptForm(std::size_t limit) const {
  std::vector<std::pair<uint64_t, const std::string*>> lines;
  lines.reserve(static_cast<std::size_t>(web_->Count() + secure_->Count()));
  CollectAVMOpenLines<TAVMKenProxyWebHit>(*web_, lines);
  CollectAVMOpenLines<TAVMKenProxySecureWebHit>(*secure_, lines);
  std::sort(lines.begin(), lines.end());
  // The newest that fit: the oldest are the likeliest never to complete.
  std::size_t size = 0;
  auto first = lines.end();
  // Walks back from the newest line, counting one byte more for each line break. With a limit of
  // 100 and lines of 40, 30 and 50 bytes, oldest first, 51 and 31 make 82; another 41 would pass
  // 100, so the last two are kept.
  while (first != lines.begin() && size + std::prev(first)->second->size() + 1 <= limit) {
    --first;
    size += first->second->size() + 1;
  }
  std::string form;
  form.reserve(size);
  // Written oldest first, so that reopening numbers the entries in the same relative order.
  for (auto at = first; at != lines.end(); ++at) form.append(*at->second).append("\n");
  return form;
}

void TAVMKenProxyFormat::ReopenKept(std::string_view form) {
  if (form.empty()) return;
  // The kept lines open entries only; no hit comes of them.
  auto scratch = MakeRef<THit>();
  // Silences the "already in use" warnings while kept lines are parsed.
  reopening_ = true;
  while (!form.empty()) {
    const std::size_t end = std::min(form.find('\n'), form.size());
    const std::string_view line = form.substr(0, end);
    // The last line may lack its line break; the limit keeps the removal within the text.
    form.remove_prefix(std::min(end + 1, form.size()));
    const std::string_view program =
        line.size() > kAVMProgramStart ? line.substr(kAVMProgramStart) : std::string_view();
    if (!BeginsWithText(program, "kenproxy")) continue;
    try {
      ParseProxyEvent(line, *scratch);
    } catch (const EAdvanced&) {
      // A kept line is outside input too (the stored input may be
      // damaged): one that no longer reads opens nothing.
    }
  }
  reopening_ = false;
}

template <class Entry>
TRef<Entry> TAVMKenProxyFormat::NewEntry(std::vector<TRef<Entry>>& spares) {
  // A spare still holds the values of its last connection, so whoever takes one must set every
  // field again.
  if (spares.empty()) return MakeRef<Entry>();
  TRef<Entry> entry = std::move(spares.back());
  spares.pop_back();
  return entry;
}

template <class Entry>
void TAVMKenProxyFormat::Retire(TRef<Entry> kept, std::vector<TRef<Entry>>& spares) {
  if (spares.size() < kAVMMaxSpares) spares.push_back(std::move(kept));
}

bool TAVMKenProxyFormat::ParseLine(std::string_view line, THit& hit) {
  const std::string_view program =
      line.size() > kAVMProgramStart ? line.substr(kAVMProgramStart) : std::string_view();
  if (BeginsWithText(program, "kenproxy")) return ParseProxyEvent(line, hit);
  if (BeginsWithText(program, "kenmail")) return ParseMailEvent(line, hit);
  return false;
}

TDateTime TAVMKenProxyFormat::EventTime(std::string_view date, std::string_view time) {
  const double day = ParseDate(date);
  const double at = ParseTime(time);
  // The day comes from the date alone and the fraction from the time alone: 45000 and 0.5 give
  // 45000.5.
  return std::trunc(day) + (at - std::trunc(at));
}

// Blanks inside the bracketed note split it into several columns. The result is how far the note's
// end lies beyond column 4, and callers add it to their column numbers: "START" at 4, "(a" at 5
// and "b)" at 6 give 2, so the client is column 5 + 2 = 7. Without a ")" it is -1.
int TAVMKenProxyFormat::NoteOffset() const {
  for (int column = 4; column < FieldCount(); ++column) {
    if (ContainsChar(Field(column), ')')) return column - 4;
  }
  return -1;
}

bool TAVMKenProxyFormat::ParseProxyEvent(std::string_view line, THit& hit) {
  SetFieldCount(SplitFields(line, ' ', GetFields(), false));
  if (FieldCount() < 5) return false;
  const TDateTime when = EventTime(Field(0), Field(1));
  const std::string_view id = Field(3);
  const std::string_view event = Field(4);
  // Opening lines only fill a table and give no hit; the hit comes with the completing line.
  if (BeginsWithText(event, "START")) return OpenWeb(line, id, when);
  if (BeginsWithText(event, "COMPLETE")) return CompleteWeb(id, when, hit);
  // Secure connections share the id "GATE", so their entries are keyed by the client column
  // instead.
  if (!EqualsText(id, "GATE")) return false;
  if (EqualsText(event, "OPEN")) return OpenSecure(line, when);
  if (EqualsText(event, "CLOSED")) return CloseSecure(when, hit);
  return false;
}

void TAVMKenProxyFormat::MakeRoom(THash& table, TOpenOrder& order) {
  // The order is told of openings but not of completions, so it gets the table's own count and
  // lookup to tell which keys are still open.
  order.MakeRoom(
      capacity_, [&table] { return table.Count(); },
      [&table](const std::string& key) { return table.Exists(key); },
      [this, &table](const std::string& oldest) {
        // Told once an import: a log of requests that never complete would
        // otherwise bury its other issues.
        if (dropped_++ == 0) {
          Warning("Connection '" + oldest + "' dropped unfinished: more than " +
                      std::to_string(capacity_) + " connections were open",
                  2);
        }
        table.Delete(oldest);
      });
}

bool TAVMKenProxyFormat::OpenWeb(std::string_view line, std::string_view id, TDateTime when) {
  // The first request under an id stays; a second one is ignored until the first completes or is
  // dropped.
  if (web_->Exists(id)) {
    if (!reopening_) Warning("Cache ID " + std::string(id) + " already in use!", 2);
    return false;
  }
  // A request line without its bracketed note names no client or URL.
  const int k = NoteOffset();
  if (k < 0) return false;
  static const TCharSet kAVMClientBrackets("[]");
  MakeRoom(*web_, web_order_);
  TRef<TAVMKenProxyWebHit> entry = NewEntry(web_spares_);
  entry->SetName(id);
  entry->Start = when;
  entry->End = 0;
  entry->Size = 0;
  entry->Closed = false;
  entry->Client.assign(TrimChars(Field(5 + k), kAVMClientBrackets));
  entry->URL.assign(Field(6 + k));
  // Copied because the line is a view that ends with the next read, while KeptForm needs the text
  // at Close.
  entry->Line.assign(line);
  entry->Sequence = opened_++;
  web_order_.Opened(id);
  web_->Add(entry.release());
  return false;
}

bool TAVMKenProxyFormat::CompleteWeb(std::string_view id, TDateTime when, THit& hit) {
  auto* entry = static_cast<TAVMKenProxyWebHit*>(web_->Find(id));
  const int k = NoteOffset();
  // A completion whose opening was never seen, or was dropped, gives no hit. One without a note
  // leaves its entry open.
  if (!entry || k < 0) return false;
  static const TCharSet kAVMSizeBracket("(");
  entry->End = when;
  entry->Size = ParseIntDef(TrimChars(Field(6 + k), kAVMSizeBracket), 0);
  entry->Closed = true;
  // Holds a reference of its own, because the table's delete would otherwise free the entry before
  // WebHit reads it.
  auto kept = TRef<TAVMKenProxyWebHit>::Linked(entry);
  web_->Delete(id);
  WebHit(*kept, hit);
  Retire(std::move(kept), web_spares_);
  return true;
}

bool TAVMKenProxyFormat::OpenSecure(std::string_view line, TDateTime when) {
  const std::string_view client = Field(5);
  if (secure_->Exists(client)) {
    if (!reopening_) Warning("Cache ID " + std::string(client) + " already in use!", 2);
    return false;
  }
  MakeRoom(*secure_, secure_order_);
  TRef<TAVMKenProxySecureWebHit> entry = NewEntry(secure_spares_);
  entry->SetName(client);
  entry->Start = when;
  entry->End = 0;
  entry->BytesFromClient = 0;
  entry->BytesToClient = 0;
  entry->Closed = false;
  entry->ClientIP = ParseIP(CutAtChar(client, ':'));
  entry->ClientPort = static_cast<uint16_t>(ParseIntDef(CutAfterChar(client, ':'), 0));
  const std::string_view server = Field(7);
  entry->Server.assign(CutAtChar(server, ':'));
  entry->ServerPort = static_cast<uint16_t>(ParseIntDef(CutAfterChar(server, ':'), 0));
  entry->Line.assign(line);
  entry->Sequence = opened_++;
  secure_order_.Opened(client);
  secure_->Add(entry.release());
  return false;
}

bool TAVMKenProxyFormat::CloseSecure(TDateTime when, THit& hit) {
  const std::string_view client = Field(5);
  auto* entry = static_cast<TAVMKenProxySecureWebHit*>(secure_->Find(client));
  if (!entry) return false;
  entry->End = when;
  entry->BytesFromClient = ParseIntDef(Field(11), 0);
  entry->BytesToClient = ParseIntDef(Field(13), 0);
  entry->Closed = true;
  auto kept = TRef<TAVMKenProxySecureWebHit>::Linked(entry);
  secure_->Delete(client);
  SecureHit(*kept, hit);
  Retire(std::move(kept), secure_spares_);
  return true;
}

void TAVMKenProxyFormat::WebHit(const TAVMKenProxyWebHit& entry, THit& hit) {
  // An entry without an end time gets a duration of 0.
  const TDateTime end = entry.End == 0 ? entry.Start : entry.End;
  hit.SetProtocol(kProtocolHTTP);
  hit.SetDateTime(entry.Start);
  hit.SetDuration(AVMMilliseconds(entry.Start, end));
  hit.ApplyURL(entry.URL);
  hit.SetSourceAddress(ParseIP(entry.Client));
  hit.SetSource(entry.Client);
  hit.SetBytesIn(static_cast<uint32_t>(entry.Size));
  hit.SetStatus(entry.Closed ? kStatusSuccessful : kStatusFailed);
}

void TAVMKenProxyFormat::SecureHit(const TAVMKenProxySecureWebHit& entry, THit& hit) {
  const TDateTime end = entry.End == 0 ? entry.Start : entry.End;
  hit.SetProtocol(kProtocolHTTPS);
  hit.SetDateTime(entry.Start);
  hit.SetDuration(AVMMilliseconds(entry.Start, end));
  char dotted[16];
  hit.SetSource(DottedAddress(entry.ClientIP, dotted));
  hit.SetSourceAddress(entry.ClientIP);
  hit.SetSourcePort(entry.ClientPort);
  hit.SetDestination(entry.Server);
  hit.SetDestinationPort(entry.ServerPort);
  hit.SetBytesIn(static_cast<uint32_t>(entry.BytesFromClient));
  hit.SetBytesOut(static_cast<uint32_t>(entry.BytesToClient));
  hit.SetStatus(entry.Closed ? kStatusSuccessful : kStatusFailed);
}

bool TAVMKenProxyFormat::ParseMailEvent(std::string_view line, THit& hit) {
  const std::span<std::string_view> fields = GetFields();
  const auto slice = [line](std::size_t from, std::size_t count) {
    // The bounds check matters because substr throws when it starts past the end; a short line
    // gives empty columns instead.
    return from < line.size() ? line.substr(from, count) : std::string_view();
  };
  fields[0] = slice(0, 10);
  fields[1] = slice(11, 8);
  fields[2] = slice(20, 8);
  int count = 3;
  std::string_view rest = slice(kAVMMailColumnsStart, std::string_view::npos);
  while (count < static_cast<int>(fields.size())) {
    // Text outside square brackets is passed over, and an unclosed bracket takes the rest of the
    // line: "[a] x [b] [c" fills columns 3, 4 and 5 with "a", "b" and "c".
    const std::size_t open = rest.find('[');
    if (open == std::string_view::npos) break;
    rest.remove_prefix(open + 1);
    const std::size_t close = rest.find(']');
    fields[static_cast<std::size_t>(count++)] = rest.substr(0, close);
    if (close == std::string_view::npos) break;
    rest.remove_prefix(close + 1);
  }
  SetFieldCount(count);
  // Tested before the date is read, so other mail lines are passed over without raising for a bad
  // date.
  if (!EqualsText(Field(4), "SMTPLOG")) return false;
  hit.SetDateTime(EventTime(Field(0), Field(1)));
  hit.SetProtocol(kProtocolSMTP);
  hit.SetSource(AVMMailAddress(Field(9)));
  hit.SetDestination(AVMMailAddress(Field(11)));
  hit.SetResource(Field(10));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(Field(6), 0)));
  return true;
}
