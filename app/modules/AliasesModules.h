#pragma once

// TAliasesModule: the document module of the workspace's alias catalogue
// (groups such as "Usernames", "Sitenames", "Files", "Departments"), kept in
// ".Aliases" files. It loads and saves the catalogue, merges other alias
// files into it, and imports, merges and exports one group as CSV. Failures
// become lines of style 7 in its synopsis, "Aliases Summary"; a failed load
// is not reported (the shared files are read through it and may be absent).
//
// Every bulk change runs with the shared files' update guard raised and
// ends with one change notification of the catalogue or the group.
//
// The main thread only.

#include <string>
#include <string_view>

#include "app/modules/SharedDocumentModules.h"

class TAliases;
class TCatalogue;
class TDrilldowns;

class TAliasesModule : public TSharedDocumentModule {
  ADV_CLASS(TAliasesModule, TSharedDocumentModule)

  // Extension ".Aliases"; a catalogue of TGroupAliases.
  TAliasesModule();

  // Owned.
  TCatalogue& Catalogue() const { return *catalogue_; }
  // The drilldown module's drilldowns, set by the application; borrowed,
  // none until set.
  TDrilldowns* Drilldowns() const { return drilldowns_; }
  void SetDrilldowns(TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }

  // Removes every group.
  void Clear() override;
  // The catalogue.
  TAdvPersistent& Document() override;
  // The catalogue's change notification (which publishes the aliases).
  void Changed() override;
  // Reads the catalogue from the file, guarded; false on any failure,
  // which is not reported. The change notification follows in every case.
  bool TryLoadFromFile(const std::string& file) override;
  // No group.
  bool IsEmpty() override;

  // Merges an alias file into the catalogue. A version-3 single-group file
  // (by its extension, see TCatalogue::OlderGroupFor) replaces the aliases
  // of its group, which is created when the catalogue lacks it; any other
  // file is merged as a catalogue of the current form or of the first
  // large-capacity generation. A failure reports "Unable to merge from file
  // <b>%s.</b>" and changes nothing.
  virtual void Merge(const std::string& file);
  // Replaces the aliases of the group by those of the CSV file; on failure
  // the group keeps its aliases and "Unable to import from file <b>%s.</b>"
  // is reported.
  virtual void ImportCsv(TAliases& aliases, const std::string& file);
  // Writes the group's aliases as CSV; failure: "Unable to export to file
  // <b>%s.</b>".
  virtual void ExportCsv(TAliases& aliases, const std::string& file);
  // Adds the CSV file's aliases to the group, keeping what it has; failure:
  // "Unable to merge from file <b>%s.</b>".
  virtual void MergeCsv(TAliases& aliases, const std::string& file);

  // The catalogue's group of that name (ignoring case); borrowed, none when
  // missing.
  TAliases* GetGroup(std::string_view name) const;
  // The group a summary's items are aliased by: "Users" and "Internet
  // Users" give "Usernames", "Sites" "Sitenames", "Extensions" "Files", any
  // other name (compared exactly) the empty text.
  static std::string CatalogueForSummary(std::string_view summary);

 protected:
  ~TAliasesModule() override;

 private:
  // Replaces the aliases of `group_name`'s group (made when missing) by
  // those of the version-3 file.
  void MergeVersion3(const std::string& file, std::string_view group_name);

  TRef<TCatalogue> catalogue_;
  TDrilldowns* drilldowns_ = nullptr;
};
