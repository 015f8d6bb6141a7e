#include "app/modules/InputFactories.h"

#include "foundation/objects/AsciiCase.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/SQLTables.h"
#include "model/inputs/ZipContainers.h"

void TInputFactory::Register(TAdvClass input_class, std::string_view caption,
                             std::string_view dialog_class) {
  if (!input_class) Error("Register", "No input class");
  if (IndexOfName(input_class->name) >= 0) {
    Error("Register", "Input class " + std::string(input_class->name) + " already registered");
  }
  entries_.push_back({input_class, std::string(caption), std::string(dialog_class)});
}

int32_t TInputFactory::IndexOf(const TInput& input) const {
  return IndexOfName(input.ClassType().name);
}

int32_t TInputFactory::IndexOfName(std::string_view class_name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (AsciiEqualsIgnoreCase(entries_[i].input_class->name, class_name)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

int32_t TInputFactory::IndexOfClass(TAdvClass input_class) const {
  return input_class ? IndexOfName(input_class->name) : -1;
}

const TInputFactoryEntry& TInputFactory::GetEntry(int32_t index) const {
  if (index < 0 || index >= Count()) {
    Error("GetEntry", "Index " + std::to_string(index) + " out of range");
  }
  return entries_[static_cast<std::size_t>(index)];
}

void TInputFactory::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (auto* factory = AdvCast<TInputFactory>(source)) entries_ = factory->entries_;
}

void RegisterInputClasses(TInputFactory& factory) {
  factory.Register(&TGenericFile::ClassInfo(), "File", "TdlgFile");
  factory.Register(&TGZipFile::ClassInfo(), "GZIP File", "TdlgGZipFile");
  factory.Register(&TBzipFile::ClassInfo(), "Bzip2 File", "TdlgFile");
  factory.Register(&TGenericFolder::ClassInfo(), "Folder", "TdlgFolder");
  factory.Register(&TMsSqlServer::ClassInfo(), "Microsoft SQL Server", "TdlgSQLServer");
  factory.Register(&TMySqlServer::ClassInfo(), "MySQL Server", "TdlgSQLServer");
  factory.Register(&TSQLTable::ClassInfo(), "Table", "TdlgSQLTable");
  factory.Register(&TZipContained::ClassInfo(), "File", "TdlgFile");
  factory.Register(&TZipContainer::ClassInfo(), "Zip file", "TdlgZipfile");
  factory.Register(&TMsSqlHost::ClassInfo(), "Microsoft SQL Server", "TdlgSqlHost");
  factory.Register(&TMySqlHost::ClassInfo(), "MySQL Server", "TdlgSqlHost");
}
