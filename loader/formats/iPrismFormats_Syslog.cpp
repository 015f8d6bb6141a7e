// The two layouts of "iPrism using Syslog".

#include <cmath>

#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/formats/WordTests.h"
#include "loader/formats/iPrismFormats.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// Moves past the next `word`; without one the cursor stops at the end.
bool IPrismMovePast(TLineCursor& cursor, std::string_view word) {
  const std::size_t found = cursor.Find(word);
  // Callers read names in a fixed order, so a name that is not found leaves nothing for the later
  // ones to match.
  cursor.Advance(found == std::string_view::npos ? found : found + word.size());
  return found != std::string_view::npos;
}

// The name=value pairs read in this order, each after the one before; a
// value runs to the next blank, or to the closing quote of a quoted one.
constexpr struct {
  std::string_view name;
  int position;
  // The character that ends the value. The one quoted entry has its opening quote in the name, so
  // its value starts inside the quotes and may hold blanks.
  char end;
} kIPrismNamedValues[] = {
    {"proto=", 2, ' '},         {"duration=", 3, ' '},  {"rcvd=", 4, ' '},
    {"src=", 5, ' '},           {"dstname=", 6, ' '},   {"cat_page=\"", 7, '"'},
    {"cat_action=", 8, ' '},    {"user=", 9, ' '},      {"op=", 10, ' '},
    {"arg=", 11, ' '},          {"result=", 12, ' '},
};

// Message part -> position of the columns layout (position 5 is part 4's
// text after its "/", the code of "TCP_MISS/200").
constexpr struct {
  // Parts are counted from the start of the message, after the syslog head. Positions 0 and 1 are
  // absent here because the head supplies the date and time.
  int part;
  int position;
} kIPrismColumns[] = {{0, 2}, {2, 3}, {3, 4}, {5, 6}, {6, 7}, {7, 8}, {11, 9}};

std::string_view IPrismTrimBlanks(std::string_view text) {
  static constexpr TCharSet kBlank(" ");
  return TrimChars(text, kBlank);
}

}  // namespace

bool TiPrismSyslogFormat::Recognise(std::string_view head) { return WordContains(head, "]: "); }

void TiPrismSyslogFormat::Split(std::string_view line) {
  // Positions are views into the line, so those of the line before must go. The marker also stands
  // for whatever this line does not supply.
  positions_.fill(EmptyValue());
  position_count_ = 0;
  if (line.starts_with(' ')) line.remove_prefix(1);
  // The quoted time decides the layout, whatever else the line holds.
  if (WordContains(line, "time=\"")) {
    SplitNamedValues(line);
  } else {
    SplitColumns(line);
  }
}

void TiPrismSyslogFormat::SplitNamedValues(std::string_view line) {
  TLineCursor cursor(line);
  if (IPrismMovePast(cursor, "time=\"")) {
    // The blank inside the quotes ends the date, and the closing quote ends the time.
    positions_[0] = cursor.ScanTo(' ');
    positions_[1] = cursor.ScanTo('"');
  }
  for (const auto& value : kIPrismNamedValues) {
    // A missing name sends the cursor to the end, so that pair and the ones after it in the table
    // keep the empty marker.
    if (IPrismMovePast(cursor, value.name)) positions_[value.position] = cursor.ScanTo(value.end);
  }
  // The count names the layout for ParseLine and is not a tally: it is 13 even where pairs are
  // missing.
  position_count_ = 13;
}

