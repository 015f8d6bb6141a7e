/*
 * Reads two filter logs, one request a line, into hits. Both parsers reject a line of the wrong
 * shape before filling in any value, then set source, date, category, protocol and URL alike. They
 * differ in the cut: one wants exactly five blank-separated fields, the other cuts at the first
 * five commas.
 */
#include "loader/formats/Eighty6Formats.h"

#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/formats/WordTests.h"
#include "model/hits/Hits.h"

// --- R2000 ------------------------------------------------------------------------

TR2000Format::TR2000Format() { SetSeparator(" "); }

bool TR2000Format::Recognise(std::string_view head) { return WordContains(head, "  "); }

bool TR2000Format::ParseLine(std::string_view line, THit& hit) {
  // Empty fields are dropped, so a run of blanks parts two columns just as one blank does.
  SetFieldCount(SplitFields(line, ' ', GetFields(), false));
  hit.Clear();
  if (FieldCount() != 5) return false;
  hit.SetSource(Field(0));
  hit.SetSourceAddress(ParseIP(Field(0)));
  hit.SetDateTime(ParseDate(Field(1)) + ParseTime(Field(2)));
  RequireDate(hit);
  hit.SetCategory(Field(3));
  hit.SetProtocol(static_cast<uint8_t>(ProtocolFromText(Field(4))));
  hit.ApplyURL(Field(4));
  return true;
}

// --- R3000 ------------------------------------------------------------------------

void TR3000Format::Split(std::string_view line) {
  // Clears the former line's views, since a short line fills only some positions and DateText
  // reads position 2 regardless.
  positions_.fill(EmptyValue());
  TLineCursor cursor(line);
  position_count_ = 0;
  for (int n = 0; n < 5; ++n) {
    if (cursor.Find(',') == std::string_view::npos) {
      // "a,b,c" ends here with "c" in position 2 and a count of 2, which ParseLine turns away.
      positions_[static_cast<std::size_t>(n)] = cursor.Rest();
      return;
    }
    positions_[static_cast<std::size_t>(n)] = cursor.ScanTo(',');
    ++position_count_;
  }
  positions_[5] = cursor.Rest();
  position_count_ = 6;
}

bool TR3000Format::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  hit.Clear();
  if (position_count_ != 6) return false;
  hit.SetSourceAddress(ParseIP(positions_[0]));
  hit.SetSource(positions_[1]);
  hit.SetDateTime(ParseDate(positions_[2]) + ParseTime(positions_[3]));
  RequireDate(hit);
  hit.SetCategory(positions_[4]);
  hit.SetProtocol(static_cast<uint8_t>(ProtocolFromText(positions_[5])));
  hit.ApplyURL(positions_[5]);
  return true;
}
