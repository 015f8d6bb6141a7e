/*
 * Holds the keyword lists of the profiles, edits, merges, loads and exchanges them as CSV, and
 * prepares the nodes that test exclude keywords during classification. A single edit runs through
 * PutKeyword, which checks the keyword, updates both lists of the profile and calls Changed to
 * stamp the time and pass the change on. Edits, merges and imports put a keyword into one list
 * with regard to the other, so that it does not end up in both. The nodes are built from the
 * profiles as they stand at that moment, so later edits do not reach them.
 */
#include "model/selection/Profiles.h"

#include <cstring>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/support/AdvFormats.h"
#include "model/BackCompat.h"
#include "model/ModelContext.h"
#include "model/selection/CSVs.h"

namespace {

// Both the constructor and Define take their lists from here, so a list replaced after loading
// behaves like a new one.
TRef<TAdvStrings> KeywordList() {
  auto list = MakeRef<TAdvStrings>();
  list->SetSorted(true);
  list->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  list->SetSeparator(", ");
  return list;
}

std::string Lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

// The tagged reader (not the XML one) reads the optional trailing keys only
// when the next value has their type.
bool Present(TAdvFiler& filer, TAdvFilerType type) {
  // Any filer other than a tagged reader gets true without a Peek.
  const bool tagged = IsA<TAdvReader>(&filer) && !IsA<TAdvXMLReader>(&filer);
  return !tagged || filer.Peek() == type;
}

void RemoveKeyword(TAdvStrings& list, std::string_view keyword) {
  if (list.IndexOf(keyword) >= 0) list.Delete(keyword);
}

// Each CR LF pair becomes one blank, so "a\r\nb" gives "a b"; a CR or LF standing alone is kept.
std::string OneLine(const std::string& text) {
  std::string line = text;
  for (size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at)) {
    line.replace(at, 2, " ");
  }
  return line;
}

}  // namespace

// ---- TProfile --------------------------------------------------------------------

TProfile::TProfile() : includes_(KeywordList()), excludes_(KeywordList()) {}

// The includes go first, so the excludes are tested against the enlarged list. Includes {a} and
// excludes {b} merged with includes {b, c} and excludes {a, d} give {a, c} and {b, d}. An alias of
// another class changes nothing.
void TProfile::Merge(const TAlias& other) {
  const auto* theirs = AdvCast<TProfile>(&other);
  if (!theirs) return;
  for (int32_t i = 0; i < theirs->includes_->Count(); ++i) {
    const std::string& keyword = theirs->includes_->GetString(i);
    if (!excludes_->Exists(keyword)) includes_->Add(keyword);
  }
  for (int32_t i = 0; i < theirs->excludes_->Count(); ++i) {
    const std::string& keyword = theirs->excludes_->GetString(i);
    if (!includes_->Exists(keyword)) excludes_->Add(keyword);
  }
}

void TProfile::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Includes").DefineObject(includes_);
  filer.Field("Excludes").DefineObject(excludes_);
  // The accessors of both lists dereference without a test, so a list that comes back null from
  // the filer is replaced by an empty one.
  if (!includes_) includes_ = KeywordList();
  if (!excludes_) excludes_ = KeywordList();
  filer.Field("Details").DefineString(details_);
  filer.Field("Enabled").DefineBoolean(enabled_);
  // When the value is absent, exclude_pages_ keeps what it had, which is false for a new profile.
  if (Present(filer, TAdvFilerType::Boolean)) {
    filer.Field("ExcludePages").DefineBoolean(exclude_pages_);
  }
}

void TProfile::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  CheckAssignable(source);
  const auto& other = static_cast<const TProfile&>(*source);
  // Returns before the lists would be assigned from themselves.
  if (&other == this) return;
  includes_->Assign(other.includes_.get());
  excludes_->Assign(other.excludes_.get());
  details_ = other.details_;
  enabled_ = other.enabled_;
  exclude_pages_ = other.exclude_pages_;
}

// ---- TProfiles -------------------------------------------------------------------

TProfiles::TProfiles() : modified_(DateNow()) { SetUnknown("Miscellaneous"); }

std::string TProfiles::CheckedKeyword(std::string_view keyword, const char* method) const {
  std::string lower = Lowered(keyword);
  // The test runs on the lowered text because the keyword characters hold no capitals; a negative
  // result means that every character is allowed.
  const int32_t invalid = FirstInvalidProfileCharacter(lower);
  if (invalid >= 0) {
    Error(method, Format("Invalid keyword '%s': chr(%d) is not a keyword character",
                         {keyword, invalid}));
  }
  return lower;
}

