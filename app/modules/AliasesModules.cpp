/*
 * Keeps a catalogue of alias groups and changes it in bulk from files. Work that may fail runs
 * inside Guarded or Attempt, whose result decides whether a change is announced. Version-3 files
 * and CSV imports are first read into a scratch object and copied over by ReplaceAliases once the
 * whole read has succeeded.
 */
#include "app/modules/AliasesModules.h"

#include "model/BackCompat.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Synopses.h"

TAliasesModule::TAliasesModule() : catalogue_(MakeRef<TCatalogue>()) {
  SetExtension(".Aliases");
  Synopsis().SetName("Aliases Summary");
}

TAliasesModule::~TAliasesModule() = default;

void TAliasesModule::Clear() {
  inherited::Clear();
  catalogue_->Clear();
}

TAdvPersistent& TAliasesModule::Document() { return *catalogue_; }

void TAliasesModule::Changed() {
  inherited::Changed();
  catalogue_->Changed();
}

bool TAliasesModule::TryLoadFromFile(const std::string& file) {
  bool loaded = true;
  try {
    Guarded([&] { ReadDocument(file); });
  } catch (...) {
    // The exception ends here and becomes the result, so a caller that needs the file must check
    // the returned value.
    loaded = false;
  }
  // Also sent after a failed read, so that listeners follow whatever the catalogue now holds.
  catalogue_->Changed();
  return loaded;
}

bool TAliasesModule::IsEmpty() { return catalogue_->Count() == 0; }

void TAliasesModule::Merge(const std::string& file) {
  // The file's name alone picks the path: an empty group means a catalogue file, any other value
  // names the one group the file replaces.
  const std::string_view group = TCatalogue::OlderGroupFor(file);
  const bool merged = Attempt(FileLine("Unable to merge from file", file), [&] {
    if (group.empty()) {
      catalogue_->MergeFromFile(file);
    } else {
      MergeVersion3(file, group);
    }
  });
  if (merged) catalogue_->Changed();
}

void TAliasesModule::MergeVersion3(const std::string& file, std::string_view group_name) {
  // Read aside first, so that a file that cannot be read changes nothing.
  auto read = MakeRef<TGroupAliases>();
  read->BeginUpdate();
  if (!ModelContext().ReadVersion3Aliases(file, *read)) {
    // Raised inside Merge's Attempt, which turns it into the reported line and a false result.
    throw EBackCompat(this, "Merge", "Version-3 alias files cannot be read by this program");
  }
  // ForceGroup may create the group, so it is called after the read has succeeded; a refused file
  // adds no empty group.
  ReplaceAliases(*catalogue_->ForceGroup(group_name), *read);
}

void TAliasesModule::ImportCsv(TAliases& aliases, const std::string& file) {
  // Imported into a copy: a file that cannot be read leaves the group whole.
  const bool imported = Attempt(FileLine("Unable to import from file", file), [&] {
    TRef<TAliases> copy(AdvClone(&aliases));
    copy->BeginUpdate();  // a scratch copy: never published
    copy->ImportCSV(file);
    // Reached when ImportCSV has returned normally; until then the real group is untouched.
    ReplaceAliases(aliases, *copy);
  });
  if (imported) aliases.Changed();
}

void TAliasesModule::ExportCsv(TAliases& aliases, const std::string& file) {
  Attempt(FileLine("Unable to export to file", file), [&] { aliases.ExportCSV(file); });
}

void TAliasesModule::MergeCsv(TAliases& aliases, const std::string& file) {
  if (Attempt(FileLine("Unable to merge from file", file), [&] { aliases.MergeFromCSV(file); })) {
    aliases.Changed();
  }
}

TAliases* TAliasesModule::GetGroup(std::string_view name) const {
  return catalogue_->FindGroup(name);
}

std::string TAliasesModule::CatalogueForSummary(std::string_view summary) {
  if (summary == "Users" || summary == "Internet Users") return "Usernames";
  if (summary == "Sites") return "Sitenames";
  if (summary == "Extensions") return "Files";
  return {};
}
