/*
 * Keeps alias groups findable by name, walks the relations between them and loads them from three
 * file forms. The loaders read into a temporary first and hand its content over only once the read
 * has succeeded. Inserting and deleting end in Changed, which checks for relation loops and then
 * publishes; while holding_ is above zero it only notes the change in held_change_. A batch runs
 * inside ChangeHeld to publish once at the end, whereas TakeGroups drops the note and publishes
 * nothing.
 */
#include "model/selection/Catalogues.h"

#include <algorithm>
#include <array>
#include <exception>
#include <unordered_map>
#include <vector>

#include "foundation/collections/EmptyPlaces.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "model/BackCompat.h"
#include "model/DroppedItems.h"
#include "model/ModelContext.h"

namespace {

// Brings a comparison result down to -1, 0 or 1: 37 gives 1 - 0 = 1, and -5 gives 0 - 1 = -1.
int32_t SignOf(int c) { return (c > 0) - (c < 0); }

struct TKnownGroup {
  std::string_view name;
  std::string_view description;
  std::initializer_list<std::string_view> drilldowns;
  std::string_view relation;
  std::string_view unknown;
};

const std::array<TKnownGroup, 4>& KnownGroups() {
  static const std::array<TKnownGroup, 4> groups{{
      {"Usernames",
       "Meaningful names for users",
       {"Users", "User Addresses", "Emails", "Senders", "Recipients", "Internet Users"},
       "",
       ""},
      {"Sitenames",
       "Translation of site IP addresses and names",
       {"Sites", "Site Addresses", "URLs"},
       "",
       ""},
      {"Files", "Types of files downloaded", {"Extensions"}, "", ""},
      {"Departments",
       "Users by logical groups",
       {"Users", "User Addresses", "Emails", "Senders", "Recipients"},
       "Usernames",
       "Miscellaneous"},
  }};
  return groups;
}

struct TOlderExtension {
  std::string_view extension;
  std::string_view group;
};

constexpr std::array<TOlderExtension, 7> kOlderExtensions{{
    {".USERALIASES", "Usernames"},
    {".USERNAMES", "Usernames"},
    {".SITEALIASES", "Sitenames"},
    {".SITENAMES", "Sitenames"},
    {".FILEALIASES", "Files"},
    {".FILETYPES", "Files"},
    {".DEPARTMENTS", "Departments"},
}};

// The map key for DescribeLoops. Only ASCII letters are folded, so names that differ in the case
// of other letters stay apart.
std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = AsciiUpper(c);
  return folded;
}

}  // namespace

const std::string& GroupRelation(const TAliases* group) {
  static const std::string none;
  const auto* strings = AdvCast<const TStringAliases>(group);
  return strings ? strings->Relation() : none;
}

TCatalogue::TCatalogue() : group_class_(&TGroupAliases::ClassInfo()) {}

TRef<TCatalogue> TCatalogue::CreateFor(const TAdvClassInfo& group_class) {
  auto catalogue = MakeRef<TCatalogue>();
  // Checked before the class is stored, because AddGroup and ForceGroup cast whatever it creates
  // to TAliases without a test.
  if (!group_class.InheritsFrom(TAliases::ClassInfo())) {
    catalogue->Error("CreateFor", std::string("Not a class of alias groups: ") + group_class.name);
  }
  catalogue->group_class_ = &group_class;
  return catalogue;
}

// ---- comparisons and sorts

int32_t TCatalogue::CompareByName(const TAliases* a, const TAliases* b) {
  return SignOf(StringCompareInsensitive(a->Name(), b->Name()));
}

int32_t TCatalogue::CompareByDescription(const TAliases* a, const TAliases* b) {
  return SignOf(StringCompareInsensitive(a->Description(), b->Description()));
}

int32_t TCatalogue::CompareByCount(const TAliases* a, const TAliases* b) {
  return CompareValues(a->GetCount(), b->GetCount());
}

int32_t TCatalogue::CompareWithName(const TAliases* group, std::string_view name) {
  return SignOf(StringCompareInsensitive(group ? std::string_view(group->Name()) : "", name));
}

void TCatalogue::SortBy(const TCompare& compare) {
  SortedBy([&](const TAdvObject* a, const TAdvObject* b) {
    return compare(static_cast<const TAliases*>(a), static_cast<const TAliases*>(b));
  });
}

