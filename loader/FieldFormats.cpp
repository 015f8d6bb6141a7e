/*
 * Parses one separated line into a hit. ParseLine empties the field table, lets Split refill it
 * with views into the line, checks it with IsValid and then copies getter answers into the hit.
 * The table is shifted by one slot, so slot 0 can hold the empty-value marker and field i sits in
 * slot i + 1. The protocol goes in first because GetSiteDetails branches on it, and the two sides
 * are fixed up only after names and addresses are both set. line_fields_ bounds what the current
 * line may show.
 */
#include "loader/FieldFormats.h"

#include <algorithm>
#include <cmath>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "loader/DottedAddresses.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

constexpr std::string_view kUnspecified = "<Unspecified>";

}  // namespace

void TFieldFormat::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TFieldFormat>(source)) {
    separator_ = other->separator_;
    // Goes through SetEmptyValue because slot 0 must view this object's own string; copying the
    // other format's slot would leave a view into that object's memory.
    SetEmptyValue(other->empty_value_);
  }
}

void TFieldFormat::Open() {
  inherited::Open();
  fields_[0] = empty_value_;
}

// Out of line: inlined assignments of short literals draw a false -Wrestrict
// from the compiler.
void TFieldFormat::SetSeparator(std::string_view separator) { separator_ = separator; }

void TFieldFormat::SetNameValueSeparator(std::string_view separator) {
  name_value_separator_ = separator;
}

void TFieldFormat::SetEmptyValue(std::string_view marker) {
  empty_value_ = marker;
  // Assigning the marker may move its characters, so the view in slot 0 is taken again at once;
  // the old one could point at freed memory.
  fields_[0] = empty_value_;
}

// Holds the count between 0 and 101: -5 gives 0 and 150 gives 101. It also resets line_fields_,
// which drops fields that SetField added for an earlier line.
void TFieldFormat::SetFieldCount(int count) {
  field_count_ = std::clamp(count, 0, kMaxFields);
  line_fields_ = field_count_;
}

void TFieldFormat::SetField(int index, std::string_view text) {
  // A negative index is ignored, so an unmapped field cannot overwrite the marker in slot 0.
  if (index < 0 || index >= kMaxFields) return;
  if (index >= line_fields_) {
    // Slots between the line's last field and the new one may still view an earlier line. With 5
    // fields and index 7, slots 6 to 8 are emptied, line_fields_ becomes 8 and slot 8 takes the
    // text; field_count_ stays 5.
    std::fill(fields_.begin() + line_fields_ + 1, fields_.begin() + index + 1, std::string_view());
    line_fields_ = index + 1;
  }
  fields_[index + 1] = text;
}

// --- Parsing a line ------------------------------------------------------------

bool TFieldFormat::ParseLine(std::string_view line, THit& hit) {
  // Emptied before the split, so a Split override that returns without setting a count leaves no
  // fields rather than those of the previous line.
  SetFieldCount(0);
  Split(line);
  if (!IsValid()) return false;
  hit.SetProtocol(static_cast<uint8_t>(GetProtocol()));
  // AcceptProtocol is asked about the protocol the hit holds by now, not the getter's answer, so a
  // GetAddresses override can still change it beforehand.
  if (!(GetAddresses(hit) && AcceptProtocol(hit.Protocol()))) return false;
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  hit.SetDateTime(GetDateTime());
  RequireDate(hit);
  hit.SetStatus(static_cast<uint8_t>(GetStatus()));
  hit.SetStatusCode(static_cast<int16_t>(GetStatusCode()));
  hit.SetMethod(GetHTTPMethod());
  const std::string_view category = GetProfile();
  hit.SetCategory(IsPresent(category) ? category : std::string_view());
  const std::string_view agent = GetAgent();
  hit.SetAgent(IsPresent(agent) ? agent : std::string_view());
  const std::string_view referer = GetReferer();
  hit.SetReferer(IsPresent(referer) ? referer : std::string_view());
  GetSizes(hit);
  hit.SetDuration(GetDuration());
  return true;
}

void TFieldFormat::FixUpSide(THit& hit, bool user) {
  const std::string_view text = user ? hit.Source() : hit.Destination();
  const uint32_t address = user ? hit.SourceAddress() : hit.DestinationAddress();
  if (IsPresent(text)) {
    // An address already known wins; the text is read as an address only to fill in a 0.
    if (address != 0) return;
    const uint32_t spelt = ReadDottedAddress(text);
    user ? hit.SetSourceAddress(spelt) : hit.SetDestinationAddress(spelt);
    return;
  }
  char dotted[16];
  std::string_view side;
  if (address != 0) {
    side = DottedAddress(address, dotted);
  } else if (const std::string_view written = user ? GetUserIPText() : GetSiteIPText();
             IsPresent(written)) {
    side = written;
  } else {
    GetUnspecified(side_text_);
    side = side_text_;
  }
  user ? hit.SetSource(side) : hit.SetDestination(side);
}

void TFieldFormat::Split(std::string_view line) {
  // A separator of "||" splits at each "|", and an empty one splits at the zero character.
  const char separator = separator_.empty() ? '\0' : separator_.front();
  SetFieldCount(SplitFields(line, separator, GetFields(), keep_empty_));
}

