/*
 * Finds a domain's controller by asking DNS for SRV records, parsing the raw answer and choosing
 * one target. The query is passed in as a function, so parsing and choice do not depend on the
 * resolver. The parsing helpers share one pattern: a cursor into the whole message, moved past
 * what was read, and false as soon as a read would leave the message.
 */
#include "platform/ServiceRecords.h"

#include <arpa/nameser.h>
#include <netinet/in.h>
#include <resolv.h>

#include <algorithm>
#include <array>

namespace platform {

namespace {

constexpr size_t kDnsHeaderSize = 12;
constexpr uint16_t kDnsTypeSrv = 33;
// Bounds the jumps within one name; without it, a pointer that leads back to itself would loop
// forever.
constexpr int kMaxNamePointers = 16;

// Reads a big-endian 16-bit number, so the bytes 0x01 0x85 give 389. On failure neither `at` nor
// `value` changes.
bool ReadDnsShort(std::string_view message, size_t& at, uint16_t& value) {
  if (at + 2 > message.size()) return false;
  value = static_cast<uint16_t>((static_cast<uint8_t>(message[at]) << 8) |
                                static_cast<uint8_t>(message[at + 1]));
  at += 2;
  return true;
}

// The name at `at` (labels joined by '.'); `at` moves past it in the
// message. False for a damaged name.
bool ReadDnsName(std::string_view message, size_t& at, std::string& name) {
  name.clear();
  size_t cursor = at;
  bool jumped = false;
  for (int pointers = 0;;) {
    if (cursor >= message.size()) return false;
    const auto length = static_cast<uint8_t>(message[cursor]);
    if ((length & 0xC0) == 0xC0) {
      if (cursor + 1 >= message.size() || ++pointers > kMaxNamePointers) return false;
      // Only the first pointer sets `at`: in the message the name ends after those two bytes,
      // wherever the jumps lead.
      if (!jumped) at = cursor + 2;
      jumped = true;
      // The low 14 bits are an offset from the message start: 0xC0 0x0C continues at byte 12, just
      // past the header.
      cursor = static_cast<size_t>(((length & 0x3F) << 8) | static_cast<uint8_t>(message[cursor + 1]));
      continue;
    }
    // The top bits 01 and 10 mark neither a plain label nor a pointer.
    if ((length & 0xC0) != 0) return false;
    ++cursor;
    if (length == 0) break;
    if (cursor + length > message.size() || name.size() + length + 1 > 255) return false;
    if (!name.empty()) name += '.';
    name.append(message.substr(cursor, length));
    cursor += length;
  }
  if (!jumped) at = cursor;
  return true;
}

bool IsServiceTargetName(std::string_view name) {
  if (name.empty() || name.size() > 253) return false;
  for (char c : name) {
    const bool fit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_';
    if (!fit) return false;
  }
  return true;
}

}  // namespace

bool ParseServiceAnswer(std::string_view message, std::vector<TServiceRecord>& records) {
  // Skips the id and the flags; the question and answer counts follow at bytes 4 and 6.
  size_t at = 4;
  uint16_t questions = 0, answers = 0;
  if (message.size() < kDnsHeaderSize || !ReadDnsShort(message, at, questions) ||
      !ReadDnsShort(message, at, answers)) {
    return false;
  }
  at = kDnsHeaderSize;
  std::string name;
  for (uint16_t i = 0; i < questions; ++i) {
    if (!ReadDnsName(message, at, name) || at + 4 > message.size()) return false;
    // Passes over the question's type and class.
    at += 4;
  }
  for (uint16_t i = 0; i < answers; ++i) {
    uint16_t type = 0, klass = 0, length = 0, ttl_high = 0, ttl_low = 0;
    if (!ReadDnsName(message, at, name) || !ReadDnsShort(message, at, type) ||
        !ReadDnsShort(message, at, klass) || !ReadDnsShort(message, at, ttl_high) ||
        !ReadDnsShort(message, at, ttl_low) || !ReadDnsShort(message, at, length) ||
        at + length > message.size()) {
      return false;
    }
    // The next record starts here whatever this one's data holds, so other types can be skipped
    // unread.
    const size_t end = at + length;
    if (type == kDnsTypeSrv) {
      TServiceRecord record;
      // The target may be compressed with a pointer to an earlier part of the message, so it is
      // read from the whole message with a cursor of its own.
      size_t field = at;
      if (!ReadDnsShort(message, field, record.priority) ||
          !ReadDnsShort(message, field, record.weight) || !ReadDnsShort(message, field, record.port) ||
          field > end || !ReadDnsName(message, field, record.target)) {
        return false;
      }
      // The root name reads as an empty string and is dropped here too.
      if (IsServiceTargetName(record.target)) records.push_back(std::move(record));
    }
    at = end;
  }
  return true;
}

// With priority/weight pairs 10/5, 10/20 and 20/90, the second wins: weight counts only between
// equal priorities.
std::string PreferredServiceTarget(const std::vector<TServiceRecord>& records) {
  const TServiceRecord* best = nullptr;
  for (const TServiceRecord& record : records) {
    if (best == nullptr || record.priority < best->priority ||
        (record.priority == best->priority && record.weight > best->weight)) {
      best = &record;
    }
  }
  return best != nullptr ? best->target : std::string();
}

std::string QueryServiceRecords(const std::string& name, std::chrono::seconds timeout) {
  struct __res_state state {};
  if (::res_ninit(&state) != 0) return {};
  state.retrans = static_cast<int>(timeout.count());
  state.retry = 1;
  std::array<unsigned char, 8192> answer{};
  const int size = ::res_nquery(&state, name.c_str(), ns_c_in, ns_t_srv, answer.data(),
                                static_cast<int>(answer.size()));
  ::res_nclose(&state);
  if (size <= 0) return {};
  // The resolver may report the full length of an answer that was cut to fit the buffer, so the
  // size is capped at what the buffer holds.
  return std::string(reinterpret_cast<const char*>(answer.data()),
                     std::min(static_cast<size_t>(size), answer.size()));
}

std::string DomainControllerOf(const std::string& domain, const TServiceQuery& query) {
  if (domain.empty() || !query) return {};
  std::vector<TServiceRecord> records;
  // The result is not needed: records read before any damage still take part in the choice, and
  // none gives an empty name.
  ParseServiceAnswer(query("_ldap._tcp.dc._msdcs." + domain), records);
  return PreferredServiceTarget(records);
}

}  // namespace platform