void TiPrismSyslogFormat::SplitColumns(std::string_view line) {
  TLineCursor cursor(line);
  const std::size_t mark = cursor.Find("]: ");
  // The head keeps the "]" and the message starts after the blank: with the mark at 30, the head
  // is the first 31 characters and the message begins at 33. Without a mark the whole line is head
  // and the message is empty, which ends in no hit.
  const std::string_view head = line.substr(0, mark == std::string_view::npos ? mark : mark + 1);
  const std::string_view message =
      mark == std::string_view::npos ? std::string_view() : line.substr(mark + 3);

  // Tabs are tried first, then blanks, then commas, each only when the separator before it left
  // the head in one piece.
  int parts = SplitFields(head, '\t', head_parts_, false);
  if (parts == 1) parts = SplitFields(head, ' ', head_parts_, false);
  if (parts == 1) parts = SplitFields(head, ',', head_parts_, false);
  const auto present = [this](std::string_view text) { return IsPresent(text); };
  // Only the parts just filled are passed on, as the rest of the array may still hold views from
  // earlier lines.
  head_date_.Read(std::span(head_parts_).first(static_cast<std::size_t>(parts)), EmptyValue(),
                  present, DateParser(), Input());
  positions_[0] = head_date_.Date();
  positions_[1] = head_date_.Time();
  // A count of 2 means that only the date and time were looked for. It stands if the message does
  // not split, and ParseLine then gives no hit.
  position_count_ = 2;

  // Empty parts are kept here, unlike in the head, because the column table goes by part number.
  int count = SplitFields(message, '\t', message_parts_, true);
  if (count == 1) count = SplitByString(message, "<009>", message_parts_, true);
  if (count <= 1) return;
  for (const auto& column : kIPrismColumns) {
    // A short message leaves the positions of its missing parts at the empty marker.
    if (column.part < count) positions_[column.position] = message_parts_[column.part];
  }
  if (count > 4) positions_[5] = CutAfterChar(message_parts_[4], '/');
  position_count_ = 10;
}

bool TiPrismSyslogFormat::ParseLine(std::string_view line, THit& hit) {
  if (WordContains(line, "last message repeated")) return false;
  Split(line);
  if (position_count_ != 10 && position_count_ != 13) return false;
  // The hit is cleared only once the layout is accepted, so a line turned away above leaves it
  // untouched.
  hit.Clear();
  hit.SetDateTime(DateTimeOf(positions_[0], positions_[1]));
  // The check looks at the hit, so it has to follow SetDateTime.
  RequireDate(hit);
  hit.SetProtocol(static_cast<uint8_t>(ProtocolFromText(IPrismTrimBlanks(positions_[2]))));
  if (position_count_ == 10) {
    FillFromColumns(hit);
  } else {
    FillFromNamedValues(hit);
  }
  return true;
}

void TiPrismSyslogFormat::FillFromColumns(THit& hit) {
  // The number is stored unscaled here, while the name=value layout converts a clock time.
  hit.SetDuration(static_cast<uint32_t>(ParseIntDef(positions_[3], 0)));
  hit.SetSource(positions_[4]);
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(positions_[5], 0)));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(positions_[6], 0)));
  hit.SetMethod(positions_[7]);
  // The columns hold no separate site, so the whole URL is handed over; the other layout sets site
  // and resource one by one.
  hit.ApplyURL(positions_[8]);
  hit.SetCategory(positions_[9]);
}

void TiPrismSyslogFormat::FillFromNamedValues(THit& hit) {
  // A time of day, kept in milliseconds as every duration is.
  hit.SetDuration(
      static_cast<uint32_t>(std::lround(StrToTimeOfDay(positions_[3]) * 86400000.0)));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(positions_[4], 0)));
  hit.SetSourceAddress(ParseIP(positions_[5]));
  hit.SetDestination(positions_[6]);
  hit.SetDestinationAddress(ParseIP(positions_[6]));
  hit.SetCategory(positions_[7]);
  const std::string_view action = positions_[8];
  // The comparison is exact. Any other action, and a missing one too, counts as failed.
  hit.SetStatus(action == "pass"    ? kStatusSuccessful
                : action == "block" ? kStatusBlocked
                                    : kStatusFailed);
  // A user of "-" is replaced by the client address, the same text that gave the source address
  // above.
  hit.SetSource(positions_[9] == "-" ? positions_[5] : positions_[9]);
  hit.SetMethod(positions_[10]);
  hit.SetResource(positions_[11]);
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(positions_[12], 0)));
}
