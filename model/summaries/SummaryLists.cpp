/*
 * Feeds hits to a list of summaries, either to each member or, when the members' filters allow it,
 * to the one member a key look-up finds. Prepare passes the list's settings down and tries to
 * build the key table; AddHit then chooses its path by keyed_, and Complete drops the table before
 * the members finish. The table stores list positions, so members must keep their places between
 * Prepare and Complete. Two lists merge by position, while look-ups by name follow the list's
 * order when it is sorted.
 */
#include "model/summaries/SummaryLists.h"

#include <algorithm>
#include <vector>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvStrings.h"
#include "model/hits/Hits.h"
#include "model/selection/Filters.h"

namespace {

// Whether `member` has an active filter of class `class_name`.
bool HasActiveFilterOf(const TKeyedMember& member, std::string_view class_name) {
  for (int32_t i = 0; i < member.ActiveFilterCount(); ++i) {
    if (AsciiEqualsIgnoreCase(member.ActiveFilter(i)->ClassName(), class_name)) return true;
  }
  return false;
}

// The keyed filter classes of the first member that every other member has
// active too, sorted ignoring case.
std::vector<std::string> CommonKeyedClasses(const std::vector<TKeyedMember*>& members) {
  // `members` must not be empty. With one member, each of its keyed classes qualifies, as there is
  // no other member to rule one out.
  std::vector<std::string> candidates;
  const TKeyedMember& first = *members.front();
  for (int32_t i = 0; i < first.ActiveFilterCount(); ++i) {
    const TFilter* filter = first.ActiveFilter(i);
    if (filter->HasHitText()) candidates.emplace_back(filter->ClassName());
  }
  auto before = [](const std::string& a, const std::string& b) {
    return StringCompareInsensitive(a, b) < 0;
  };
  std::sort(candidates.begin(), candidates.end(), before);
  // std::unique drops only neighbours, so this relies on the sort above; a class active twice in
  // the first member then counts once.
  candidates.erase(std::unique(candidates.begin(), candidates.end(),
                               [](const std::string& a, const std::string& b) {
                                 return AsciiEqualsIgnoreCase(a, b);
                               }),
                   candidates.end());
  for (std::size_t m = 1; m < members.size() && !candidates.empty(); ++m) {
    std::erase_if(candidates, [&](const std::string& name) {
      return !HasActiveFilterOf(*members[m], name);
    });
  }
  return candidates;
}

}  // namespace

// ---- TSummaryFilter

void TSummaryFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TSummaryFilter>(source);
  if (!other) throw EAdvAssign(this, source);
  position_ = other->position_;
}

// ---- TSummaryList

int32_t TSummaryList::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  return StringCompareInsensitive(static_cast<const TSummary*>(a)->GetName(),
                             static_cast<const TSummary*>(b)->GetName());
}

int32_t TSummaryList::CompareName(const TSummary& member, std::string_view name) const {
  return StringCompareInsensitive(member.GetName(), name);
}

int32_t TSummaryList::Add(TAdvObject* object) {
  if (!object) return -1;
  return inherited::Add(object);
}

void TSummaryList::Insert(int32_t index, TAdvObject* object) {
  if (object) inherited::Insert(index, object);
}

void TSummaryList::FeedAll(THit& hit) {
  for (int32_t i = Count() - 1; i >= 0; --i) static_cast<TSummary*>(ObjectAt(i))->AddHit(hit);
}

// Needs keyed_, since the key filter and table exist only then. The filter reads the key from the
// hit into key_text_, and the entry found gives an index into this list.
void TSummaryList::FeedByKey(THit& hit) {
  key_filter_->GetHitText(hit, key_text_);
  if (const THashable* entry = key_table_->Find(key_text_)) {
    const int32_t position = static_cast<const TSummaryFilter*>(entry)->Position();
    static_cast<TSummary*>(ObjectAt(position))->AddHit(hit);
  }
}

void TSummaryList::Prepare() {
  for (int32_t i = 0; i < Count(); ++i) {
    TSummary* member = Member(i);
    member->SetFirstDay(first_day_);
    member->SetLastDay(last_day_);
    member->SetStorage(storage_);
    member->SetFiltered(filtered_);
    member->Prepare();
  }
  // Keys of an earlier run go first, so a list no longer allowed to key falls back to FeedAll.
  ReleaseKeys();
  if (!keyed_allowed_) return;
  key_table_ = MakeRef<THash>();
  PrepareKeys();
}

