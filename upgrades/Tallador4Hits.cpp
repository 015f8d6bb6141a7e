/*
 * Holds one version-4.0 hit and describes its stored form through a filer. Define lists the fields
 * in stored order, and TTallador40Store::ReadHit reads the same sequence without a filer, so the
 * two have to change together. Clear gives the starting values, and Assign copies a hit field by
 * field.
 */
#include "upgrades/Tallador4Hits.h"

#include "foundation/persistence/AdvFilers.h"

namespace {

void DefineTallador4Port(TAdvFiler& filer, const char* name, uint16_t& port) {
  // The filer takes a signed 16-bit value, so the port passes through with its bits unchanged:
  // 50000 goes in as -15536 and comes back as 50000.
  auto stored = static_cast<int16_t>(port);
  filer.Field(name).DefineInteger16(stored);
  port = static_cast<uint16_t>(stored);
}

}  // namespace

// The values repeat the member initialisers in the class; change both together.
void TTallador4Hit::Clear() {
  protocol = 10;
  date_time = 0;
  source.clear();
  source_address = 0;
  source_port = 0;
  destination.clear();
  destination_address = 0;
  destination_port = 0;
  resource.clear();
  query.clear();
  agent.clear();
  referrer.clear();
  category.clear();
  bytes_in = 0;
  bytes_out = 0;
  duration = 0;
  status = 0;
  // Minus one means no content, which keeps an offset of 0 distinct.
  content_offset = -1;
}

void TTallador4Hit::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Protocol").DefineInteger8(protocol);
  filer.Field("DateTime").DefineReal(date_time);
  filer.Field("Source").DefineShortString(source);
  filer.Field("SourceAddress").DefineCardinal(source_address);
  // Ports go through the helper, as the filer call cannot bind to an unsigned member.
  DefineTallador4Port(filer, "SourcePort", source_port);
  filer.Field("Destination").DefineShortString(destination);
  filer.Field("DestinationAddress").DefineCardinal(destination_address);
  DefineTallador4Port(filer, "DestinationPort", destination_port);
  filer.Field("Resource").DefineShortString(resource);
  filer.Field("Query").DefineShortString(query);
  filer.Field("Agent").DefineShortString(agent);
  filer.Field("Referrer").DefineShortString(referrer);
  filer.Field("Category").DefineShortString(category);
  filer.Field("BytesIn").DefineCardinal(bytes_in);
  filer.Field("BytesOut").DefineCardinal(bytes_out);
  filer.Field("Duration").DefineCardinal(duration);
  filer.Field("Status").DefineInteger8(status);
  filer.Field("ContentOffset").DefineInteger64(content_offset);
}

void TTallador4Hit::Assign(const TAdvObject* source_object) {
  inherited::Assign(source_object);
  // The cast itself checks nothing, so the source has to be a TTallador4Hit. The texts are copied,
  // so the source may be reused afterwards.
  const auto& other = *static_cast<const TTallador4Hit*>(source_object);
  protocol = other.protocol;
  date_time = other.date_time;
  source = other.source;
  source_address = other.source_address;
  source_port = other.source_port;
  destination = other.destination;
  destination_address = other.destination_address;
  destination_port = other.destination_port;
  resource = other.resource;
  query = other.query;
  agent = other.agent;
  referrer = other.referrer;
  category = other.category;
  bytes_in = other.bytes_in;
  bytes_out = other.bytes_out;
  duration = other.duration;
  status = other.status;
  content_offset = other.content_offset;
}