void TProfiles::PutKeyword(std::string_view profile_name, std::string_view keyword,
                           bool include, const char* method) {
  if (keyword.empty()) return;
  // Checked before ForceByName, so a refused keyword does not leave a new, empty profile behind.
  const std::string lower = CheckedKeyword(keyword, method);
  auto* profile = static_cast<TProfile*>(ForceByName(profile_name));
  (include ? profile->Includes() : profile->Excludes()).Add(lower);
  // The keyword leaves the opposite list, so the latest call decides: AddExclude after AddInclude
  // of the same word makes it an exclude.
  RemoveKeyword(include ? profile->Excludes() : profile->Includes(), lower);
  Changed();
}

void TProfiles::AddInclude(std::string_view profile_name, std::string_view keyword) {
  PutKeyword(profile_name, keyword, true, "AddInclude");
}

void TProfiles::AddExclude(std::string_view profile_name, std::string_view keyword) {
  PutKeyword(profile_name, keyword, false, "AddExclude");
}

void TProfiles::AddKeyword(bool include, std::string_view profile_name,
                           std::string_view keyword) {
  if (include) {
    AddInclude(profile_name, keyword);
  } else {
    AddExclude(profile_name, keyword);
  }
}

int32_t TProfiles::IndexOfInclude(std::string_view keyword) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    const TAdvStrings& includes = GetProfile(i)->Includes();
    for (int32_t k = 0; k < includes.Count(); ++k) {
      // Compares each keyword in turn, ignoring case, because a list filled by loading has not
      // gone through CheckedKeyword.
      if (AsciiEqualsIgnoreCase(includes.GetString(k), keyword)) return i;
    }
  }
  return -1;
}

void TProfiles::MergeProfiles(const TProfiles& other) {
  // Groups the changes of the whole loop into one update, so they are published once.
  TUpdateScope update(*this);
  for (int32_t i = 0; i < other.GetCount(); ++i) {
    const TProfile* theirs = other.GetProfile(i);
    if (TProfile* mine = FindProfile(theirs->Name())) {
      mine->Merge(*theirs);
      // TProfile::Merge does not tell the file about its changes, so that is done here.
      Changed();
    } else {
      Add(AdvClone(theirs));
    }
  }
}

int32_t TProfiles::GetTotalKeywords() const {
  int32_t total = 0;
  for (int32_t i = 0; i < GetCount(); ++i) total += GetProfile(i)->GetKeywordCount();
  return total;
}

// Orders the smaller count first, includes and excludes added together: 2 + 1 comes before 4 + 0.
// Both items must be TProfile objects, as the casts are unchecked.
int32_t TProfiles::CompareByKeywordCount(const TAlias* a, const TAlias* b) {
  const int32_t left = static_cast<const TProfile*>(a)->GetKeywordCount();
  const int32_t right = static_cast<const TProfile*>(b)->GetKeywordCount();
  if (left != right) return left < right ? -1 : 1;
  return CompareByName(a, b);
}

// ImportCSV reads the fields back in this same order, so the two must change together. Enabled and
// ExcludePages are not written.
void TProfiles::ExportCSV(const std::string& path) {
  WriteCSVFile(path, [this](TCSV& csv) {
    for (int32_t i = 0; i < GetCount(); ++i) {
      const TProfile* profile = GetProfile(i);
      csv.WriteField(OneLine(profile->Name()));
      csv.WriteField(OneLine(profile->Details()));
      csv.WriteList(profile->Includes());
      csv.WriteList(profile->Excludes());
    }
  });
}

void TProfiles::ImportCSV(const std::string& path) {
  TUpdateScope update(*this);
  Clear();
  ReadCSVFile(path, [this](TCSV& csv) {
    auto keywords = MakeRef<TAdvStrings>();
    // Moves the keywords just read into one list and out of the other. The excludes are taken
    // second, so a word in both ends as an exclude: includes "a, b" with excludes "b" give {a} and
    // {b}.
    const auto take = [&](TProfile& profile, TAdvStrings& into, TAdvStrings& other) {
      for (int32_t i = 0; i < keywords->Count(); ++i) {
        const std::string& keyword = keywords->GetString(i);
        if (keyword.empty()) continue;  // a trailing comma gives one
        const std::string lower = Lowered(keyword);
        if (FirstInvalidProfileCharacter(lower) >= 0) {
          ModelContext().ReportProblem(Format("Profile %s: keyword '%s' skipped: it holds a "
                                              "character that keywords cannot hold",
                                              {profile.Name(), keyword}));
          continue;
        }
        into.Add(lower);
        RemoveKeyword(other, lower);
      }
    };
    std::string name, details;
    while (csv.More()) {
      csv.ReadField(name);
      // A name with nothing after it ends the import before a profile is made for it.
      if (!csv.More()) break;
      // A repeated name finds the profile made earlier: its keywords are added to that one and the
      // later details replace the former.
      auto* profile = static_cast<TProfile*>(ForceByName(name));
      csv.ReadField(details);
      profile->SetDetails(details);
      keywords->Clear();
      csv.ReadList(*keywords);
      take(*profile, profile->Includes(), profile->Excludes());
      keywords->Clear();
      csv.ReadList(*keywords);
      take(*profile, profile->Excludes(), profile->Includes());
      Changed();
    }
  });
}