// Each early return leaves keyed_ false and the members' active filters untouched, so hits still
// go to each member.
void TSummaryList::PrepareKeys() {
  // Only levels of one kind carry the filters a key can stand for.
  std::vector<TKeyedMember*> members;
  for (int32_t i = 0; i < Count(); ++i) {
    TKeyedMember* member = Member(i)->KeyedMember();
    // The null test comes first: at i = 0 it proves that Member(0) has a keyed member, which the
    // comparison relies on for each later i.
    if (!member || member->KeyedKind() != Member(0)->KeyedMember()->KeyedKind()) return;
    members.push_back(member);
  }
  if (members.empty()) return;
  const std::vector<std::string> candidates = CommonKeyedClasses(members);
  if (candidates.empty()) return;

  key_table_->Clear();
  // The last class in the sorted order keys the table. With TA and TB common to the members, TB is
  // chosen, and the TA filters stay active for each member to test itself.
  const std::string& chosen = candidates.back();
  key_class_ = nullptr;
  for (int32_t j = 0; j < static_cast<int32_t>(members.size()); ++j) {
    TKeyedMember& member = *members[j];
    // Counts down because RemoveActiveFilter shortens the list being walked; the indices still to
    // visit stay valid.
    for (int32_t f = member.ActiveFilterCount() - 1; f >= 0; --f) {
      const TFilter* filter = member.ActiveFilter(f);
      if (!AsciiEqualsIgnoreCase(filter->ClassName(), chosen)) continue;
      for (int32_t k = 0; k < filter->GetValueCount(); ++k) {
        // Taken from the first filter that holds a value, so it stays null when none of the chosen
        // filters has one.
        if (!key_class_) key_class_ = &filter->ClassType();
        auto entry = MakeRef<TSummaryFilter>();
        entry->SetName(filter->GetValue(k));
        // j is also the list position: the gathering loop above adds one member per index or gives
        // up altogether.
        entry->SetPosition(j);
        key_table_->Add(entry.release());
      }
      // The key table does this filter's work from now on.
      member.RemoveActiveFilter(f);
    }
  }
  keyed_ = true;
  if (key_class_) {
    // A separate instance serves only to read keys from hits; the members' values are in the
    // table, not in it.
    TRef<TAdvObject> made(key_class_->CreateInstance());
    key_filter_.reset(static_cast<TFilter*>(made.release()));
  } else {
    // No member holds a value: no hit can reach any of them.
    key_filter_ = MakeRef<TFilter>();
  }
}

void TSummaryList::ReleaseKeys() {
  key_filter_.reset();
  key_table_.reset();
  key_class_ = nullptr;
  keyed_ = false;
}

void TSummaryList::Complete() {
  ReleaseKeys();
  for (int32_t i = 0; i < Count(); ++i) {
    if (Member(i)->IsHitFed()) Member(i)->Complete();
  }
  for (int32_t i = 0; i < Count(); ++i) {
    if (!Member(i)->IsHitFed()) Member(i)->Complete();
  }
}

uint64_t TSummaryList::GetCountedHits() const {
  uint64_t total = 0;
  for (int32_t i = 0; i < Count(); ++i) total += Member(i)->GetCountedHits();
  return total;
}

void TSummaryList::Merge(const TSummaryList& other) {
  // Checked before the loop so that a mismatch changes no member. Only the lengths are compared;
  // the caller must ensure that members at the same index correspond.
  if (other.Count() != Count()) Error("Merge", "Sorry can only Merge two identical summary lists.");
  for (int32_t i = 0; i < Count(); ++i) Member(i)->Merge(*other.Member(i));
}

TSummary* TSummaryList::GetByName(std::string_view name) const {
  int32_t index = -1;
  auto compare = [this](const TAdvObject* member, std::string_view text) {
    return CompareName(*static_cast<const TSummary*>(member), text);
  };
  // CompareName must agree with the order CompareItem sorts by, or a sorted look-up could miss a
  // member. An unsorted list gives the first match.
  if (Sorted()) {
    if (Find(name, index, compare)) return Member(index);
    return nullptr;
  }
  for (int32_t i = 0; i < Count(); ++i) {
    if (compare(Member(i), name) == 0) return Member(i);
  }
  return nullptr;
}

bool TSummaryList::RequiresProfiling() const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (Member(i)->RequiresProfiling()) return true;
  }
  return false;
}

void TSummaryList::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TSummaryList>(source);
  if (!other) throw EAdvAssign(this, source);
  // The key table, key filter and keyed_ are not copied, so a newly made copy feeds each member
  // until its own Prepare. The storage pointer is shared, not owned.
  first_day_ = other->first_day_;
  last_day_ = other->last_day_;
  filtered_ = other->filtered_;
  keyed_allowed_ = other->keyed_allowed_;
  storage_ = other->storage_;
}

// ---- TSummariesList

TSummary* TSummariesList::GetByName(std::string_view name) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    // Members that are not collections are skipped. The list's sort order is no help here, as it
    // follows GetName and not the class's DefaultName.
    const auto* collection = AdvCast<const TSummaries>(Member(i));
    if (collection && AsciiEqualsIgnoreCase(collection->Class().DefaultName(), name)) {
      return Member(i);
    }
  }
  return nullptr;
}
