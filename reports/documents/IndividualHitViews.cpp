/*
 * Presents a list of kept hits as a table whose columns can be reordered, hidden and sorted.
 * THitFields turns a column position into a field number, and that number picks the caption, the
 * cell text, the footer total and the sort comparison. Prepare sums the hits and sets up the
 * columns; First, More and Next then move Row, while GetText and GetNumber read the hit of that
 * row through CurrentHit. That hit is one reused object, so a step that reorders or empties the
 * list must also forget which row is loaded. Prepare has to run again after the hits, fields or
 * captions change.
 */
#include "reports/documents/IndividualHitViews.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvNetworks.h"
#include "model/hits/Hits.h"
#include "model/hits/TalladorHits.h"
#include "model/summaries/KeptHits.h"
#include "model/selection/Metrics.h"

namespace {

// Indexed by field number. Fields 1, 2, 5, 8, 13, 14 and 15 start shown: the date, both parties,
// the resource, the two byte counts and the duration.
constexpr std::array<bool, THitFields::kFieldCount> kShownByDefault = {
    false, true, true, false, false, true, false, false, true,
    false, false, false, false, true, true, true, false};

// The position is the field number, so the order must agree with the cases in GetText and Sort and
// with the three constants below.
constexpr std::array<const char*, THitFields::kFieldCount> kMixed = {
    "Protocol", "Initiated", "User / Sender", "User IP", "User Port", "Site / Recipient",
    "Site IP", "Site Port", "Resource / Subject", "Query", "Agent", "Status", "Profile",
    "Incoming", "Outgoing", "Download Time", "Content"};

// The last entry doubles as the answer for protocol numbers beyond the table.
constexpr std::array<const char*, 11> kProtocols = {
    "Web", "Mail", "Telnet", "File Transfer", "Socks", "Streaming Media", "Secure Web",
    "Domain Name Lookup", "Gopher", "News", "Unknown"};
// Indexed by the hit's status. Codes 0 and 5 share one word, as do 1 and 4, so the text cannot be
// turned back into a code.
constexpr std::array<const char*, 6> kStatuses = {"Successful", "Failed", "Blocked",
                                                   "Cached", "Failed", "Successful"};

constexpr int32_t kIncoming = 13;
constexpr int32_t kOutgoing = 14;
constexpr int32_t kDuration = 15;

}  // namespace

void THitFields::Defaults() {
  // Clearing first puts back the order as well as the shown flags.
  Clear();
  for (int32_t field = 0; field < kFieldCount; ++field) Add(field, kShownByDefault[field]);
}

// Listed pairs keep their place and flag, and the rest follow in number order: a list of fields 5
// and 1 becomes 5, 1, 0, 2, 3, 4, 6 and so on.
void THitFields::AddMissing() {
  for (int32_t field = 0; field < kFieldCount; ++field) {
    if (!ExistsByKey(field)) Add(field, 0);
  }
}

void THitFields::Move(int32_t from, int32_t to) {
  if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count()) {
    Error("Move", Format("Cannot move item %d to %d", {from, to}));
  }
  int32_t field = GetKey(from);
  int32_t shown = GetValue(from);
  // The pair is inserted before the old one is deleted, so the indexes allow for the extra item.
  // Moving A of A B C D from 0 to 2 inserts at 3, giving A B C A D, and deleting 0 leaves B C A D.
  // Moving D from 3 to 1 gives A D B C D, and the old pair is now at 4.
  if (from < to) {
    Insert(to + 1, field, shown);
    InternalDelete(from);
  } else {
    Insert(to, field, shown);
    InternalDelete(from + 1);
  }
}

int32_t THitFields::ShownCount() const {
  int32_t shown = 0;
  for (int32_t i = 0; i < Count(); ++i) shown += GetShown(i) ? 1 : 0;
  return shown;
}

// Only the captions that differ are listed per set; other fields drop through to the mixed table.
// Field 10 is thus "Server" for mail but "Agent" for web. A number outside the fields gives an
// empty caption.
std::string HitFieldCaption(int32_t field, THitCaptions set) {
  if (field < 0 || field >= THitFields::kFieldCount) return {};
  if (set == THitCaptions::Web) {
    switch (field) {
      case 2: return "User";
      case 5: return "Site";
      case 8: return "Resource";
    }
  } else if (set == THitCaptions::Mail) {
    switch (field) {
      case 2: return "Sender";
      case 5: return "Recipient";
      case 8: return "Subject";
      case 10: return "Server";
    }
  }
  return kMixed[field];
}

