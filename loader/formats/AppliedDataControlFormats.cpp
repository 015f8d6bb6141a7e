/*
 * Turns a message's name=value pairs into the values of a hit. The constructor hands the base a
 * table of names, and the getters then read fields by the header's enum, so table and enum must
 * keep one order.
 */
#include "loader/formats/AppliedDataControlFormats.h"

#include "loader/DecimalFields.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// A name's place is its field number: "dst" at 5 is kDestination. A name added or moved here needs
// the same change in the enum.
constexpr std::string_view kAppliedDataControlNames[] = {
    "time",    "duration", "sent", "rcvd",  "src", "dst",    "arg",   "ref",
    "dstname", "agent",    "user", "proto", "op",  "result", "policy"};

}  // namespace

TAppliedDataControlFormat::TAppliedDataControlFormat() { InitNameTable(); }

void TAppliedDataControlFormat::InitNameTable() { SetNameTable(kAppliedDataControlNames); }

bool TAppliedDataControlFormat::GetUserDetails(THit& hit) {
  ReadUserSide(hit, kUser, kSource);
  return true;
}

bool TAppliedDataControlFormat::GetSiteDetails(THit& hit) {
  ReadSiteSide(hit, kArgument, kSiteName, kDestination);
  return true;
}

TDateTime TAppliedDataControlFormat::GetDateTime() {
  const std::string_view time = Field(kTime);
  const std::size_t dot = time.find('.');
  // The point itself is kept: "10:00:00.25" is passed on as "10:00:00.".
  return DateToDateTime(dot == std::string_view::npos ? time : time.substr(0, dot + 1));
}

int TAppliedDataControlFormat::GetStatus() { return StatusFromCode(Field(kResult)); }

int TAppliedDataControlFormat::GetProtocol() {
  const std::string_view word = Field(kProtocol);
  int protocol = ProtocolFromWord(word);
  if (protocol == kProtocolUnknown) {
    if (EqualsText(word, "25/tcp")) {
      protocol = kProtocolSMTP;
    } else if (BeginsWithText(word, "web")) {
      protocol = kProtocolHTTP;
    }
  }
  // The site's name is tried last, so it never overrides a protocol word that was understood.
  if (protocol == kProtocolUnknown) protocol = ProtocolFromText(Field(kSiteName));
  return protocol;
}

uint32_t TAppliedDataControlFormat::GetSourceSize() {
  return static_cast<uint32_t>(ParseIntDef(Field(kReceived), 0));
}

uint32_t TAppliedDataControlFormat::GetDestinationSize() {
  return static_cast<uint32_t>(ParseIntDef(Field(kSent), 0));
}

uint32_t TAppliedDataControlFormat::GetDuration() {
  return ReadDecimalSecondsAsMilliseconds(Field(kDuration), false);
}

int TAppliedDataControlFormat::GetStatusCode() { return ParseIntDef(Field(kResult), 0); }