int32_t TCatalogue::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  return CompareWithName(static_cast<const TAliases*>(a),
                         b ? std::string_view(static_cast<const TAliases*>(b)->Name()) : "");
}

// ---- groups

int32_t TCatalogue::IndexOfGroup(std::string_view name) const {
  int32_t index;
  const bool found = Find(name, index, [](const TAdvObject* item, std::string_view sought) {
    return CompareWithName(static_cast<const TAliases*>(item), sought);
  });
  return found ? index : -1;
}

TAliases* TCatalogue::FindGroup(std::string_view name) const {
  const int32_t index = IndexOfGroup(name);
  return index >= 0 ? GetAliases(index) : nullptr;
}

int32_t TCatalogue::AddGroup(std::string_view name) {
  // The reference owns the new group until release hands it to the list, so a failure in SetName
  // does not leak it.
  TRef<TAdvObject> made(group_class_->CreateInstance());
  static_cast<TAliases*>(made.get())->SetName(name);
  return Add(made.release());
}

TAliases* TCatalogue::ForceGroupPlain(std::string_view name) {
  if (TAliases* present = FindGroup(name)) return present;
  return GetAliases(AddGroup(name));
}

// An existing group is returned untouched. The defaults go only into a new one, and before Add, so
// that it enters the list complete. Departments, for instance, starts with the relation Usernames
// and the unknown name Miscellaneous.
TAliases* TCatalogue::ForceGroup(std::string_view name) {
  if (TAliases* present = FindGroup(name)) return present;
  TRef<TAdvObject> made(group_class_->CreateInstance());
  auto* group = static_cast<TAliases*>(made.get());
  group->SetName(name);
  if (auto* grouped = AdvCast<TGroupAliases>(group)) {
    for (const TKnownGroup& known : KnownGroups()) {
      if (!AsciiEqualsIgnoreCase(known.name, name)) continue;
      grouped->SetDescription(known.description);
      for (std::string_view drilldown : known.drilldowns) grouped->Drilldowns().Include(drilldown);
      grouped->SetRelation(known.relation);
      grouped->SetUnknown(known.unknown);
    }
  }
  return GetAliases(Add(made.release()));
}

bool TCatalogue::HasAliases(std::string_view name) const {
  const TAliases* group = FindGroup(name);
  return group && group->GetCount() > 0;
}

int32_t TCatalogue::GetTotalAliases() const {
  int32_t total = 0;
  for (int32_t i = 0; i < Count(); ++i) total += GetAliases(i)->GetCount();
  return total;
}

// ---- relations

bool TCatalogue::WouldLoop(std::string_view group, std::string_view relation) const {
  // The group itself counts as seen, so coming back to it is a loop. With A related to B and B to
  // C, giving C the relation A walks A, B, C and answers true.
  std::vector<std::string> seen{std::string(group)};
  std::string current(relation);
  const auto met = [&](const std::string& name) {
    return std::any_of(seen.begin(), seen.end(),
                       [&](const std::string& s) { return AsciiEqualsIgnoreCase(s, name); });
  };
  // Every step adds a name not seen before, so the walk ends.
  while (!current.empty()) {
    if (met(current)) return true;
    seen.push_back(current);
    const TAliases* next = FindGroup(current);
    if (!next) return false;
    current = GroupRelation(next);
  }
  return false;
}

