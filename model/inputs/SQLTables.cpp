#include "model/inputs/SQLTables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvDates.h"
#include "model/inputs/DataSets.h"
#include "model/inputs/DbLayers.h"
#include "model/inputs/MySqlLayers.h"
#include "model/inputs/SQLServers.h"

namespace {

// Digits of `text` at [at, at + count) as a number; false when any is not.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

constexpr char kSqlTableHexDigits[] = "0123456789abcdef";

}  // namespace

double SqlTextToDateTime(std::string_view text) {
  int year = 0;
  int month = 0;
  int day = 0;
  if (!ReadDigits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || text[7] != '-' ||
      !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day)) {
    return -1;
  }
  TDateTime date = 0;
  if (!DateTryEncode(year, month, day, date)) return -1;
  if (text.size() < 19) return date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  if (!ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
      !ReadDigits(text, 17, 2, second)) {
    return -1;
  }
  if (text.size() >= 23 && text[19] == '.') ReadDigits(text, 20, 3, millisecond);
  TDateTime time = 0;
  if (!TimeTryEncode(hour, minute, second, millisecond, time)) return -1;
  return date + time;
}

TSQLTable::TSQLTable() = default;

TRef<TDbLayer> TSQLTable::ParentLayer() const {
  if (const auto* server = AdvCast<const TSQLServer>(Parent())) {
    if (server->UsesIntegratedLogin()) throw EInput(this, "Layer", kIntegratedLoginRefused);
    return TRef<TDbLayer>::Linked(server->Layer());
  }
  if (const auto* database = AdvCast<const TSqlDatabase>(Parent())) {
    const auto* host = AdvCast<const TSqlHost>(database->Parent());
    if (host && host->UsesIntegratedLogin()) throw EInput(this, "Layer", kIntegratedLoginRefused);
    if (TDbLayer* host_layer = database->GetHostLayer()) {
      TRef<TDbLayer> layer(AdvClone(host_layer));
      layer->SetDatabase(database->Name());
      return layer;
    }
  }
  throw EInput(this, "Layer", "Table input without a database server.");
}

bool TSQLTable::Verify() {
  try {
    TRef<TDbLayer> layer = ParentLayer();
    const std::string database = layer->Database();
    try {
      rows_ = layer->CountRows(database, Name());
    } catch (const std::exception&) {  // the count is only shown
    }
    try {
      size_ = layer->EstimateSize(database, Name());
    } catch (const std::exception&) {  // the size is only shown
    }
    modified_ = -1;
    if (timestamp_field_.empty() || !layer->HasColumn(Name(), timestamp_field_)) return true;
    const std::string newest =
        layer->QueryValue("SELECT MAX(" + layer->QuoteName(timestamp_field_) +
                              ") AS Modified FROM " + layer->QuoteName(Name()),
                          {}, "Modified");
    modified_ = SqlTextToDateTime(newest);
    return true;
  } catch (const std::exception& e) {
    // The user hears why the table is passed over.
    Issues()->AddFileFailure(e);
    return false;
  }
}

void TSQLTable::Reset() {
  inherited::Reset();
  position_ = 0;
  last_row_.clear();
  last_row_hashes_.clear();
  Issues()->Clear();
}

void TSQLTable::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TSQLTable*>(source);
  fields_ = other->fields_;
  timestamp_field_ = other->timestamp_field_;
  modified_ = other->modified_;
  rows_ = other->rows_;
  size_ = other->size_;
  position_ = other->position_;
  last_row_ = other->last_row_;
  bytes_per_row_ = other->bytes_per_row_;
  last_row_hashes_ = other->last_row_hashes_;
}

void TSQLTable::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Modified").DefineReal(modified_);
  const bool reading = IsA<TAdvReader>(&filer);
  if (reading ? filer.Peek() == TAdvFilerType::Integer64
              : (rows_ > std::numeric_limits<int32_t>::max() ||
                 rows_ < std::numeric_limits<int32_t>::min())) {
    filer.Field("Rows").DefineInteger64(rows_);
  } else {
    auto narrow = static_cast<int32_t>(rows_);
    filer.Field("Rows").DefineInteger(narrow);
    rows_ = narrow;
  }
  filer.Field("Size").DefineInteger64(size_);
  filer.Field("Position").DefineInteger64(position_);
  filer.Field("LastRow").DefineString(last_row_);
  // The hashes of the rows at the last row's time: a key of its own after
  // the older layout's last, there only when such rows were read.
  if (reading) {
    last_row_hashes_.clear();
    if (filer.Peek() != TAdvFilerType::String) return;
    std::string text;
    filer.Field("LastRowHashes").DefineString(text);
    for (std::string_view rest = text; rest.size() >= 16;) {
      uint64_t hash = 0;
      bool valid = true;
      for (std::size_t i = 0; i < 16; ++i) {
        const char* digit = std::strchr(kSqlTableHexDigits, rest[i]);
        valid = valid && rest[i] != '\0' && digit != nullptr;
        hash = hash << 4 | static_cast<uint64_t>(valid ? digit - kSqlTableHexDigits : 0);
      }
      if (valid) last_row_hashes_.push_back(hash);
      rest.remove_prefix(std::min<std::size_t>(rest.size(), 17));
    }
    return;
  }
  if (last_row_hashes_.empty()) return;
  std::string text;
  for (const uint64_t hash : last_row_hashes_) {
    if (!text.empty()) text += ',';
    for (int shift = 60; shift >= 0; shift -= 4) text += kSqlTableHexDigits[(hash >> shift) & 15];
  }
  filer.Field("LastRowHashes").DefineString(text);
}

