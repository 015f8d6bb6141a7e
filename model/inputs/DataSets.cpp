#include "model/inputs/DataSets.h"

#include <utility>

#include "platform/OdbcQueries.h"

namespace {

class TOdbcDataSet : public TDataSet {
 public:
  void Open(const std::string& connection, int32_t timeout_seconds, const std::string& command,
            const std::vector<std::string>& parameters) override {
    try {
      query_.Open(connection, timeout_seconds, command, parameters);
    } catch (const platform::OdbcError& e) {
      throw EDataSet("Open", e.what());
    }
  }
  bool Next() override {
    try {
      return query_.Next();
    } catch (const platform::OdbcError& e) {
      throw EDataSet("Next", e.what());
    }
  }
  bool HasField(std::string_view name) const override { return query_.ColumnIndex(name) >= 0; }
  std::string Field(std::string_view name) override {
    const int column = query_.ColumnIndex(name);
    if (column < 0) throw EDataSet("Field", "Field '" + std::string(name) + "' not found");
    try {
      return query_.Text(column).value_or(std::string());
    } catch (const platform::OdbcError& e) {
      throw EDataSet("Field", e.what());
    }
  }
  void Close() override { query_.Close(); }

 private:
  platform::OdbcQuery query_;
};

TDataSetMaker& InstalledMaker() {
  static TDataSetMaker maker;
  return maker;
}

}  // namespace

std::unique_ptr<TDataSet> MakeDataSet() {
  if (InstalledMaker()) return InstalledMaker()();
  return std::make_unique<TOdbcDataSet>();
}

TDataSetMaker SetDataSetMaker(TDataSetMaker maker) {
  return std::exchange(InstalledMaker(), std::move(maker));
}
