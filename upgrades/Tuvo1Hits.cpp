/*
 * Moves one hit record between a filer and its fields, and copies one record to another. The same
 * Define serves whichever direction the filer works in, and its sequence of calls is the stored
 * layout, since the plain binary form has no type bytes that could reveal a field read out of
 * place.
 */
#include "upgrades/Tuvo1Hits.h"

#include "foundation/persistence/AdvFilers.h"

void TTuvo1Hit::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Protocol").DefineInteger8(protocol);
  filer.Field("DateTime").DefineReal(date_time);
  filer.Field("Source").DefineShortString(source);
  filer.Field("SourceAddress").DefineCardinal(source_address);
  filer.Field("Destination").DefineShortString(destination);
  filer.Field("DestinationAddress").DefineCardinal(destination_address);
  // The filer takes a signed 16-bit value, so the port passes through one with its bits kept:
  // 50000 goes out as -15536 and comes back as 50000.
  auto port = static_cast<int16_t>(destination_port);
  filer.Field("DestinationPort").DefineInteger16(port);
  destination_port = static_cast<uint16_t>(port);
  filer.Field("Resource").DefineShortString(resource);
  filer.Field("Query").DefineShortString(query);
  filer.Field("Agent").DefineShortString(agent);
  filer.Field("Category").DefineShortString(category);
  filer.Field("FirstBytes").DefineCardinal(first_bytes);
  filer.Field("SecondBytes").DefineCardinal(second_bytes);
  filer.Field("Duration").DefineCardinal(duration);
  filer.Field("Status").DefineInteger8(status);
}

void TTuvo1Hit::Assign(const TAdvObject* source_object) {
  inherited::Assign(source_object);
  // The cast is unchecked: the source has to be a TTuvo1Hit.
  const auto& other = *static_cast<const TTuvo1Hit*>(source_object);
  protocol = other.protocol;
  date_time = other.date_time;
  source = other.source;
  source_address = other.source_address;
  destination = other.destination;
  destination_address = other.destination_address;
  destination_port = other.destination_port;
  resource = other.resource;
  query = other.query;
  agent = other.agent;
  category = other.category;
  first_bytes = other.first_bytes;
  second_bytes = other.second_bytes;
  duration = other.duration;
  status = other.status;
}