// --- Reading rows -----------------------------------------------------------------

namespace {

bool SqlTableSameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The names of a select list ("a,b"), blanks around each dropped.
std::vector<std::string_view> SqlTableFieldNames(std::string_view fields) {
  std::vector<std::string_view> names;
  while (!fields.empty()) {
    const std::size_t comma = fields.find(',');
    std::string_view name = fields.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) names.push_back(name);
    if (comma == std::string_view::npos) break;
    fields.remove_prefix(comma + 1);
  }
  return names;
}

}  // namespace

namespace {

// Appends the stamp text of a database time; false, nothing appended, when
// the text is no time.
bool AppendSqlStamp(std::string_view text, std::string& out) {
  if (text.size() < 19 || SqlTextToDateTime(text.substr(0, 19)) < 0) return false;
  out.append(text.substr(0, 19));
  out += '.';
  const bool fraction = text.size() > 19 && text[19] == '.';
  for (std::size_t at = 20; at < 23; ++at) {
    const bool digit = fraction && at < text.size() && text[at] >= '0' && text[at] <= '9';
    out += digit ? text[at] : '0';
  }
  return true;
}

}  // namespace

std::string SqlStampText(std::string_view text) {
  std::string stamp;
  AppendSqlStamp(text, stamp);
  return stamp;
}

TSQLTable::~TSQLTable() = default;

void TSQLTable::SetFields(std::string_view fields) {
  if (fields == fields_) return;
  fields_.assign(fields);
  if (open_) BuildQuery();
}

void TSQLTable::SetTimestampField(std::string_view field) {
  if (field == timestamp_field_) return;
  timestamp_field_.assign(field);
  if (open_) BuildQuery();
}

bool TSQLTable::ReadsInChunks() const { return mysql_ && !timestamp_field_.empty(); }

TRef<TDbLayer> TSQLTable::ConfiguredLayer() {
  // A server input's layer takes the server's settings when its connection
  // is asked for.
  if (auto* server = AdvCast<TSQLServer>(Parent())) server->GetConnection();
  return ParentLayer();
}

void TSQLTable::BuildQuery() {
  TRef<TDbLayer> layer = ConfiguredLayer();
  mysql_ = IsA<TMySqlLayer>(layer.get());
  // Every name quoted by the layer: a name can hold a quote, a blank or a
  // comment of its own.
  std::string select;
  bool has_timestamp = false;
  if (fields_ == "*") {
    select = "*";
  } else {
    for (std::string_view name : SqlTableFieldNames(fields_)) {
      if (!select.empty()) select += ',';
      select += layer->QuoteName(name);
      has_timestamp = has_timestamp || SqlTableSameName(name, timestamp_field_);
    }
    if (select.empty()) select = "*";
  }
  query_parameters_.clear();
  if (timestamp_field_.empty()) {
    query_text_ = "SELECT " + select + " FROM " + layer->QuoteName(Name());
    return;
  }
  const std::string stamp = layer->QuoteName(timestamp_field_);
  if (!has_timestamp) select += ", " + stamp;
  query_text_ = "SELECT " + select + " FROM " + layer->QuoteName(Name());
  if (!last_row_.empty()) {
    // The time goes as a parameter. SQL Server reads "yyyy-MM-ddThh:..." the
    // same under every date format and language; MySQL reads the stored form.
    std::string parameter = last_row_;
    if (!mysql_ && SqlStampText(parameter) == parameter) parameter[10] = 'T';
    query_text_ += " WHERE " + stamp + " >= ?";
    query_parameters_.push_back(std::move(parameter));
  }
  query_text_ += " ORDER BY " + stamp + " ASC";
  if (ReadsInChunks()) {
    // The rows at the last row's time come again first; the chunk holds
    // them and kMySqlChunkRows more, so every chunk moves on.
    chunk_limit_ = kMySqlChunkRows + static_cast<int64_t>(last_row_hashes_.size());
    query_text_ += " LIMIT " + std::to_string(chunk_limit_);
    // Rows without a time sort first and set no last row: until a row with
    // a time is read, the chunks move on by the rows read, never by a time.
    if (last_row_.empty() && position_ > 0) query_text_ += " OFFSET " + std::to_string(position_);
  }
}

