/*
 * Reads two line layouts into hits. For the first, Split picks one of two name orders and walks
 * the line with a cursor that never goes back, storing values in numbered fields from which
 * ParseLine builds the hit. The second splits a line at a separator and maps its columns by index,
 * overriding the getters whose value needs more than a plain column.
 */
#include "loader/formats/ArkoonFormats.h"

#include <span>

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

using A = TIndexAttribute;

struct ArkoonName {
  std::string_view name;
  int field;
  bool quoted;        // a double quote follows the "="
  bool blank_ended;  // the value ends at a blank even so
};

// Entries stand in the order the names have in the line: a name that comes before the cursor is
// not found.
constexpr ArkoonName kArkoonSourceFirst[] = {
    {"src=", 3, false, false},     {"proto=", 1, false, false}, {"user=", 4, true, false},
    {"op=", 6, true, false},       {"dstname=", 5, false, false}, {"arg=", 7, true, true},
    {"ref=", 9, true, false},      {"agent=", 10, true, false}, {"rcvd=", 2, false, false},
    {"result=", 8, false, false},
};
// Each name has the same field number as in the table above, so ParseLine need not know which
// order was used. Here "op=" is unquoted and ends at a blank.
constexpr ArkoonName kArkoonProtocolFirst[] = {
    {"proto=", 1, false, false}, {"rcvd=", 2, false, false},  {"src=", 3, false, false},
    {"user=", 4, true, false},   {"dstname=", 5, false, false}, {"op=", 6, false, false},
    {"arg=", 7, true, true},     {"result=", 8, false, false}, {"ref=", 9, true, false},
    {"agent=", 10, true, false},
};

// Finds `entry` from `at` on; when found, the cursor moves past the name
// (and its quote) and a value not empty is stored. Answers whether a value
// was stored.
bool ArkoonReadName(std::string_view line, std::size_t& at, const ArkoonName& entry,
                    std::span<std::string_view> fields) {
  // A missing name leaves the cursor where it was, so the next name is still searched from there.
  const std::size_t found = line.find(entry.name, at);
  if (found == std::string_view::npos) return false;
  at = found + entry.name.size();
  if (entry.quoted && at < line.size() && line[at] == '"') ++at;
  const char end_char = entry.quoted && !entry.blank_ended ? '"' : ' ';
  std::size_t end = line.find(end_char, at);
  if (end == std::string_view::npos) end = line.size();
  std::string_view value = line.substr(at, end - at);
  // A quoted value ended at a blank keeps its closing quote when it holds no
  // blank: the quote is not part of the URL.
  if (entry.blank_ended && !value.empty() && value.back() == '"') value.remove_suffix(1);
  // An empty value is not counted and leaves its field as Split set it, though the cursor has
  // already passed the name.
  if (value.empty()) return false;
  fields[entry.field] = value;
  return true;
}

}  // namespace

bool TArkoonFormat::Recognise(std::string_view head) {
  return head.find("id=") != std::string_view::npos;
}

void TArkoonFormat::Split(std::string_view line) {
  std::span<std::string_view> fields = GetFields();
  // A name that is not found writes nothing, so each field is emptied before the search.
  for (int i = 0; i < kArkoonWebFields; ++i) fields[i] = EmptyValue();
  SetFieldCount(kArkoonWebFields);
  // Without a quoted time no name is searched, the count stays 0 and ParseLine gives no hit.
  const std::size_t time = line.find("time=\"");
  int count = 0;
  if (time != std::string_view::npos) {
    std::size_t at = time;
    count += ArkoonReadName(line, at, {"time=", 0, true, false}, fields) ? 1 : 0;
    const std::size_t source = line.find("src=", at);
    const std::size_t protocol = line.find("proto=", at);
    // Only a line that names its source after its protocol takes the
    // protocol's order: without "src=" the line is in the common order.
    const bool protocol_first = protocol != std::string_view::npos &&
                                source != std::string_view::npos && protocol < source;
    const std::span<const ArkoonName> order =
        protocol_first ? std::span<const ArkoonName>(kArkoonProtocolFirst)
                       : std::span<const ArkoonName>(kArkoonSourceFirst);
    for (const ArkoonName& entry : order) count += ArkoonReadName(line, at, entry, fields) ? 1 : 0;
  }
  value_count_ = count;
}

bool TArkoonFormat::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  hit.Clear();
  // A line with nothing but its time counts 1, so at least two values are needed for a hit.
  if (value_count_ <= 1) return false;
  hit.SetDateTime(DateToDateTime(Field(0)));
  hit.SetProtocol(static_cast<uint8_t>(ProtocolFromText(Field(1))));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(Field(2), 0)));
  hit.SetSourceAddress(ParseIP(Field(3)));
  hit.SetSource(IsPresent(Field(4)) ? Field(4) : Field(3));
  hit.SetMethod(Field(6));
  hit.ApplyURL(Field(7));
  // The "dstname=" value is only a fallback, so this test has to follow ApplyURL.
  if (hit.Destination().empty()) hit.SetDestination(Field(5));
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(Field(8), 0)));
  hit.SetStatus(static_cast<uint8_t>(StatusFromCode(Field(8))));
  hit.SetReferer(Field(9));
  hit.SetAgent(Field(10));
  return true;
}

TArkoonFirewallFormat::TArkoonFirewallFormat() {
  SetSeparator(";");
  // Empty columns must keep their place, or the numbers below would shift.
  SetKeepEmpty(true);
  SetIndex(A::UserIP, 2);
  SetIndex(A::User, 3);
  SetIndex(A::Date, 4);
  SetIndex(A::Time, 4);
  SetIndex(A::Resource, 5);
  SetIndex(A::StatusCode, 6);
  SetIndex(A::Referer, 7);
  SetIndex(A::Agent, 8);
  SetIndex(A::SourceSize, 9);
}

bool TArkoonFirewallFormat::Recognise(std::string_view head) { return BeginsWithText(head, "id_"); }

void TArkoonFirewallFormat::Split(std::string_view line) {
  // One tab anywhere makes the tab the separator of the whole line.
  const char separator = ContainsChar(line, '\t') ? '\t' : ';';
  // Column 8 is the agent, whose text often holds ";" itself; surplus pieces are joined there so
  // that the size stays in column 9.
  SetFieldCount(SplitFieldsJoinSurplus(line, separator, GetFields(), 10, 8, true, JoinBuffer()));
}

// Recognise accepts a head beginning "id_pxlog", but a line with that first column is not a valid
// record.
bool TArkoonFirewallFormat::IsValid() { return !BeginsWithText(Field(0), "id_pxlog"); }

TDateTime TArkoonFirewallFormat::GetDateTime() {
  return AdjustDateTime(AscTimeToDateTime(GetField(A::Date)));
}

std::string_view TArkoonFirewallFormat::GetResource() {
  return CutAtChar(CutAfterChar(GetField(A::Resource), ' '), ' ');
}

int TArkoonFirewallFormat::GetProtocol() { return kProtocolHTTP; }
