/*
 * Fills a hit from a line by a table that gives each attribute the index of its field. Open
 * prepares the highest index and chooses between two roads: the getters that
 * TFieldFormat::ParseLine calls one by one, or FillFromTable, which does the same work without a
 * virtual call per field. A subclass on the table road names the steps it overrides in
 * OwnFillSteps. The two roads must be changed together, or a format's hits would depend on the
 * road it takes.
 */
#include "loader/IndexFormats.h"

#include <algorithm>
#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "loader/DecimalFields.h"
#include "loader/DottedAddresses.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// Indexed by attribute number, so the order must follow TIndexAttribute. Define also uses these
// texts as stored field names; a renamed one would no longer match saved settings.
constexpr std::string_view kAttributeNames[kIndexAttributeCount] = {
    "Date",     "Time",      "User",       "User IP",   "User Port",  "Site",
    "Site IP",  "Site Port", "Resource",   "Query",     "SourceSize", "DestinationSize",
    "Duration", "Status",    "Cached",     "Protocol",  "Action",     "Profile",
    "Agent",    "Referer",   "StatusCode", "HTTPMethod"};

// The lengths run from 6 to 9 characters, and IsAnonymous relies on those bounds; a shorter or
// longer name added here needs them widened.
constexpr std::string_view kAnonymousNames[] = {"anonymous", "anonym", "anonyme", "anonimo",
                                                "anoniem"};

constexpr std::string_view kUnspecifiedMethod = "<Unspecified>";

// The length is tested first, so user[0] exists. Setting bit 0x20 turns "A" into "a", which lets
// one comparison cover both cases.
bool IsAnonymous(std::string_view user) {
  // Every anonymous name begins with "anon", in any case.
  if (user.size() < 6 || user.size() > 9 || (user[0] | 0x20) != 'a') return false;
  return std::any_of(std::begin(kAnonymousNames), std::end(kAnonymousNames),
                     [user](std::string_view name) { return EqualsText(user, name); });
}

}  // namespace

std::string_view IndexAttributeName(TIndexAttribute attribute) {
  return IndexAttributeName(static_cast<int32_t>(attribute));
}

std::string_view IndexAttributeName(int32_t attribute) {
  return attribute >= 0 && attribute < kIndexAttributeCount ? kAttributeNames[attribute]
                                                            : std::string_view();
}

void TIndexFormat::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The cast is not checked, so the source must be a TIndexFormat. fills_from_table_ and
  // own_steps_ are not copied, since Open works them out from the class itself.
  const auto* other = static_cast<const TIndexFormat*>(source);
  indices_ = other->indices_;
  highest_index_ = other->highest_index_;
}

void TIndexFormat::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // Only the indices are fields; the highest index is derived from them again in Open.
  for (int32_t i = 0; i < kIndexAttributeCount; ++i) {
    filer.Field(kAttributeNames[i]).DefineInteger(indices_[i]);
  }
}

void TIndexFormat::Open() {
  inherited::Open();
  ComputeHighestIndex();
  // The virtual answers are asked once here and kept, so ParseLine can test plain members for
  // every line. The own steps matter only on the table road and are 0 otherwise.
  fills_from_table_ = FillsFromTable();
  own_steps_ = fills_from_table_ ? OwnFillSteps() : 0;
}

bool TIndexFormat::FillsFromTable() const { return false; }

uint32_t TIndexFormat::OwnFillSteps() const { return 0; }

bool TIndexFormat::IsValid() {
  if (highest_index_ < 0) {
    Warning("This is an invalid format as none of the indices are prepared.", 2);
    return false;
  }
  // Indices start at 0, so a highest index of 5 needs 6 fields; a line of 5 is refused with "Found
  // only 5 fields, was expecting more than 5".
  if (highest_index_ >= FieldCount()) {
    Warning("Found only " + std::to_string(FieldCount()) + " fields, was expecting more than " +
                std::to_string(highest_index_),
            2);
    return false;
  }
  return true;
}

std::string_view TIndexFormat::DateText() { return GetField(TIndexAttribute::Date); }

void TIndexFormat::ComputeHighestIndex() {
  // Unmapped attributes count as -1: indices of 0, 3 and -1 give 3, and a table with nothing
  // mapped gives -1, which IsValid refuses.
  highest_index_ = std::max(-1, *std::max_element(indices_.begin(), indices_.end()));
}

int32_t TIndexFormat::IndexOfFieldText(std::string_view text) {
  // Searches the current line's fields from the last to the first, so of two equal headings the
  // later one is found. The line with the headings must have been split before.
  for (int32_t i = FieldCount() - 1; i >= 0; --i) {
    if (StringCompareInsensitive(Field(i), text) == 0) {
      // A match raises the highest index at once, so later lines must be long enough to hold that
      // field; it is never lowered here.
      highest_index_ = std::max(highest_index_, i);
      return i;
    }
  }
  return -1;
}