// Names are compared exactly, with case. "Sites" together with "Subjects" passes both tests and
// gives Mixed, and so does an empty list, which passes neither.
THitCaptions CaptionsOf(const std::vector<std::string>& drilldowns) {
  auto any_of = [&drilldowns](std::initializer_list<const char*> names) {
    return std::any_of(drilldowns.begin(), drilldowns.end(), [&names](const std::string& d) {
      return std::find(names.begin(), names.end(), d) != names.end();
    });
  };
  bool web = any_of({"Users", "Sites", "URLs", "Browsers"});
  bool mail = any_of({"Emails", "Senders", "Recipients", "Subjects"});
  if (web && !mail) return THitCaptions::Web;
  if (mail && !web) return THitCaptions::Mail;
  return THitCaptions::Mixed;
}

TIndividualHitView::TIndividualHitView()
    : fields_(MakeRef<THitFields>()), current_(MakeRef<TTalladorHit>()) {}

int32_t TIndividualHitView::GetHitCount() const { return Hits ? Hits->Count() : 0; }

bool TIndividualHitView::ValidRow(int32_t index) const {
  return Hits && index >= 0 && index < Hits->Count();
}

// Loads a hit once per row, however many columns ask for it. The returned pointer is to the shared
// object, so its contents change when another row is loaded. Only the row number is compared,
// which is why First, Clear and Sort reset loaded_row_.
THit* TIndividualHitView::CurrentHit() {
  if (!ValidRow(Row)) return nullptr;
  if (loaded_row_ != Row) {
    Hits->Load(Row, *current_);
    loaded_row_ = Row;
  }
  return current_.get();
}

double TIndividualHitView::GetNumber(int32_t column) {
  THit* hit = CurrentHit();
  if (!hit) return 0;
  // A column past the field list becomes -1, which matches no case and falls to the inherited
  // number.
  switch (column < fields_->Count() ? fields_->GetField(column) : -1) {
    case kIncoming: return hit->Block().BytesIn;
    case kOutgoing: return hit->Block().BytesOut;
    case kDuration: return hit->Block().Duration;
    default: return inherited::GetNumber(column);
  }
}

std::string TIndividualHitView::GetText(int32_t column) {
  THit* hit = CurrentHit();
  if (!hit || column >= fields_->Count()) return {};
  const THitBlock& block = hit->Block();
  const TMetrics& metrics = Metrics();
  switch (fields_->GetField(column)) {
    // Clamped to the last entry, so protocol 25 reads "Unknown" instead of indexing past the
    // table.
    case 0: return kProtocols[std::min<std::size_t>(block.Protocol, kProtocols.size() - 1)];
    case 1: return DateFormatShort(block.DateTime) + " " + TimeFormatLong(block.DateTime);
    case 2: return std::string(hit->GetSource());
    case 3: return IPToString(hit->GetSourceAddress());
    case 4: return std::to_string(block.SourcePort);
    case 5: return std::string(hit->GetDestination());
    case 6: return IPToString(hit->GetDestinationAddress());
    case 7: return std::to_string(block.DestinationPort);
    case 8: return std::string(hit->GetResource());
    case 9: return std::string(hit->GetQuery());
    case 10: return std::string(hit->GetAgent());
    case 11: return block.Status < kStatuses.size() ? kStatuses[block.Status] : "";
    case 12: return std::string(hit->Category());  // kept with the profile's name
    // The unit is looked up at each call, whereas Prepare fixes the unit names in the titles.
    // After a change of units Prepare must run again, or titles and cells disagree.
    case kIncoming: return FormatSize(metrics.SizeUnit, block.BytesIn);
    case kOutgoing: return FormatSize(metrics.SizeUnit, block.BytesOut);
    case kDuration: return FormatTime(metrics.TimeUnit, block.Duration);
    case 16: return hit->HasContent() ? "Yes" : "No";
  }
  return {};
}

