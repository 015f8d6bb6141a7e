#include "model/inputs/SQLTables.h"

#include <limits>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvDates.h"
#include "model/inputs/DbLayers.h"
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
  } catch (const std::exception&) {
    return false;
  }
}

void TSQLTable::Reset() {
  inherited::Reset();
  position_ = 0;
  last_row_.clear();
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
}