std::string TCatalogue::DescribeLoops() const {
  const auto count = static_cast<std::size_t>(Count());
  // Each group's relation as an index (-1 for none), through one map of the
  // folded names: linear in the size of the catalogue.
  std::unordered_map<std::string, int32_t> by_name;
  // Filled from the end so that, of several groups with one name, the first in the list is the one
  // left in the map.
  for (int32_t i = Count() - 1; i >= 0; --i) by_name[FoldedName(GetAliases(i)->Name())] = i;
  std::vector<int32_t> next(count, -1);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& relation = GroupRelation(GetAliases(static_cast<int32_t>(i)));
    if (relation.empty()) continue;
    const auto found = by_name.find(FoldedName(relation));
    if (found != by_name.end()) next[i] = found->second;
  }
  // Every group is walked once: 0 unseen, 1 on the walk now, 2 done.
  std::vector<uint8_t> state(count, 0);
  std::vector<bool> on_loop(count, false);
  std::vector<int32_t> walk;
  for (std::size_t start = 0; start < count; ++start) {
    walk.clear();
    int32_t at = static_cast<int32_t>(start);
    // Stops at the end of a chain, at a group finished by an earlier walk, or at one on this walk;
    // only the last is a new loop.
    while (at >= 0 && state[static_cast<std::size_t>(at)] == 0) {
      state[static_cast<std::size_t>(at)] = 1;
      walk.push_back(at);
      at = next[static_cast<std::size_t>(at)];
    }
    if (at >= 0 && state[static_cast<std::size_t>(at)] == 1) {
      // The loop begins where the walk came back in; the groups before it merely lead there. For 0
      // to 1 to 2 to 1 the walk is 0, 1, 2 and at is 1, so 1 and 2 are marked but 0 is not.
      for (auto it = std::find(walk.begin(), walk.end(), at); it != walk.end(); ++it) {
        on_loop[static_cast<std::size_t>(*it)] = true;
      }
    }
    // Marking the walk done keeps a later start that runs into it from taking it for a loop of its
    // own, and limits the work to one visit per group.
    for (int32_t i : walk) state[static_cast<std::size_t>(i)] = 2;
  }
  std::string names;
  for (std::size_t i = 0; i < count; ++i) {
    if (!on_loop[i]) continue;
    if (!names.empty()) names += ", ";
    names += GetAliases(static_cast<int32_t>(i))->Name();
  }
  return names;
}

void TCatalogue::DescribeGroupsFor(std::string_view summary, std::string& text) const {
  // Collected first, because the last link ends in a full stop and the search cannot tell which
  // match is last.
  std::vector<const TGroupAliases*> groups;
  for (int32_t i = 0; i < Count(); ++i) {
    const auto* group = AdvCast<const TGroupAliases>(GetObject(i));
    if (group && group->Drilldowns().IndexOf(summary) >= 0) groups.push_back(group);
  }
  text.clear();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const std::string name = EncodeHTML(groups[i]->Name());
    const bool last = i + 1 == groups.size();
    text += "<b><a " + name + ">" + name + (last ? "." : ",") + "</a></b>";
    if (!last) text += ' ';
  }
}

// ---- changes

void TCatalogue::Changed() {
  if (holding_ > 0) {
    held_change_ = true;
    return;
  }
  ReportLoops();
  ModelContext().PublishAliases();
}

void TCatalogue::ReportLoops() {
  const std::string loops = DescribeLoops();
  // Comparing with the last report stops an unchanged loop from being reported at each change. The
  // text is stored even when empty, so a loop that is removed and later comes back is reported
  // anew.
  if (loops != reported_loops_) {
    reported_loops_ = loops;
    if (!loops.empty()) {
      ModelContext().ReportProblem(
          Format("The alias groups %s relate to one another in a loop; each chain of relations "
                 "stops where it comes back to a group it has passed.",
                 {loops}));
    }
  }
}

void TCatalogue::ChangeHeld(bool changes, const std::function<void()>& change) {
  ++holding_;
  try {
    change();
  } catch (...) {
    // The hold is released on failure too, or the catalogue would stay silent from then on.
    // Changes noted before the exception are still published, since the groups already inserted
    // remain.
    ReleaseHold();
    throw;
  }
  // For changes that do not pass through Insert or InternalDelete of this catalogue, such as
  // refilling a group that is already present.
  if (changes) held_change_ = true;
  ReleaseHold();
}

void TCatalogue::ReleaseHold() {
  if (--holding_ == 0 && held_change_) {
    // Cleared before the call, so a change held and noted while Changed runs is not wiped out
    // afterwards.
    held_change_ = false;
    Changed();
  }
}

void TCatalogue::Insert(int32_t index, TAdvObject* object) {
  // The list is changed first, so that the loop check and the publication see the new group.
  inherited::Insert(index, object);
  Changed();
}

void TCatalogue::InternalDelete(int32_t index) {
  inherited::InternalDelete(index);
  Changed();
}

void TCatalogue::Merge(const TCatalogue& other) {
  ChangeHeld(false, [&] {
    for (int32_t i = 0; i < other.Count(); ++i) {
      TAliases* theirs = other.GetAliases(i);
      if (!theirs) continue;
      if (TAliases* mine = FindGroup(theirs->Name())) {
        mine->Merge(*theirs);
      } else {
        // Both catalogues then share the one group object; the extra reference lets the other be
        // destroyed without taking the group along.
        Insert(Count(), AdvLink(theirs));
      }
    }
  });
}

