// The v7 gateway's name=value lines: the split by the names a line holds and
// the attribute map each kind of line is read by.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>

#include "loader/LoaderSupport.h"
#include "loader/formats/AstaroFormats.h"
#include "model/hits/Hits.h"

namespace {

using A = TIndexAttribute;

bool AstaroHas(std::string_view line, std::string_view word) {
  return line.find(word) != std::string_view::npos;
}

// The words whose presence tells the kinds of lines apart, one bit each. All
// but the first two are names: a blank, the name, "=".
constexpr std::string_view kAstaroMarkers[] = {"sc_check_servers", "Integrated Http-Proxy",
                                               " server_error=",   " name=",
                                               " categoryname=",   " filteraction=",
                                               " time=",           " reason=",
                                               " request=",        " scanner=",
                                               " category="};
// Entries before this index are searched for anywhere in the text, and those from it on are
// compared as names. A new free-standing word must go before the names, with this count raised and
// a searcher added.
constexpr std::size_t kAstaroNamedMarkers = 2;

// The bit is the marker's place in the list: " name=" is entry 3 and gives 8. A word missing from
// the list gives 0, so in a kind's lists it would silently demand or forbid nothing.
uint32_t AstaroBitOf(std::string_view marker) {
  for (std::size_t i = 0; i < std::size(kAstaroMarkers); ++i) {
    if (kAstaroMarkers[i] == marker) return 1u << i;
  }
  return 0;
}

// Which markers the text holds, as a substring test of each would tell, in
// one pass over the text's names.
uint32_t AstaroMarkersOf(std::string_view text) {
  // The two words stand anywhere: searched by skipping on their last byte,
  // as a search on the first byte stops at every common letter.
  static const std::array<std::boyer_moore_horspool_searcher<std::string_view::const_iterator>,
                          kAstaroNamedMarkers>
      kAstaroWordSearchers = {
          std::boyer_moore_horspool_searcher(kAstaroMarkers[0].begin(), kAstaroMarkers[0].end()),
          std::boyer_moore_horspool_searcher(kAstaroMarkers[1].begin(), kAstaroMarkers[1].end())};
  uint32_t bits = 0;
  for (std::size_t i = 0; i < kAstaroNamedMarkers; ++i) {
    if (std::search(text.begin(), text.end(), kAstaroWordSearchers[i]) != text.end()) {
      bits |= 1u << i;
    }
  }
  // Tries the word after each blank, including blanks inside quoted values, as a plain substring
  // test would also count those. The next search starts right after this blank, so no candidate is
  // passed over.
  for (std::size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1)) {
    const std::size_t end = FindEitherChar(text, at + 1, '=', ' ');
    if (end >= text.size() || text[end] != '=') continue;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    for (std::size_t i = kAstaroNamedMarkers; i < std::size(kAstaroMarkers); ++i) {
      // Drops the leading blank and the "=", so " name=" is compared as "name".
      const std::string_view marker = kAstaroMarkers[i].substr(1, kAstaroMarkers[i].size() - 2);
      // Equal length keeps "categoryname" from counting as "name", and it also guards name[0] when
      // nothing stands between the blank and "=".
      if (marker.size() == name.size() && marker[0] == name[0] && marker == name) {
        bits |= 1u << i;
        break;
      }
    }
  }
  return bits;
}

uint32_t AstaroBits(std::initializer_list<std::string_view> markers) {
  uint32_t bits = 0;
  for (const std::string_view marker : markers) bits |= AstaroBitOf(marker);
  return bits;
}

// The name lists of the split, each for the lines its rule picks.
constexpr std::string_view kAstaroServerErrorNames[] = {
    "id",           "severity",     "sys",   "sub",  "name", "action", "reason",
    "server_error", "client_error", "srcip", "user", "url",  "method", "size"};
// A name's place here is the field number the maps use: "time" is 14 for Duration and "url" is 16
// for Resource. Inserting a name shifts every later one, so list and maps must change together.
constexpr std::string_view kAstaroTimedNames[] = {
    "id",    "severity", "sys",        "sub",    "name",     "action",       "method",
    "srcip", "user",     "statuscode", "cached", "profile",  "filteraction", "size",
    "time",  "request",  "url",        "error",  "category", "categoryname"};
// The two category names push the action to 7 and the URL to 11, against 5 and 8 in the plain
// list.
constexpr std::string_view kAstaroCategoryNames[] = {
    "id",     "severity", "sys",   "sub",  "name", "category", "categoryname",
    "action", "reason",   "srcip", "user", "url",  "method",   "size"};
// The shortest list, used when a line has a name but none of the markers tested before it in
// Split; "size" is field 10.
constexpr std::string_view kAstaroPlainNames[] = {
    "id", "severity", "sys", "sub", "name", "action", "srcip", "user", "url", "method", "size"};

// Ties an attribute to a field position counted from 0. Two attributes may share a position, as
// Action and Status do.
struct TAstaroMapped {
  A attribute;
  int32_t position;
};

