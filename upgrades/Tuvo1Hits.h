#pragma once

// One hit of the first large-capacity generation's hit stores, in the plain
// binary form (no type bytes; a short string is a length byte and the
// bytes), fields in this order:
//
//   protocol u8, date-time f64, source (user) short string, source IPv4
//   u32, destination (host) short string, destination IPv4 u32,
//   destination port u16, resource, query, agent, category (short strings),
//   first byte count u32, second byte count u32, duration u32, status u8
//
// Read by the storage upgrade with a TAdvBinaryReader over the store's
// blocks (Define); one record object is reused for every hit.

#include <cstdint>
#include <string>

#include "foundation/persistence/AdvPersistents.h"

class TTuvo1Hit : public TAdvPersistent {
  ADV_CLASS(TTuvo1Hit, TAdvPersistent)

  TTuvo1Hit() = default;

  uint8_t protocol = 0;
  double date_time = 0;
  std::string source;
  uint32_t source_address = 0;
  std::string destination;
  uint32_t destination_address = 0;
  uint16_t destination_port = 0;
  std::string resource;
  std::string query;
  std::string agent;
  std::string category;
  uint32_t first_bytes = 0;
  uint32_t second_bytes = 0;
  uint32_t duration = 0;
  uint8_t status = 0;

  // The bytes the hit moved: both byte counts together.
  uint64_t GetTransferred() const { return uint64_t{first_bytes} + second_bytes; }

  void Define(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;
};