void TCatalogue::MergeFromFile(const std::string& path) {
  TRef<TCatalogue> temporary = CreateFor(*group_class_);
  temporary->LoadFromFile(path);
  Merge(*temporary);
}

// ---- files

std::string_view TCatalogue::OlderGroupFor(const std::string& path) {
  const std::string extension = PathExtension(path);
  for (const TOlderExtension& older : kOlderExtensions) {
    if (AsciiEqualsIgnoreCase(extension, older.extension)) return older.group;
  }
  return {};
}

void TCatalogue::LoadFromFile(const std::string& path) {
  // A missing or unreadable file says so, rather than "unsupported".
  TAdvFile::CreateOpen(path, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
  // Turns an exception from one form's reader into a plain failure, so that the next form gets its
  // turn.
  const auto attempt = [](const auto& step) {
    try {
      return step();
    } catch (const std::exception&) {
      return false;  // on to the next form
    }
  };
  // The extension decides only whether version 3 is tried first; a file that fails there is still
  // tried as XML and then as generation 1.
  const std::string_view older = OlderGroupFor(path);
  if (!older.empty() && attempt([&] { return LoadVersion3(path, older); })) return;
  if (attempt([&] { return LoadXML(path); })) return;
  if (attempt([&] { return LoadGeneration1(path); })) return;
  throw EBackCompat(this, "LoadFromFile", "Unsupported aliases file format");
}

bool TCatalogue::LoadVersion3(const std::string& path, std::string_view group_name) {
  auto read = MakeRef<TGroupAliases>();
  read->BeginUpdate();  // a temporary: its changes are never published
  // Nothing here has been touched yet, so a failed read leaves the group as it was.
  if (!ModelContext().ReadVersion3Aliases(path, *read)) return false;
  ChangeHeld(true, [&] {
    TAliases* group = ForceGroup(group_name);
    TUpdateScope update(*group);
    group->Clear();
    for (int32_t i = 0; i < read->GetCount(); ++i) {
      TRef<TAlias> alias = group->NewAlias();
      alias->Assign(read->GetAlias(i));
      group->Add(alias.release());
    }
  });
  return true;
}

bool TCatalogue::LoadXML(const std::string& path) {
  TRef<TCatalogue> read = CreateFor(*group_class_);
  read->holding_ = 1;  // a temporary: its changes are never published
  TDroppedPlaces dropped;
  // LoadFromFileWith is called rather than LoadFromFile, which would try the forms again and come
  // back here without end.
  read->LoadFromFileWith(path, &TAdvXMLReader::ClassInfo());
  // A group stored as nil is left out, with one warning for the file.
  DropEmptyPlaces(*read);
  TakeGroups(*read);
  // Reported last, so a file that turns out not to be XML gives no such warning before the next
  // form is tried.
  ReportDroppedItems("aliases file", path, dropped.Count());
  return true;
}

bool TCatalogue::LoadGeneration1(const std::string& path) {
  TRef<TCatalogue> read = CreateFor(*group_class_);
  read->holding_ = 1;  // a temporary: its changes are never published
  if (!ModelContext().ReadGeneration1Catalogue(path, *read)) return false;
  ChangeHeld(true, [&] {
    for (int32_t i = 0; i < read->Count(); ++i) {
      if (TAliases* group = read->GetAliases(i)) Insert(Count(), AdvLink(group));
    }
  });
  return true;
}

void TCatalogue::TakeGroups(TCatalogue& other) {
  // Loading is no change to publish; only the loop check runs.
  ++holding_;
  Clear();
  // The same class on both sides: Insert does not fail.
  for (int32_t i = 0; i < other.Count(); ++i) {
    if (TAliases* group = other.GetAliases(i)) Insert(Count(), AdvLink(group));
  }
  // Lowered by hand instead of through ReleaseHold, which would publish the noted change; the flag
  // is then dropped for the same reason.
  --holding_;
  held_change_ = false;
  ReportLoops();
}

void TCatalogue::SaveToFile(const std::string& path, uint32_t mode) {
  SaveToFileWith(path, &TAdvXMLWriter::ClassInfo(), mode);
}