// A kind of line: what it must and must not hold, and its map (none: the
// line gives no hit). The first kind that fits reads the line.
struct TAstaroKind {
  // Empty means nothing is required, unless any_of_with is set, in which case an empty list could
  // not be met.
  std::initializer_list<std::string_view> with;
  // A single one of these words rules the kind out, even when `with` is met.
  std::initializer_list<std::string_view> without;
  std::initializer_list<TAstaroMapped> map;
  bool any_of_with = false;  // `with` is met by any one of its words
};

// clang-format off
const TAstaroKind kAstaroKinds[] = {
    {{"sc_check_servers"}, {}, {}},
    {{" server_error="}, {" name="},
     {{A::Protocol, 3}, {A::Action, 6}, {A::Status, 6}, {A::UserIP, 10}, {A::User, 11},
      {A::Resource, 12}, {A::HTTPMethod, 13}, {A::SourceSize, 14}}},
    {{" server_error=", " name="}, {},
     {{A::Protocol, 3}, {A::Action, 5}, {A::Status, 5}, {A::HTTPMethod, 12}, {A::UserIP, 9},
      {A::User, 10}, {A::SourceSize, 13}, {A::Resource, 11}}},
    {{" categoryname=", " filteraction=", " time="}, {},
     {{A::Protocol, 3}, {A::Action, 5}, {A::Status, 5}, {A::HTTPMethod, 6}, {A::UserIP, 7},
      {A::User, 8}, {A::StatusCode, 9}, {A::Cached, 10}, {A::SourceSize, 13}, {A::Duration, 14},
      {A::Profile, 19}, {A::Resource, 16}}},
    {{" categoryname="}, {" filteraction=", " reason="},
     {{A::Protocol, 3}, {A::Profile, 7}, {A::Action, 8}, {A::Status, 8}, {A::UserIP, 10},
      {A::User, 11}, {A::Resource, 12}, {A::HTTPMethod, 13}, {A::SourceSize, 14}}},
    {{" categoryname=", " reason="}, {" filteraction="},
     {{A::Protocol, 3}, {A::Profile, 6}, {A::Action, 7}, {A::Status, 7}, {A::UserIP, 9},
      {A::User, 10}, {A::HTTPMethod, 12}, {A::SourceSize, 13}, {A::Resource, 11}}},
    {{" categoryname=", " filteraction="}, {" time="},
     {{A::Protocol, 3}, {A::Action, 6}, {A::Status, 6}, {A::HTTPMethod, 7}, {A::UserIP, 8},
      {A::User, 9}, {A::StatusCode, 10}, {A::Cached, 11}, {A::SourceSize, 14}, {A::Duration, 15},
      {A::Resource, 17}, {A::Profile, 20}}},
    {{}, {" request=", " scanner=", "Integrated Http-Proxy", " name="},
     {{A::Protocol, 3}, {A::Action, 6}, {A::Status, 6}, {A::UserIP, 7}, {A::User, 8},
      {A::Resource, 9}, {A::HTTPMethod, 10}, {A::SourceSize, 11}}},
    {{" name="}, {" request=", " scanner=", "Integrated Http-Proxy"},
     {{A::Protocol, 3}, {A::Action, 5}, {A::Status, 5}, {A::HTTPMethod, 9}, {A::UserIP, 6},
      {A::User, 7}, {A::SourceSize, 10}, {A::Resource, 8}}},
    {{" scanner=", "Integrated Http-Proxy"}, {" request="}, {}, true},
    {{" request=", " name=", " time="}, {},
     {{A::Protocol, 3}, {A::Action, 5}, {A::Status, 5}, {A::HTTPMethod, 6}, {A::UserIP, 7},
      {A::User, 8}, {A::StatusCode, 9}, {A::Cached, 10}, {A::SourceSize, 13}, {A::Duration, 14},
      {A::Resource, 16}}},
    {{" request=", " name="}, {" time="},
     {{A::Protocol, 3}, {A::Action, 6}, {A::Status, 6}, {A::HTTPMethod, 7}, {A::UserIP, 8},
      {A::User, 9}, {A::StatusCode, 10}, {A::Cached, 11}, {A::SourceSize, 14}, {A::Duration, 15},
      {A::Resource, 17}}},
    {{" request="}, {" name="}, {}},
};
// clang-format on

// The kinds' words as bits, made on first use.
struct TAstaroKindBits {
  // One bit per entry of kAstaroMarkers, so a kind is tested with two masks instead of string
  // searches.
  uint32_t with = 0;
  uint32_t without = 0;
};

const TAstaroKindBits& AstaroKindBits(std::size_t kind) {
  static const auto bits = [] {
    std::array<TAstaroKindBits, std::size(kAstaroKinds)> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
      table[i] = {AstaroBits(kAstaroKinds[i].with), AstaroBits(kAstaroKinds[i].without)};
    }
    return table;
  }();
  return bits[kind];
}

// For a line with " name=", " time=" and " request=" the markers are 8 + 64 + 256 = 328. The kind
// requiring all three fits, while the one forbidding " time=" fails on the 64.
bool AstaroKindFits(std::size_t kind, uint32_t markers) {
  const TAstaroKindBits& bits = AstaroKindBits(kind);
  if (markers & bits.without) return false;
  return kAstaroKinds[kind].any_of_with ? (markers & bits.with) != 0
                                        : (markers & bits.with) == bits.with;
}

}  // namespace