void TSQLTable::Open() {
  open_ = true;
  has_row_ = false;
  columns_listed_ = false;
  BuildQuery();
  inherited::Open();
}

void TSQLTable::Close() {
  if (query_) query_->Close();
  has_row_ = false;
  open_ = false;
  inherited::Close();
}

void TSQLTable::Commit() {
  Issues()->Clear();
  inherited::Commit();
}

void TSQLTable::Resume() {
  if (Hits() > 0 && timestamp_field_.empty()) open_ = false;
}

void TSQLTable::OpenQuery() {
  TRef<TDbLayer> layer = ConfiguredLayer();
  connection_ = layer->GetConnectionString();
  timeout_ = layer->Timeout();
  if (!open_) return;
  RunQuery();
  Advance();
}

void TSQLTable::RunQuery() {
  BuildQuery();
  if (!query_) query_ = MakeDataSet();
  query_->Close();
  query_->OpenCursor(connection_, timeout_, query_text_, query_parameters_);
  timestamp_column_ = timestamp_field_.empty() ? -1 : query_->ColumnIndex(timestamp_field_);
  to_pass_over_ = last_row_hashes_;
  std::sort(to_pass_over_.begin(), to_pass_over_.end());
  chunk_rows_ = 0;
  // Without a last row's time the query starts at the first row: the rows
  // read before (no time, or no time column) come again first. A MySQL
  // chunk starts after them itself.
  to_skip_ = last_row_.empty() && !ReadsInChunks() ? position_ : 0;
}

void TSQLTable::Advance() {
  for (;;) {
    // No row stands while the fetch runs: a fetch that raises ends reading.
    has_row_ = false;
    has_row_ = query_ && query_->NextRow();
    if (!has_row_) {
      // A full chunk: the next one starts at the last row's time.
      if (!ReadsInChunks() || chunk_rows_ < chunk_limit_) return;
      RunQuery();
      continue;
    }
    ++chunk_rows_;
    if (to_skip_ > 0) {
      --to_skip_;
      continue;
    }
    if (to_pass_over_.empty() || timestamp_column_ < 0 || CurrentStamp() != last_row_) return;
    const auto found =
        std::lower_bound(to_pass_over_.begin(), to_pass_over_.end(), CurrentRowHash());
    if (found == to_pass_over_.end() || *found != CurrentRowHash()) return;
    to_pass_over_.erase(found);  // read before: once for each time it was
  }
}

const std::string& TSQLTable::CurrentStamp() {
  stamp_.clear();
  if (timestamp_column_ < 0 || !has_row_ || query_->IsNull(timestamp_column_)) return stamp_;
  const std::string_view value = query_->Value(timestamp_column_);
  if (!AppendSqlStamp(value, stamp_)) stamp_.assign(value);
  return stamp_;
}

bool TSQLTable::RowHasTime() const {
  return timestamp_column_ < 0 || !has_row_ || !query_->IsNull(timestamp_column_);
}

uint64_t TSQLTable::CurrentRowHash() const {
  // FNV-1a over the values, each ended by a byte that tells NULL apart.
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](unsigned char c) {
    hash ^= c;
    hash *= 1099511628211ull;
  };
  const int count = query_->ColumnCount();
  for (int column = 0; column < count; ++column) {
    for (const char c : query_->Value(column)) mix(static_cast<unsigned char>(c));
    mix(query_->IsNull(column) ? 0xFF : 0x1F);
  }
  return hash;
}

void TSQLTable::NextRow() {
  if (!has_row_) return;
  if (timestamp_column_ >= 0) {
    const std::string& stamp = CurrentStamp();
    if (!stamp.empty()) {
      if (stamp != last_row_) {
        last_row_ = stamp;
        last_row_hashes_.clear();
      }
      last_row_hashes_.push_back(CurrentRowHash());
    }
  }
  ++position_;
  Advance();
}

bool TSQLTable::HasField(std::string_view name) {
  if (name.empty()) return false;
  if (!columns_listed_) {
    TRef<TDbLayer> layer = ConfiguredLayer();
    layer->ListColumns(layer->Database(), Name(), columns_);
    columns_listed_ = true;
  }
  return std::any_of(columns_.begin(), columns_.end(),
                     [&](const std::string& column) { return SqlTableSameName(column, name); });
}

double TSQLTable::GetProgress() const {
  if (rows_ <= 0) return 0;
  return static_cast<double>(Hits()) / static_cast<double>(rows_);
}

int64_t TSQLTable::GetUsed() const {
  const int64_t count = (bytes_per_row_ > 0 && size_ == -1)
                            ? bytes_per_row_ * static_cast<int64_t>(Hits())
                            : size_;
  return static_cast<int64_t>(std::llround(static_cast<double>(count) * GetProgress()));
}
