/*
 * Holds what the SQL layers for each kind of server share: connection settings, running a
 * statement, and taking apart server names, table names and numbers. Query opens a new data set on
 * the string that the virtual GetConnectionString builds, hands each row to a callback and closes
 * it; QueryValue is built on top of it. The base answers about tables are neutral (0 or false) for
 * subclasses to override. Driver names sit in one table used by the whole program.
 */
#include "model/inputs/DbLayers.h"

#include <array>
#include <mutex>

#include "foundation/support/AdvStrings.h"
#include "model/inputs/DataSets.h"
#include "model/inputs/MsSqlLayers.h"
#include "model/inputs/MySqlLayers.h"
#include "platform/OdbcQueries.h"

namespace {

std::array<std::string, 2>& DriverNames() {
  // Indexed by the value of TSqlKind, so the order must follow the enum, and a new kind needs a
  // larger array and its own name here.
  static std::array<std::string, 2> names = {"FreeTDS", "MariaDB Unicode"};
  return names;
}

// One bracketed part at `at`; false when the text there is not one.
bool ReadBracketed(std::string_view text, std::size_t& at, std::string& part) {
  if (at >= text.size() || text[at] != '[') return false;
  part.clear();
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] != ']') {
      // A doubled "]]" stands for one "]" inside the name: "[a]].b]" gives "a].b" and leaves `at`
      // at 7, just past the closing bracket. On failure `at` does not move, but `part` may hold a
      // piece of the text.
      part += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == ']') {
      part += ']';
      ++i;
    } else {
      at = i + 1;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string SqlDriverName(TSqlKind kind) { return DriverNames()[static_cast<std::size_t>(kind)]; }

void SetSqlDriverName(TSqlKind kind, std::string_view name) {
  DriverNames()[static_cast<std::size_t>(kind)].assign(name);
}

std::string TDbLayer::Configure(std::string_view server, std::string_view database,
                                std::string_view user, std::string_view password) {
  server_.assign(server);
  database_.assign(database);
  user_.assign(user);
  password_.assign(password);
  // Called after the four fields are stored, because a subclass builds the string from them.
  return GetConnectionString();
}

int64_t TDbLayer::CountRows(std::string_view /*database*/, std::string_view /*table*/) { return 0; }
int64_t TDbLayer::EstimateSize(std::string_view /*database*/, std::string_view /*table*/) {
  return 0;
}
bool TDbLayer::HasColumn(std::string_view /*table*/, std::string_view /*column*/) { return false; }

std::string TDbLayer::TableNameOnly(std::string_view table) { return SplitTableName(table).name; }

void TDbLayer::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TDbLayer*>(source);
  server_ = other->server_;
  database_ = other->database_;
  user_ = other->user_;
  password_ = other->password_;
  timeout_ = other->timeout_;
}

void TDbLayer::Query(const std::string& command, const std::vector<std::string>& parameters,
                     const std::function<void(TDataSet&)>& row) const {
  std::unique_ptr<TDataSet> data = MakeDataSet();
  // Outside the try, so a failed Open passes on without a Close and the data set is simply
  // destroyed.
  data->Open(GetConnectionString(), timeout_, command, parameters);
  try {
    while (data->Next()) row(*data);
  } catch (...) {
    data->Close();
    throw;
  }
  data->Close();
}

std::string TDbLayer::QueryValue(const std::string& command,
                                 const std::vector<std::string>& parameters,
                                 std::string_view field) const {
  std::string value;
  bool first = true;
  Query(command, parameters, [&](TDataSet& row) {
    // The callback cannot stop the loop, so later rows are still read and then ignored. A NULL in
    // the first row gives an empty text, just as no row does.
    if (first) value = row.Field(field);
    first = false;
  });
  return value;
}

std::string TDbLayer::ServerPart() const {
  const std::size_t colon = server_.rfind(':');
  // "db1:3307" splits into server "db1" and port "3307". "db1:" has no digits after the colon and
  // "::1" has more than one colon, so both are taken whole as the server.
  const bool has_port = colon != std::string::npos && colon + 1 < server_.size() &&
                        server_.find_first_not_of("0123456789", colon + 1) == std::string::npos &&
                        server_.find(':') == colon;
  if (!has_port) return "SERVER=" + platform::OdbcQuoteValue(server_);
  return "SERVER=" + platform::OdbcQuoteValue(server_.substr(0, colon)) +
         ";PORT=" + platform::OdbcQuoteValue(server_.substr(colon + 1));
}

TAdvFactory& SqlLayerFactory() {
  // The static's initialiser runs once, even when several threads make the first call together.
  static TAdvFactory* factory = [] {
    auto* made = new TAdvFactory();  // lives for the program
    made->RegisterArray({&TMsSqlLayer::ClassInfo(), &TMySqlLayer::ClassInfo()});
    return made;
  }();
  return *factory;
}

TSqlTableName SplitTableName(std::string_view table) {
  TSqlTableName result;
  if (!table.empty() && table[0] == '[') {
    std::size_t at = 0;
    std::string first;
    if (ReadBracketed(table, at, first)) {
      if (at == table.size()) {
        result.name = first;
        return result;
      }
      std::string second;
      // `at` is below the size here, as the equal case has returned. For "[dbo].[Hits]" it is 5 at
      // the dot, 6 for the second part and 12 at the end. "[a].[b].[c]" has text left over and
      // falls through to be taken whole as the name.
      if (table[at] == '.' && ReadBracketed(table, ++at, second) && at == table.size()) {
        result.owner = first;
        result.name = second;
        return result;
      }
    }
    result.name.assign(table);
    return result;
  }
  result.name.assign(table);
  return result;
}

int64_t LeadingInteger(std::string_view text) {
  const std::string trimmed = StringTrim(text);
  int64_t value = 0;
  for (char c : trimmed) {
    // "1024 KB" gives 1024; "-5" gives 0, because the sign already ends the digits.
    if (c < '0' || c > '9') break;
    // Stops while value * 10 + 9 still fits in 64 bits, so the next line cannot overflow; the
    // digits read so far are the answer.
    if (value > (INT64_MAX - 9) / 10) break;
    value = value * 10 + (c - '0');
  }
  return value;
}