void TProfiles::LoadFromFile(const std::string& path) {
  const auto attempt = [&](const std::function<bool()>& read) {
    // Each attempt starts from an empty list, since a failed one may have left items behind.
    // Exceptions other than EAdvanced are not taken as a wrong form and end the whole load.
    Items().Clear();
    try {
      return read();
    } catch (const EAdvanced&) {
      return false;  // not this form: the next one is tried
    }
  };
  const bool loaded =
      attempt([&] {
        LoadFromFileWith(path, &TAdvReader::ClassInfo());
        return true;
      }) ||
      attempt([&] {
        LoadFromFileWith(path, &TAdvXMLReader::ClassInfo());
        return true;
      }) ||
      attempt([&] { return ModelContext().ReadGeneration1Profiles(path, *this); }) ||
      attempt([&] { return ModelContext().ReadVersion3Profiles(path, *this); });
  SetName(path);
  if (!loaded) {
    Items().Clear();
    throw EBackCompat(this, "LoadFromFile", "Unsupported profiles file format");
  }
  // Set directly rather than through Changed, so this stamp publishes nothing.
  modified_ = DateNow();
}

void TProfiles::AddKeywordUnpublished(bool include, std::string_view profile_name,
                                      std::string_view keyword) {
  // Counted rather than flagged, and taken back on both ways out; a count left above 0 after a
  // refused keyword would silence every later Changed.
  ++unpublished_;
  try {
    AddKeyword(include, profile_name, keyword);
  } catch (...) {
    --unpublished_;
    throw;
  }
  --unpublished_;
}

void TProfiles::Changed() {
  if (unpublished_ > 0) return;
  // Stamped before the inherited call, so whatever that publishes already carries the new time.
  modified_ = DateNow();
  inherited::Changed();
}

void TProfiles::Publish() { ModelContext().PublishProfiles(); }

void TProfiles::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // Comes after the inherited part, so the source's time replaces any stamp set on the way.
  if (const auto* other = AdvCast<TProfiles>(source)) modified_ = other->modified_;
}

// ---- Nodes -----------------------------------------------------------------------

void TProfileNode::SetProfile(TProfile* profile) {
  profile_ = profile;
  SetName(profile->Name());
  const TAdvStrings& excludes = profile->Excludes();
  accepts_all_ = true;
  excludes_ = nullptr;
  for (int32_t i = 0; i < excludes.Count(); ++i) {
    const std::string& keyword = excludes.GetString(i);
    if (keyword.empty()) continue;
    if (!excludes_) excludes_ = MakeRef<TProfileDictionary>();
    // Only whether a keyword ends at a trie node matters to AcceptsText; the object stored there
    // is not read.
    excludes_->Add(Lowered(keyword), this);
    accepts_all_ = false;
  }
  if (excludes_) excludes_->Freeze();
}

// Tries each position where an exclude keyword can start and refuses at the first complete one.
// With the exclude "sport", the text "news.site/sport" fails at the "s" in 3 and 5 and is refused
// at 10. Going on from p + 1 also finds keywords that overlap a failed start.
bool TProfileNode::AcceptsText(std::string_view text) const {
  if (!excludes_) return true;
  for (size_t p = excludes_->NextStart(text, 0); p < text.size();
       p = excludes_->NextStart(text, p + 1)) {
    int32_t count = 0;
    if (excludes_->IsTerminal(excludes_->Walk(TProfileDictionary::kRoot, text, p, count))) {
      return false;
    }
  }
  return true;
}

TProfileNodes::TProfileNodes() {
  SetSorted(true);
  SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
}

// Nodes are keyed by name, so a second profile of the same name gets the node set up from the
// first.
TProfileNode* TProfileNodes::ForceNode(TProfile* profile) {
  const int32_t index = IndexByName(profile->Name());
  if (index >= 0) return GetNode(index);
  auto node = MakeRef<TProfileNode>();
  // Gives the node its name before Add, because the list is sorted by name; Add then returns the
  // index where the node landed.
  node->SetProfile(profile);
  return GetNode(Add(node.release()));
}