void TIndexFormat::ClearIndices() { indices_ = UnmappedIndices(); }

void TIndexFormat::SetField(TIndexAttribute attribute, std::string_view text) {
  // An attribute with a negative index is ignored by the base routine.
  TFieldFormat::SetField(GetIndex(attribute), text);
}

// --- Filling the hit from the table ------------------------------------------

bool TIndexFormat::ParseLine(std::string_view line, THit& hit) {
  if (!fills_from_table_) return inherited::ParseLine(line, hit);
  SetFieldCount(0);
  // The qualified call bypasses a Split override, so a class that splits in its own way must stay
  // on the getter road.
  TFieldFormat::Split(line);
  // The class's own IsValid runs only when kFillValidity is among its steps; otherwise the index
  // check is called directly.
  if (!(own_steps_ & kFillValidity ? IsValid() : TIndexFormat::IsValid())) return false;
  return FillFromTable(hit);
}

// Overrides that no step stands for, such as GetAgent or AcceptProtocol, are not called on this
// road; a class that needs one must leave FillsFromTable false.
bool TIndexFormat::FillFromTable(THit& hit) {
  // The steps and their order are TFieldFormat::ParseLine's with this
  // class's getters written out: the same hit, the same warnings and
  // failures in the same order, without a dispatch per field. A step the
  // class does itself (OwnFillSteps) is its override, called as the getter
  // road calls it.
  const auto number = [this](TIndexAttribute attribute) {
    // "8080" gives 8080, while an empty text, "12a" or a number above 2147483647 gives 0. No
    // result is negative, so the unsigned casts below keep the value.
    return ReadIntDef(GetField(attribute), 0);
  };
  const auto own = [this](TFillStep step) { return (own_steps_ & step) != 0; };
  // The marker of a missing value stands for no text.
  const auto present = [this](std::string_view text) {
    return TFieldFormat::IsPresent(text) ? text : std::string_view();
  };
  // Read once for two uses: the last guess at the protocol and the destination port.
  const int site_port = number(TIndexAttribute::SitePort);
  int protocol;
  if (own(kFillProtocol)) {
    protocol = GetProtocol();
  } else {
    // Each source is tried only while the protocol is still unknown: the protocol field, then the
    // resource text, then the site port.
    protocol = ProtocolFromName(GetField(TIndexAttribute::Protocol));
    if (protocol == kProtocolUnknown)
      protocol = ProtocolFromName(GetField(TIndexAttribute::Resource));
    if (protocol == kProtocolUnknown) protocol = PortToProtocol(site_port);
  }
  hit.SetProtocol(static_cast<uint8_t>(protocol));

  // The site's details, then the user's.
  if (own(kFillSiteDetails)) {
    if (!GetSiteDetails(hit)) return false;
  } else {
    const uint8_t kind = hit.Protocol();
    if (kind == kProtocolHTTP || kind == kProtocolHTTPS || kind == kProtocolGopher) {
      hit.ApplyURL(GetField(TIndexAttribute::Resource));
      if (!TFieldFormat::IsPresent(hit.Destination()))
        hit.SetDestination(GetField(TIndexAttribute::Site));
    } else {
      hit.SetDestination(GetField(TIndexAttribute::Site));
      hit.SetResource(present(GetField(TIndexAttribute::Resource)));
      hit.SetQuery(present(GetField(TIndexAttribute::Query)));
    }
    // An IPv6 text gives 0 here; FixUpSide then shows the text itself when the site has no name.
    hit.SetDestinationAddress(ReadDottedAddress(GetField(TIndexAttribute::SiteIP)));
    hit.SetDestinationPort(static_cast<uint16_t>(site_port));
  }
  if (own(kFillUserDetails)) {
    if (!GetUserDetails(hit)) return false;
  } else {
    hit.SetSource(TIndexFormat::GetUser());
    hit.SetSourceAddress(ReadDottedAddress(GetField(TIndexAttribute::UserIP)));
    hit.SetSourcePort(static_cast<uint16_t>(number(TIndexAttribute::UserPort)));
  }

  // Needs names and addresses of both sides in place, since each fills a gap in the other.
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  // Still a virtual call, so a class's own reading of date and time is kept on this road too.
  hit.SetDateTime(GetDateTime());
  RequireDate(hit);
  hit.SetStatus(static_cast<uint8_t>(
      own(kFillStatus) ? GetStatus()
                       : StatusOfCode(IntegerOrDefault(GetField(TIndexAttribute::Status), 200))));
  // This class's conversion never refuses a text: no status code warning.
  hit.SetStatusCode(static_cast<int16_t>(own(kFillStatusCode) ? GetStatusCode()
                                                              : number(TIndexAttribute::StatusCode)));
  hit.SetMethod(TIndexFormat::GetHTTPMethod());
  hit.SetCategory(present(TIndexFormat::GetProfile()));
  hit.SetAgent(present(GetField(TIndexAttribute::Agent)));
  hit.SetReferer(present(GetField(TIndexAttribute::Referer)));
  // A size of "3000000000" does not fit a signed 32-bit integer and is stored as 0.
  hit.SetBytesIn(static_cast<uint32_t>(number(TIndexAttribute::SourceSize)));
  hit.SetBytesOut(static_cast<uint32_t>(number(TIndexAttribute::DestinationSize)));
  hit.SetDuration(static_cast<uint32_t>(number(TIndexAttribute::Duration)));
  return true;
}

