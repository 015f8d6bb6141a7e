#include "views/import/ImportFlows.h"

#include <map>

#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/inputs/Containers.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/Inputs.h"
#include "model/loaders/Loaders.h"

namespace {

// The page that reads the import's data: the server page for databases,
// the locations otherwise.
TImportPage DataPageFor(bool database) {
  return database ? TImportPage::SqlServer : TImportPage::Location;
}

void CountInputKinds(const TInputs& inputs, std::map<std::string, int64_t>& counts) {
  for (int32_t i = 0; i < inputs.Count(); ++i) {
    const TInput* input = inputs.GetInput(i);
    ++counts[StringLower(input->Kind())];
    if (const auto* container = AdvCast<TContainer>(input)) CountInputKinds(*container->Inputs(), counts);
  }
}

}  // namespace

const char* ImportPageName(TImportPage page) {
  switch (page) {
    case TImportPage::Stay: return "Stay";
    case TImportPage::Welcome: return "Welcome";
    case TImportPage::Storage: return "Storage";
    case TImportPage::Formats: return "Input Format";
    case TImportPage::Support: return "Vorlex Support";
    case TImportPage::Location: return "Input Location";
    case TImportPage::SqlServer: return "SQL Server";
    case TImportPage::Databases: return "Databases";
    case TImportPage::Selection: return "Selection";
    case TImportPage::SelectDates: return "Select Dates";
    case TImportPage::CustomDates: return "Custom Date Selection";
    case TImportPage::Last: return "Last";
  }
  return "?";
}

bool IsSqlLoaderName(std::string_view name) { return StringContains(name, "SQL"); }

bool IsKnownLoader(const TLoader* loader) {
  if (!loader) return false;
  const std::string name = loader->FormatName();
  return !name.empty() && name != "Unknown";
}

bool StorageNextEnabled(const TStoragePageState& state) {
  switch (state.source) {
    case TStorageSource::NamePanel:
    case TStorageSource::NewStorage:
      return state.has_name;
    case TStorageSource::Chooser:
      break;
  }
  switch (state.choice) {
    case TStorageChoice::None: return false;
    case TStorageChoice::Existing: return !state.database || state.sql_loader;
    case TStorageChoice::Named: return state.has_name;
  }
  return false;
}

bool NamedFileAsksReplace(const TStoragePageState& state) {
  return state.source == TStorageSource::Chooser && state.choice == TStorageChoice::Named &&
         (state.file == TNamedFileState::ExistsReplace || state.file == TNamedFileState::ExistsKeep);
}

bool NamedFileRefused(const TStoragePageState& state) {
  return state.source == TStorageSource::Chooser && state.choice == TStorageChoice::Named &&
         state.file == TNamedFileState::NotWritable;
}

TImportPage StorageNextPage(const TStoragePageState& state) {
  TImportPage next = TImportPage::Stay;
  switch (state.source) {
    case TStorageSource::NamePanel:
      if (!state.has_name) return TImportPage::Stay;
      next = state.storage_open ? TImportPage::Formats : DataPageFor(state.database);
      break;
    case TStorageSource::NewStorage:
      next = TImportPage::Formats;
      break;
    case TStorageSource::Chooser:
      switch (state.choice) {
        case TStorageChoice::None:
          return TImportPage::Stay;
        case TStorageChoice::Existing:
          next = DataPageFor(state.database);
          break;
        case TStorageChoice::Named:
          if (state.file == TNamedFileState::ExistsKeep || state.file == TNamedFileState::NotWritable) {
            return TImportPage::Stay;
          }
          next = state.loader_classes < 2 ? DataPageFor(state.database) : TImportPage::Formats;
          break;
      }
      break;
  }
  // One format only: nothing to choose. Databases still go to their server.
  if (next == TImportPage::Formats && state.loader_classes == 1) next = DataPageFor(state.database);
  // No known format: it must be chosen before the data can be read.
  if (next == DataPageFor(state.database) && !state.loader_known) next = TImportPage::Formats;
  return next;
}

TImportPage FormatsNextPage(bool support_requested, bool database) {
  return support_requested ? TImportPage::Support : DataPageFor(database);
}

TImportPage SelectDatesNextPage(TImportPage base_next, bool custom_dates_shown_and_ticked) {
  return custom_dates_shown_and_ticked ? TImportPage::CustomDates : base_next;
}

TImportPage LastBackPage(TImportPage base_back, bool custom_dates_ticked) {
  return base_back == TImportPage::SelectDates && custom_dates_ticked ? TImportPage::CustomDates
                                                                       : base_back;
}

TLocationMenu LocationMenuFor(bool database, const TLoader* loader, int32_t input_count) {
  TLocationMenu menu;
  if (!database) {
    const bool files = loader && loader->Accepts(TGenericFile::ClassInfo());
    menu.file = files;
    menu.folder = files;
    menu.ftp = files;
    menu.sql = false;
  }
  menu.next = input_count > 0;
  return menu;
}

std::string StorageReplaceQuestion(std::string_view path) {
  return Format("%s already exists.\r\nDo you want to replace it?", {path});
}

std::string StorageCannotCreateMessage(std::string_view path) {
  return Format("%s cannot be created.\r\nPlease choose another filename.", {path});
}

std::string ImportSummaryText(const TInputs& inputs, std::string_view storage_display_name) {
  std::map<std::string, int64_t> counts;
  CountInputKinds(inputs, counts);
  std::string text = "Import ";
  for (const auto& [kind, count] : counts) {
    text += Format("<b>%s %s,</b> ",
                   {Format("%.0n", {static_cast<double>(count)}), StringPlural(kind, count)});
  }
  text += Format(" into <b>%s.</b>", {EncodeHTML(storage_display_name)});
  return text;
}
