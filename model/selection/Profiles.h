#pragma once

// Profiles: named categories of Internet use (news, shopping, ...) defined by
// include and exclude keywords. A web hit falls into the first profile one of
// whose include keywords occurs in its site name and path, unless one of that
// profile's exclude keywords occurs there too; hits that match no profile
// fall into the file's Unknown profile ("Miscellaneous" when made).
//
// Keywords are lower-case texts of the 66 keyword characters
// (ProfileDictionaries.h). Empty keywords are never taken in, and one with a
// character outside the 66 is refused where keywords are added; a stored file
// holding one fails to open for classification.
//
// Stored form: TAliases' fields; a TProfile stores Name, then "Includes" and
// "Excludes" (objects: sorted string lists), "Details" String, "Enabled"
// Boolean and "ExcludePages" Boolean (read from the tagged form only when the
// next stored value is a Boolean).
//
// One thread at a time; the accessor is used by the thread that opened it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/collections/AdvNamedLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvDates.h"
#include "model/selection/Aliases.h"
#include "model/selection/ProfileDictionaries.h"

class TProfile : public TAlias {
  ADV_CLASS(TProfile, TAlias)

  TProfile();

  // Sorted, duplicates ignored, joined by ", ".
  TAdvStrings& Includes() const { return *includes_; }
  TAdvStrings& Excludes() const { return *excludes_; }
  const std::string& Details() const { return details_; }
  void SetDetails(std::string_view text) { details_.assign(text); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Kept for the page analysis.
  bool ExcludePages() const { return exclude_pages_; }
  void SetExcludePages(bool value) { exclude_pages_ = value; }

  int32_t GetKeywordCount() const { return includes_->Count() + excludes_->Count(); }

  // Adds the other's includes that are not among these excludes, and its
  // excludes that are not among these includes.
  void Merge(const TAlias& other) override;
  // The details.
  void GetDescription(std::string& out) const override { out = details_; }

  void Define(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;

 private:
  TRef<TAdvStrings> includes_;
  TRef<TAdvStrings> excludes_;
  std::string details_;
  bool enabled_ = true;
  bool exclude_pages_ = false;
};

// The profiles file. Changes are stamped with the time and published to the
// other instances.
class TProfiles : public TAliases {
  ADV_CLASS(TProfiles, TAliases)

  TProfiles();

  const TAdvClassInfo& ItemClass() const override { return TProfile::ClassInfo(); }
  TProfile* GetProfile(int32_t index) const { return static_cast<TProfile*>(GetAlias(index)); }
  TProfile* FindProfile(std::string_view name) const {
    return static_cast<TProfile*>(FindByName(name));
  }

  // When made, after each successful load and on every change.
  TDateTime Modified() const { return modified_; }
  // Stamps the time without publishing: the profile dialog's save, and a
  // cancelled edit putting back the time it found.
  void SetModified(TDateTime when) { modified_ = when; }

  // A keyword as the classification uses it: lower-cased (ASCII). Raises
  // (method `method`) when it holds a character outside the 66 keyword
  // characters.
  std::string CheckedKeyword(std::string_view keyword, const char* method) const;
  // Nothing for an empty keyword; else the profile, found or added, gets the
  // keyword (lower-cased) among its includes and loses it from its excludes.
  void AddInclude(std::string_view profile_name, std::string_view keyword);
  // The mirror image of AddInclude.
  void AddExclude(std::string_view profile_name, std::string_view keyword);
  void AddKeyword(bool include, std::string_view profile_name, std::string_view keyword);
  // AddKeyword with no Changed at all (also for a profile it adds): the
  // modification time stays and nothing is published until the next change.
  // The individual hits table adds keywords this way.
  void AddKeywordUnpublished(bool include, std::string_view profile_name,
                             std::string_view keyword);
  // The first profile whose includes hold the keyword (case ignored), or -1.
  int32_t IndexOfInclude(std::string_view keyword) const;
  // Each profile of `other` merged into the same-named one or added as a copy.
  void MergeProfiles(const TProfiles& other);
  int32_t GetTotalKeywords() const;
  // Keyword counts, ties by name.
  static int32_t CompareByKeywordCount(const TAlias* a, const TAlias* b);
  void SortByKeywordCount() { SortBy(&CompareByKeywordCount); }

  // Four lines per profile: its name, its details (line breaks as blanks),
  // its includes and its excludes.
  void ExportCSV(const std::string& path) override;
  // Clears the file, then reads the four lines of each profile. Empty
  // keywords are skipped; a keyword with a character outside the 66 is
  // skipped and reported (ModelContext::ReportProblem).
  void ImportCSV(const std::string& path) override;

  // The tagged form, the XML form, then the older profile files that the
  // upgrades read (ModelContext); EBackCompat "Unsupported profiles file
  // format" when none reads it. The file's name becomes the path in every
  // case.
  void LoadFromFile(const std::string& path) override;
  // Stamps the time, then publishes (once per update).
  void Changed() override;

  void Assign(const TAdvObject* source) override;

 protected:
  void Publish() override;

 private:
  // The keyword into one list of the profile and out of the other.
  void PutKeyword(std::string_view profile_name, std::string_view keyword, bool include,
                  const char* method);

  TDateTime modified_ = 0;
  int32_t unpublished_ = 0;  // Changed does nothing while above 0
};

// The classification node of one profile: its exclude trie and test.
class TProfileNode : public TAdvNamed {
  ADV_CLASS(TProfileNode, TAdvNamed)

  TProfileNode() = default;

  // Takes the profile's name and builds the exclude trie from its excludes.
  void SetProfile(TProfile* profile);
  TProfile* Profile() const { return profile_; }
  int32_t Position() const { return position_; }
  void SetPosition(int32_t position) { position_ = position; }

  // True when no exclude keyword of the profile occurs in `text`.
  bool Accepts(std::string_view text) const {
    return accepts_all_ || AcceptsText(text);
  }
  bool AcceptsText(std::string_view text) const;

 private:
  TProfile* profile_ = nullptr;  // borrowed from the file the accessor keeps
  TRef<TProfileDictionary> excludes_;
  int32_t position_ = 0;
  bool accepts_all_ = true;
};

// Nodes sorted by name, duplicates ignored.
class TProfileNodes : public TAdvNamedList {
  ADV_CLASS(TProfileNodes, TAdvNamedList)

  TProfileNodes();

  const TAdvClassInfo& ItemClass() const override { return TProfileNode::ClassInfo(); }
  TProfileNode* GetNode(int32_t index) const {
    return static_cast<TProfileNode*>(GetObject(index));
  }
  // The node of the profile's name, made (and set up) when missing.
  TProfileNode* ForceNode(TProfile* profile);
};

// Classifies texts through one profiles file, as it was when opened.
class TProfileAccess : public TAliasAccess {
  ADV_CLASS(TProfileAccess, TAliasAccess)

  TProfileAccess();

  TProfiles* Profiles() const { return static_cast<TProfiles*>(File()); }

  // Reset, then, when the file has a profile, builds the tries from its
  // enabled profiles. A keyword with a character outside the 66 raises
  // "Invalid index chr(%d)".
  void Open() override;
  // Empties the tries and the nodes; Lookup gives the default name again.
  void Reset() override;

  // The profile's name for the text, or the default name while closed or
  // when the file has no profile.
  std::string_view Lookup(std::string_view text) const {
    return classifying_ ? ProfileName(text) : DefaultName();
  }
  // The file's Unknown name (empty with no file).
  std::string_view DefaultName() const;
  // The name of the profile that classifies the text, or DefaultName.
  std::string_view ProfileName(std::string_view text) const;
  // The profile node that classifies the text, or none; sets MatchPosition
  // and MatchLength (-1 and 0 for none).
  const TProfileNode* FindProfile(std::string_view text);

  int32_t MatchPosition() const { return match_position_; }
  void SetMatchPosition(int32_t position) { match_position_ = position; }
  uint32_t MatchLength() const { return match_length_; }
  const TProfileNodes& Nodes() const { return *nodes_; }

 private:
  template <bool kResumeAtRejected>
  const TProfileNode* Scan(std::string_view text, int32_t& position, int32_t& length) const;

  TRef<TProfileNodes> nodes_;
  TRef<TProfileDictionary> includes_;
  bool classifying_ = false;
  int32_t match_position_ = -1;
  uint32_t match_length_ = 0;
};
