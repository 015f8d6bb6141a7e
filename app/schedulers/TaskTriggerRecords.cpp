/*
 * Converts trigger records between struct, byte and hex form, and checks the text form of a task's
 * Unique. Encoding and decoding walk the same field order with a running offset, so both lists
 * must change together: ten words, four dwords, eight single bytes and two words make 20 + 16 + 8
 * + 4 = 48 bytes. The hex functions build on these two.
 */
#include "app/schedulers/TaskTriggerRecords.h"

#include "foundation/support/AdvStrings.h"

namespace {

// Little-endian field writer and reader over the 48 bytes.
struct TriggerBytesCursor {
  uint8_t* bytes;
  std::size_t at = 0;
  void Put(uint32_t value, std::size_t size) {
    // Lowest byte first whatever the host's order: 0x1234 with size 2 is stored as 34, 12. The
    // callers' sizes must add up to no more than the array holds.
    for (std::size_t i = 0; i < size; ++i) bytes[at++] = static_cast<uint8_t>(value >> (8 * i));
  }
};

struct TriggerBytesReader {
  const uint8_t* bytes;
  std::size_t at = 0;
  uint32_t Get(std::size_t size) {
    uint32_t value = 0;
    // Widened before the shift, so that a top byte of 0x80 or more does not land in the sign bit
    // of an int.
    for (std::size_t i = 0; i < size; ++i) value |= uint32_t{bytes[at++]} << (8 * i);
    return value;
  }
  uint16_t Word() { return static_cast<uint16_t>(Get(2)); }
};

}  // namespace

std::array<uint8_t, kTriggerRecordSize> EncodeTriggerRecord(const TTaskTriggerRecord& record) {
  std::array<uint8_t, kTriggerRecordSize> bytes{};
  TriggerBytesCursor out{bytes.data()};
  for (uint16_t word : {record.size, record.reserved1, record.begin_year, record.begin_month,
                        record.begin_day, record.end_year, record.end_month, record.end_day,
                        record.start_hour, record.start_minute})
    out.Put(word, 2);
  for (uint32_t dword : {record.duration_minutes, record.interval_minutes, record.flags, record.kind})
    out.Put(dword, 4);
  for (uint8_t byte : record.type_union) out.Put(byte, 1);
  out.Put(record.reserved2, 2);
  out.Put(record.random_minutes, 2);
  return bytes;
}

TTaskTriggerRecord DecodeTriggerRecord(const std::array<uint8_t, kTriggerRecordSize>& bytes) {
  TTaskTriggerRecord record;
  TriggerBytesReader in{bytes.data()};
  for (uint16_t* word : {&record.size, &record.reserved1, &record.begin_year, &record.begin_month,
                         &record.begin_day, &record.end_year, &record.end_month, &record.end_day,
                         &record.start_hour, &record.start_minute})
    *word = in.Word();
  for (uint32_t* dword : {&record.duration_minutes, &record.interval_minutes, &record.flags,
                          &record.kind})
    *dword = in.Get(4);
  for (uint8_t& byte : record.type_union) byte = static_cast<uint8_t>(in.Get(1));
  record.reserved2 = in.Word();
  record.random_minutes = in.Word();
  return record;
}

std::string TriggerRecordToHex(const TTaskTriggerRecord& record) {
  const auto bytes = EncodeTriggerRecord(record);
  return BytesToHex(bytes.data(), bytes.size());
}

std::optional<TTaskTriggerRecord> TriggerRecordFromHex(std::string_view text) {
  // The exact length keeps the pair indexing below in range. Field values are not judged here: a
  // kind of 9 decodes as it stands, and the schedule rules then find it not due.
  if (text.size() != kTriggerRecordSize * 2) return std::nullopt;
  std::array<uint8_t, kTriggerRecordSize> bytes{};
  for (std::size_t i = 0; i < kTriggerRecordSize; ++i) {
    if (!HexPairToByte(text[2 * i], text[2 * i + 1], bytes[i])) return std::nullopt;
  }
  return DecodeTriggerRecord(bytes);
}

bool IsTaskUniqueText(std::string_view text) {
  if (text.size() != 16) return false;
  uint8_t value = 0;
  for (char c : text)
    if (!HexDigitTryValue(c, value)) return false;
  return true;
}
