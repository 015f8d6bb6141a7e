#pragma once

// One hit of a version-4.0 day store, in the plain binary form (no type
// bytes; a short string is a length byte and the bytes), fields in this
// order:
//
//   protocol u8, date-time f64, source (user) short string, source IPv4 u32,
//   source port u16, destination (host) short string, destination IPv4 u32,
//   destination port u16, resource, query, agent, referrer, category (short
//   strings), bytes in u32, bytes out u32, duration u32, status u8, content
//   offset i64 (-1: none)
//
// Read by the storage upgrade through the day store's plain binary reader;
// one record object is reused for every hit.

#include <cstdint>
#include <string>

#include "foundation/persistence/AdvPersistents.h"

class TTallador4Hit : public TAdvPersistent {
  ADV_CLASS(TTallador4Hit, TAdvPersistent)

  TTallador4Hit() { Clear(); }

  uint8_t protocol = 10;
  double date_time = 0;
  std::string source;
  uint32_t source_address = 0;
  uint16_t source_port = 0;
  std::string destination;
  uint32_t destination_address = 0;
  uint16_t destination_port = 0;
  std::string resource;
  std::string query;
  std::string agent;
  std::string referrer;
  std::string category;
  uint32_t bytes_in = 0;
  uint32_t bytes_out = 0;
  uint32_t duration = 0;
  uint8_t status = 0;
  int64_t content_offset = -1;

  // Protocol 10 (unknown), empty texts, zero numbers, no content.
  void Clear();

  void Define(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;
};