TAstaroSecurity7Format::TAstaroSecurity7Format() { SetSeparator(" "); }

bool TAstaroSecurity7Format::Recognise(std::string_view head) {
  return AstaroHas(head, " id=") || AstaroHas(head, "sc_check_servers");
}

bool TAstaroSecurity7Format::ParseLine(std::string_view line, THit& hit) {
  const uint32_t markers = AstaroMarkersOf(line);
  // The table's order matters: the kind asking only for " name=" does not forbid " categoryname=",
  // so a line with both must meet the category kinds first or its fields would be read at the
  // plain positions.
  for (std::size_t k = 0; k < std::size(kAstaroKinds); ++k) {
    const TAstaroKind& kind = kAstaroKinds[k];
    if (!AstaroKindFits(k, markers)) continue;
    // An empty map marks a known line that carries no request; leaving the loop sends it to the
    // same clearing as a line no kind fits.
    if (kind.map.size() == 0) break;
    // The map belongs to the format and outlives the line. Without clearing, a Duration set at 14
    // for a timed line would still be read on a plain line, whose kind sets none.
    ClearIndices();
    for (const TAstaroMapped& mapped : kind.map) SetIndex(mapped.attribute, mapped.position);
    // Comes after the last SetIndex and before the inherited parse, so that the highest index
    // belongs to this line's map.
    ComputeHighestIndex();
    return inherited::ParseLine(line, hit);
  }
  hit.Clear();
  return false;
}

void TAstaroSecurity7Format::Split(std::string_view line) {
  const std::size_t mark = line.find("]: ");
  const std::string_view head = line.substr(0, mark);
  // Cutting all three characters of "]: " leaves the first name without a blank before it, so the
  // marker scan below does not see it; that suits lines opening with "id", which is not a marker.
  // Without "]: " the message is empty.
  const std::string_view message =
      mark == std::string_view::npos ? std::string_view() : line.substr(mark + 3);
  // A view into the line, valid only as long as the line's text is; GetDateTime and DateText rely
  // on this split having run.
  date_text_ = head.substr(0, head.find(' '));
  // Each list's places, hashed once for every format.
  static const TNamePlaces kServerErrorPlaces(kAstaroServerErrorNames);
  static const TNamePlaces kTimedPlaces(kAstaroTimedNames);
  static const TNamePlaces kCategoryPlaces(kAstaroCategoryNames);
  static const TNamePlaces kPlainPlaces(kAstaroPlainNames);
  // The field count is the list's size, whatever names the line really holds: a timed line always
  // counts 20. Positions therefore stay fixed when a name is absent.
  const auto named = [&](const TNamePlaces& names) {
    SplitNamedValues(message, GetFields().first(names.Size()), false, names);
    SetFieldCount(static_cast<int>(names.Size()));
  };
  // Scans the message alone, so a name standing in the syslog head cannot influence the split,
  // though ParseLine's scan covers the whole line.
  const uint32_t markers = AstaroMarkersOf(message);
  const auto has = [markers](std::string_view marker) {
    return (markers & AstaroBitOf(marker)) != 0;
  };
  // The first match wins, and the lists overlap: a line with a name, "time" and "category" takes
  // the timed list, which has its own place for "category" at 18.
  if (has(" server_error=")) {
    named(kServerErrorPlaces);
  } else if (has(" name=") && has(" time=")) {
    named(kTimedPlaces);
  } else if (has(" name=") && has(" category=")) {
    named(kCategoryPlaces);
  } else if (!has(" name=")) {
    // With no name to go by, fields are numbered by their order in the message, so this split
    // depends on the gateway writing its values in a fixed order.
    SetFieldCount(SplitQuotedFields(message, ' ', GetFields(), true));
  } else {
    named(kPlainPlaces);
  }
}

TDateTime TAstaroSecurity7Format::GetDateTime() { return DateToDateTime(date_text_); }

int TAstaroSecurity7Format::GetStatus() {
  // In every map Status shares its position with Action, so this tests the action's text;
  // "blocked" or "Block" would count as Successful.
  return GetField(A::Status) == "block" ? kStatusBlocked : kStatusSuccessful;
}

int TAstaroSecurity7Format::GetProtocol() {
  const std::string_view protocol_field = GetField(A::Protocol);
  if (protocol_field == "SecureWeb") return kProtocolHTTPS;
  int protocol = ProtocolFromName(protocol_field);
  // Read by number because no map gives "name" an attribute; it is field 4 in all four name lists.
  if (protocol == kProtocolUnknown) protocol = ProtocolFromName(Field(4));
  if (protocol == kProtocolUnknown) protocol = inherited::GetProtocol();
  return protocol;
}

uint32_t TAstaroSecurity7Format::GetDuration() {
  const std::string_view duration = GetField(A::Duration);
  // "12 ms" is cut to "12"; a value without a blank is taken whole, and text that is not a number
  // gives 0.
  return static_cast<uint32_t>(ParseIntDef(duration.substr(0, duration.find(' ')), 0));
}