bool TFieldFormat::IsValid() { return true; }

bool TFieldFormat::IsPresent(std::string_view text) const {
  // Most texts differ from the marker in length already.
  return !text.empty() && !EqualsText(text, empty_value_);
}

bool TFieldFormat::GetAddresses(THit& hit) {
  // The site comes first, and a false answer from it means the user's details are not read at all.
  return GetSiteDetails(hit) && GetUserDetails(hit);
}

bool TFieldFormat::GetUserDetails(THit& hit) {
  hit.SetSource(GetUser());
  hit.SetSourceAddress(GetUserIP());
  hit.SetSourcePort(static_cast<uint16_t>(GetUserPort()));
  return true;
}

bool TFieldFormat::GetSiteDetails(THit& hit) {
  const uint8_t protocol = hit.Protocol();
  if (protocol == kProtocolHTTP || protocol == kProtocolHTTPS || protocol == kProtocolGopher) {
    hit.ApplyURL(GetResource());
    // Covers both a URL that left no site and one whose site is just the empty-value marker.
    if (!IsPresent(hit.Destination())) hit.SetDestination(GetSite());
  } else {
    hit.SetDestination(GetSite());
    // The marker of a missing value is no resource or query, as it is no
    // agent or referrer.
    const std::string_view resource = GetResource();
    hit.SetResource(IsPresent(resource) ? resource : std::string_view());
    const std::string_view query = GetQuery();
    hit.SetQuery(IsPresent(query) ? query : std::string_view());
  }
  hit.SetDestinationAddress(GetSiteIP());
  hit.SetDestinationPort(static_cast<uint16_t>(GetSitePort()));
  return true;
}

bool TFieldFormat::GetSizes(THit& hit) {
  hit.SetBytesIn(GetSourceSize());
  hit.SetBytesOut(GetDestinationSize());
  return true;
}

bool TFieldFormat::AcceptProtocol(int /*protocol*/) { return true; }

int TFieldFormat::StatusFromCode(std::string_view text) {
  return StatusOfCode(IntegerOrDefault(text, 200));
}

int TFieldFormat::StatusOfCode(int code) {
  // 404 and 12 are failures; 302 passes both tests and is successful, as are 0 and negative codes.
  return code >= 400 || (code >= 1 && code <= 99) ? kStatusFailed : kStatusSuccessful;
}

int TFieldFormat::ProtocolFromText(std::string_view text) { return ProtocolFromName(text); }

TDateTime TFieldFormat::GetDateTime() {
  const TDateTime date = GetDate();
  const TDateTime time = GetTime();
  // Drops any time inside the date and any days inside the time: a date of 45000.75 and a time of
  // 2.5 give 45000.5.
  return AdjustDateTime(std::trunc(date) + (time - std::trunc(time)));
}

bool TFieldFormat::ValueOfField(std::string_view name, int first_index,
                                std::string_view& value) const {
  value = {};
  if (first_index < 0 || first_index > kMaxFields - 2) return false;
  for (int i = first_index; i < line_fields_; ++i) {
    const std::string_view field = fields_[i + 1];
    // Only the beginning is compared, so the name "user" also matches a field "username=x"; the
    // first match in field order wins.
    if (field.size() < name.size() ||
        StringCompareInsensitiveLength(field, name, name.size()) != 0) {
      continue;
    }
    const std::size_t separator =
        name_value_separator_.empty() ? std::string_view::npos : field.find(name_value_separator_);
    if (separator != std::string_view::npos) {
      value = field.substr(separator + name_value_separator_.size());
    }
    return true;
  }
  return false;
}

// --- Getters -------------------------------------------------------------------

TDateTime TFieldFormat::GetDate() { return 0; }
TDateTime TFieldFormat::GetTime() { return 0; }
int TFieldFormat::GetStatus() { return kStatusSuccessful; }
// With this answer GetSiteDetails takes the site, resource and query from their own getters
// instead of from a URL.
int TFieldFormat::GetProtocol() { return kProtocolUnknown; }
std::string_view TFieldFormat::GetUser() { return {}; }
uint32_t TFieldFormat::GetUserIP() { return 0; }
int TFieldFormat::GetUserPort() { return 0; }
std::string_view TFieldFormat::GetSite() { return {}; }
uint32_t TFieldFormat::GetSiteIP() { return 0; }
int TFieldFormat::GetSitePort() { return 0; }
std::string_view TFieldFormat::GetUserIPText() { return {}; }
std::string_view TFieldFormat::GetSiteIPText() { return {}; }
std::string_view TFieldFormat::GetResource() { return {}; }
std::string_view TFieldFormat::GetQuery() { return {}; }
std::string_view TFieldFormat::GetProfile() { return {}; }
std::string_view TFieldFormat::GetAgent() { return {}; }
std::string_view TFieldFormat::GetReferer() { return {}; }
uint32_t TFieldFormat::GetSourceSize() { return 0; }
uint32_t TFieldFormat::GetDestinationSize() { return 0; }
uint32_t TFieldFormat::GetDuration() { return 0; }
int TFieldFormat::GetStatusCode() { return 0; }
std::string_view TFieldFormat::GetHTTPMethod() { return kUnspecified; }
