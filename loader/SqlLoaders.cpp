/*
 * Chooses a format for a database table, keeps it by table name and hands it out prepared. The
 * derived constructors register the candidate classes; FormatFor looks for a kept format, calls
 * DetectFormat when there is none, and has PrepareFormat apply the loader's settings at each
 * hand-out. A changed default format name does not touch a kept format: detection runs again for
 * that table only once Reset, Assign or a read through Define has emptied formats_.
 */
#include "loader/SqlLoaders.h"

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "loader/SqlColumnMaps.h"
#include "model/inputs/SQLTables.h"

namespace {

// The byte count of the column block an older loader stored after "Hash".
constexpr int32_t kOlderSqlFieldsBytes = 84;

// "WebLog" and "weblog" give the same key, so tables whose names differ only in ASCII case share
// one format.
std::string SqlLoaderKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = AsciiLower(c);
  return key;
}

}  // namespace

TBaseSQLLoader::TBaseSQLLoader()
    : hash_(MakeRef<TFormatHash>()), format_classes_(MakeRef<TSQLFormatClasses>()) {}

TBaseSQLLoader::~TBaseSQLLoader() = default;

void TBaseSQLLoader::UpdateColumnNames(const TSqlColumnNames& names) {
  for (std::size_t i = 0; i < names.size(); ++i) UpdateColumnName(static_cast<int>(i), names[i]);
}

// An equal name leaves default_fields_ alone; an attribute outside 0 to 20 makes at() throw before
// anything changes.
void TBaseSQLLoader::UpdateColumnName(int attribute, std::string_view name) {
  std::string& current = column_names_.at(static_cast<std::size_t>(attribute));
  if (current == name) return;
  current.assign(name);
  default_fields_ = false;
}

bool TBaseSQLLoader::Accepts(const TAdvClassInfo& input_class) const {
  return input_class.IsClassByName(TSQLTable::ClassInfo());
}

TFormat* TBaseSQLLoader::FormatFor(TInput& input) {
  if (!Accepts(input.ClassType())) return nullptr;
  auto* table = AdvCast<TSQLTable>(&input);
  if (!table) return nullptr;
  hash_->ForceName(input.Name());
  // The subscript inserts a null entry for a new name, which the next line fills through the
  // reference; if detection finds nothing the entry stays null and the next call detects again.
  TRef<TSQLFormat>& format = formats_[SqlLoaderKey(input.Name())];
  if (!format) format = DetectFormat(*table);
  if (!format) return nullptr;
  // Set on each call because a kept format may last have served another input object of the same
  // name.
  format->SetTable(table);
  PrepareFormat(*format);
  return format.get();
}

TRef<TSQLFormat> TBaseSQLLoader::DetectFormat(TSQLTable& table) {
  const TSQLFormatClasses& classes = *format_classes_;
  if (classes.Count() == 0) Error("Format", "No formats are registered with this loader.");
  auto make = [](TAdvClass format_class) {
    // The unchecked cast relies on RegisterFormat refusing classes that do not descend from
    // TSQLFormat.
    return TRef<TSQLFormat>(static_cast<TSQLFormat*>(format_class->CreateInstance()));
  };
  if (!default_format_.empty()) {
    // A default name that no registered class bears falls through to the steps below.
    const int32_t index = classes.IndexByName(default_format_);
    if (index >= 0) return make(classes.GetClass(index));
  }
  if (classes.Count() == 1) return make(classes.GetClass(0));
  for (int32_t i = 0; i < classes.Count(); ++i) {
    TRef<TSQLFormat> format = make(classes.GetClass(i));
    if (format->RecogniseTable(table)) return format;
  }
  return nullptr;
}

void TBaseSQLLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  auto* sql_format = AdvCast<TSQLFormat>(&format);
  if (!sql_format) return;
  if (!default_fields_) sql_format->SetColumnNames(column_names_);
  sql_format->SetTimestampColumn(timestamp_field_);
}

void TBaseSQLLoader::RegisterFormat(const TFormatClass& format_class) {
  if (!format_class.info || !format_class.info->InheritsFrom(TSQLFormat::ClassInfo()))
    Error("RegisterFormat", "Not an SQL format class");
  format_classes_->AddFormat(format_class);
  Factory().Register(format_class.info);
}

void TBaseSQLLoader::Reset() {
  inherited::Reset();
  hash_->Clear();
  formats_.clear();
}

void TBaseSQLLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* loader = static_cast<const TBaseSQLLoader*>(source);
  hash_->Assign(loader->hash_.get());
  // Formats made under the old settings are dropped; the registered classes are not copied, so
  // this loader goes on detecting among its own.
  formats_.clear();
  column_names_ = loader->column_names_;
  default_fields_ = loader->default_fields_;
  default_format_ = loader->default_format_;
  timestamp_field_ = loader->timestamp_field_;
}

void TBaseSQLLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Hash").DefineObject(hash_);
  if (!hash_) hash_ = MakeRef<TFormatHash>();  // a stored nil
  const bool reading = IsA<TAdvReader>(&filer);
  if (reading) formats_.clear();
  if (reading && filer.Peek() == TAdvFilerType::Binary) {
    // An older loader's column block: its names are kept as they are.
    std::string older;
    filer.Field("Fields").DefineBinaryBytes(older, kOlderSqlFieldsBytes);
  } else {
    for (std::size_t i = 0; i < column_names_.size(); ++i) {
      filer.Field(kSqlAttributeNames[i]).DefineString(column_names_[i]);
    }
  }
  filer.Field("Default").DefineString(default_format_);
  filer.Field("TimeStamp").DefineString(timestamp_field_);
  // Writing stores the flag without peeking; a read with no boolean next leaves default_fields_ as
  // it was, true in a new loader.
  if (!reading || filer.Peek() == TAdvFilerType::Boolean) {
    filer.Field("DefaultFields").DefineBoolean(default_fields_);
  }
}

// DetectFormat tries the classes in this order, so where two recognise the same table the earlier
// one wins.
TSqlLoader::TSqlLoader() {
  RegisterFormat<TSQLTrendFormat>();
  RegisterFormat<TSqlWebsenseFormat>();
  RegisterFormat<TSQLISAFormat>();
  RegisterFormat<TSqlIsa2004EEWeb>();
  RegisterFormat<TSqlIsa2004EEFws>();
  RegisterFormat<TSqlIsa2004SEWeb>();
  RegisterFormat<TSqlIsa2004SEFws>();
  RegisterFormat<TSqlIsa2004SEWebMsde>();
  RegisterFormat<TSqlIsa2004SEFwsMsde>();
  RegisterFormat<TSQLProxyFormat>();
}

TNsureLoader::TNsureLoader() {
  RegisterFormat<TNsureBMCommonFormat>();
  RegisterFormat<TNsureBMExtendedFormat>();
}