// --- Getters -------------------------------------------------------------------

uint32_t TIndexFormat::NumberOf(TIndexAttribute attribute) {
  // Uses ParseIntDef, where the table road uses ReadIntDef. An EConvertError raised by it passes
  // on to the caller, unlike in GetStatusCode.
  return static_cast<uint32_t>(ParseIntDef(GetField(attribute), 0));
}

TDateTime TIndexFormat::GetDate() { return ParseDate(GetField(TIndexAttribute::Date)); }
TDateTime TIndexFormat::GetTime() { return ParseTime(GetField(TIndexAttribute::Time)); }
int TIndexFormat::GetStatus() { return StatusFromCode(GetField(TIndexAttribute::Status)); }

int TIndexFormat::GetProtocol() {
  int protocol = ProtocolFromText(GetField(TIndexAttribute::Protocol));
  if (protocol == kProtocolUnknown)
    protocol = ProtocolFromText(GetField(TIndexAttribute::Resource));
  // The port is looked at only when neither text names a protocol.
  if (protocol == kProtocolUnknown) protocol = PortToProtocol(GetSitePort());
  return protocol;
}

std::string_view TIndexFormat::GetUser() {
  const std::string_view user = GetField(TIndexAttribute::User);
  // An anonymous user becomes the empty-value marker, which IsPresent rejects, so FixUpSide puts
  // the user's address in its place.
  return IsAnonymous(user) ? Field(-1) : user;
}

uint32_t TIndexFormat::GetUserIP() { return ParseIP(GetField(TIndexAttribute::UserIP)); }
int TIndexFormat::GetUserPort() { return ParseIntDef(GetField(TIndexAttribute::UserPort), 0); }
std::string_view TIndexFormat::GetSite() { return GetField(TIndexAttribute::Site); }
uint32_t TIndexFormat::GetSiteIP() { return ParseIP(GetField(TIndexAttribute::SiteIP)); }
int TIndexFormat::GetSitePort() { return ParseIntDef(GetField(TIndexAttribute::SitePort), 0); }
std::string_view TIndexFormat::GetUserIPText() { return GetField(TIndexAttribute::UserIP); }
std::string_view TIndexFormat::GetSiteIPText() { return GetField(TIndexAttribute::SiteIP); }
std::string_view TIndexFormat::GetResource() { return GetField(TIndexAttribute::Resource); }
std::string_view TIndexFormat::GetQuery() { return GetField(TIndexAttribute::Query); }

std::string_view TIndexFormat::GetProfile() {
  // An unmapped profile answers empty without going to the field table, where index -1 stands for
  // the marker.
  return GetIndex(TIndexAttribute::Profile) < 0 ? std::string_view()
                                                : GetField(TIndexAttribute::Profile);
}

std::string_view TIndexFormat::GetAgent() { return GetField(TIndexAttribute::Agent); }
std::string_view TIndexFormat::GetReferer() { return GetField(TIndexAttribute::Referer); }
uint32_t TIndexFormat::GetSourceSize() { return NumberOf(TIndexAttribute::SourceSize); }
uint32_t TIndexFormat::GetDestinationSize() { return NumberOf(TIndexAttribute::DestinationSize); }
uint32_t TIndexFormat::GetDuration() { return NumberOf(TIndexAttribute::Duration); }

int TIndexFormat::GetStatusCode() {
  const std::string_view text = GetField(TIndexAttribute::StatusCode);
  // A refused text costs a warning and a code of 0, and the rest of the line is still used.
  try {
    return ParseIntDef(text, 0);
  } catch (const EConvertError&) {
    // A vendor's stricter conversion may refuse the text.
    Warning("Invalid status code (" + std::string(text) + ")", 2);
    return 0;
  }
}

std::string_view TIndexFormat::GetHTTPMethod() {
  const std::string_view method = GetField(TIndexAttribute::HTTPMethod);
  // The marker is compared exactly here, while IsPresent ignores case. With a marker of "-", a
  // method of "-" gives "<Unspecified>" and "GET" is kept.
  return method.empty() || method == EmptyValue() ? kUnspecifiedMethod : method;
}