void TIndividualHitView::First() {
  Row = 0;
  // Forces a fresh load even when Row was already 0, since the list may have changed since the
  // last pass.
  loaded_row_ = -1;
  SetRowClass("RowEven");
}

void TIndividualHitView::Next() {
  ++Row;
  SetRowClass(Row % 2 ? "RowOdd" : "RowEven");
}

bool TIndividualHitView::More() { return Hits && Row < Hits->Count(); }

void TIndividualHitView::Clear() {
  inherited::Clear();
  // Empties the borrowed list itself, so its owner loses the hits too.
  if (Hits) Hits->Clear();
  loaded_row_ = -1;
}

void TIndividualHitView::Prepare() {
  SetupColumns();
  TotalIn = TotalOut = TotalDuration = 0;
  for (int32_t i = 0; i < GetHitCount(); ++i) {
    // Reads the numbers straight from the kept entry, which leaves the reused hit and its loaded
    // row alone.
    const THitBlock& block = Hits->Get(i).block;
    TotalIn += block.BytesIn;
    TotalOut += block.BytesOut;
    TotalDuration += block.Duration;
  }
  const TMetrics& metrics = Metrics();
  SetColumnCount(fields_->Count());
  for (int32_t i = 0; i < fields_->Count(); ++i) {
    TAdvColumn* column = Columns()->GetColumn(i);
    int32_t field = fields_->GetField(i);
    std::string caption = HitFieldCaption(field, Captions);
    column->SetVisible(fields_->GetShown(i));
    // The dash marks a column without a total, and the test after the loop relies on it.
    column->SetFooter("-");
    if (field == kIncoming || field == kOutgoing) {
      caption = Format("%s (%s)", {caption, std::string(SizeUnitName(metrics.SizeUnit))});
      column->SetFooter(FormatSize(metrics.SizeUnit, field == kIncoming ? TotalIn : TotalOut));
      column->SetAlignment(TAdvAlignment::Right);
    } else if (field == kDuration) {
      caption = Format("%s (%s)", {caption, std::string(TimeUnitName(metrics.TimeUnit))});
      column->SetFooter(FormatTime(metrics.TimeUnit, TotalDuration));
      column->SetAlignment(TAdvAlignment::Right);
    }
    column->SetTitle(caption);
  }
  // The hit count goes under the first column only if that has no total of its own. With Incoming
  // moved to the front, its byte total stays and no count is written.
  if (fields_->Count() > 0 && Columns()->GetColumn(0)->Footer() == "-") {
    Columns()->GetColumn(0)->SetFooter("Total: " + Format("%.0n", {double(GetHitCount())}));
  }
}

void TIndividualHitView::Sort(int32_t column, int32_t direction) {
  if (!Hits || column < 0 || column >= fields_->Count()) return;
  int (*compare)(const THit*, const THit*) = nullptr;
  // Chosen by field and not by position, so sorting still fits after columns have been moved.
  switch (fields_->GetField(column)) {
    case 0: compare = &THits::CompareByProtocol; break;
    case 1: compare = &THits::CompareByDate; break;
    case 2: compare = &THits::CompareBySource; break;
    case 3: compare = &THits::CompareBySourceAddress; break;
    case 4: compare = &THits::CompareBySourcePort; break;
    case 5: compare = &THits::CompareByDestination; break;
    case 6: compare = &THits::CompareByDestinationAddress; break;
    case 7: compare = &THits::CompareByDestinationPort; break;
    case 8: compare = &THits::CompareByResource; break;
    case 9: compare = &THits::CompareByQuery; break;
    case 10: compare = &THits::CompareByAgent; break;
    case 11: compare = &THits::CompareByStatus; break;
    case 12: compare = &THits::CompareByCategory; break;
    case 13: compare = &THits::CompareByBytesIn; break;
    case 14: compare = &THits::CompareByBytesOut; break;
    case 15: compare = &THits::CompareByDuration; break;
    case 16: compare = &THits::CompareByContent; break;
  }
  if (!compare) return;
  Hits->SortWith(compare, direction);
  // The same row number now stands for a different hit, so the loaded one must not be reused.
  loaded_row_ = -1;
}
