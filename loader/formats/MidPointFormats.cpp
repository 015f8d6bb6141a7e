/*
 * Turns the gateway's event lines into hits. ParseLine splits a line, lets it update version and
 * day, then hands it by its words to ReadRequest, ReadResult or ReadMail. These build a hit at
 * once or store text in a TMidPointTable, from which a later line takes it. Day, version and
 * tables carry over between lines, so lines must come in log order; SkipHeader restores day and
 * version when reading resumes part way.
 */
#include "loader/formats/MidPointFormats.h"

#include <cmath>
#include <string>

#include "foundation/objects/AdvExceptions.h"
#include "loader/LoaderSupport.h"
#include "loader/formats/RouterDateTimes.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// A date record holds "GMT" from its 36th character on.
constexpr std::size_t kMidPointGmtColumn = 35;

bool MidPointIsRequestMethod(std::string_view method) {
  return EqualsText(method, "GET") || EqualsText(method, "PUT") || EqualsText(method, "POST");
}

bool IsMidPointDateRecord(std::string_view line) {
  // At least 35 + 3 = 38 characters are needed; substr would throw for a start past the end.
  return line.size() >= kMidPointGmtColumn + 3 && line.substr(kMidPointGmtColumn, 3) == "GMT";
}

// A text less its last character (a URL's closing comma or quote).
std::string_view MidPointLessLast(std::string_view text) {
  return text.empty() ? text : text.substr(0, text.size() - 1);
}

}  // namespace

// The texts are swapped, so the caller's old buffer goes back with the node for Put to fill again.
// `order_` is not told of the removal: Put gives it a test for keys no longer in `entries_`. An
// absent key leaves `value` as it was.
bool TMidPointTable::Take(std::string_view key, std::string& value) {
  auto at = entries_.find(key);
  if (at == entries_.end()) return false;
  value.swap(at->second);
  constexpr std::size_t kMidPointSpareEntries = 64;
  if (spare_.size() < kMidPointSpareEntries) {
    spare_.push_back(entries_.extract(at));
  } else {
    entries_.erase(at);
  }
  return true;
}

void TMidPointTable::Clear() {
  entries_.clear();
  spare_.clear();
  order_ = TOpenOrder();
}

TMidPointFormat::TMidPointFormat() {
  SetSeparator(" ");
  GetUnspecified(unspecified_);
}

void TMidPointFormat::Open() {
  dropped_ = 0;
  inherited::Open();
}

void TMidPointFormat::Reset() {
  inherited::Reset();
  date_text_.clear();
  day_ = 0;
  date_known_ = false;
  // Entries left waiting could be joined to answers in a log that is read again from its start.
  urls_.Clear();
  methods_.Clear();
  received_.Clear();
  accepted_.Clear();
  // Reading starts at the top: no date record or version line is read yet.
  if (Reader()) RequireInput("Reset").SetResumeHeaders({}, {});
}

void TMidPointFormat::SkipHeader() {
  inherited::SkipHeader();
  TStreamInput& input = RequireInput("SkipHeader");
  const int64_t resume_at = input.Index();
  if (resume_at <= HeaderEnd()) return;
  if (!input.ResumeHeadersKnown()) FindKeptLinesBefore(input, resume_at);
  ApplyKeptLines(input);
}

void TMidPointFormat::ApplyKeptLines(const TStreamInput& input) {
  if (!input.ResumeFields().empty()) {
    // ReadVersion works on the split fields, so it must run before the date line is split over
    // them.
    SplitLine(input.ResumeFields());
    ReadVersion();
  }
  if (input.ResumeDate().empty()) return;
  SplitLine(input.ResumeDate());
  try {
    ReadDateRecord();
  } catch (const EAdvanced&) {
    // A kept line is outside input too: one that does not read gives no
    // day, as it gave none when it was read.
    date_known_ = false;
  }
}

void TMidPointFormat::FindKeptLinesBefore(TStreamInput& input, int64_t resume_at) {
  input.ForgetResumeHeaders();
  std::string version;
  std::string date;
  ReadLinesBefore(resume_at, [&](std::string_view line) {
    SplitLine(line);
    if (ReadVersion()) version.assign(line);
    if (!IsMidPointDateRecord(line)) return;
    try {
      ReadDateRecord();
      // Reached only once the record has been read, so a refused date leaves the last good one in
      // `date`.
      date.assign(line);
    } catch (const EAdvanced&) {
      // Refused when it was read: the day before it stood.
    }
  });
  input.SetResumeHeaders(version, date);
}

// A line with its own date (offset 1) is read from its first two fields. Otherwise the first field
// is a time of day, and its fraction is added to the day of the last date record.
TDateTime TMidPointFormat::LineTime() {
  if (offset_ == 1) return RouterDateTimeLessOffset(*this, Field(0), Field(1));
  const TDateTime time = StrToTimeOfDay(Field(0));
  return day_ + (time - std::trunc(time)) - TimeOffset();
}

bool TMidPointFormat::WarnWithoutDate() {
  if (offset_ == 1 || date_known_) return false;
  Warning("Log records found before the date record.", 2);
  return true;
}

void TMidPointFormat::Remember(TMidPointTable& table, std::string_view what, std::string_view key,
                               std::string_view value) {
  table.Put(key, value, capacity_, [this, what](const std::string& oldest) {
    // Told once an import: a log whose requests are never answered would
    // otherwise bury its other issues (and reach the issue limit).
    if (dropped_++ > 0) return;
    Warning(std::string(what) + " '" + oldest + "' dropped unanswered: more than " +
                std::to_string(capacity_) + " were waiting",
            2);
  });
}

void TMidPointFormat::SplitLine(std::string_view line) {
  Split(line);
  // "12/03/2004 10:00:00 HTTP" has "/" as its third character and gets 1; "10:00:00 HTTP" gets 0.
  // Relative(1) is "HTTP" in both.
  offset_ = line.size() > 2 && line[2] == '/' ? 1 : 0;
}

// Of several "Version" fields the last one wins. One at the very end of the line names nothing,
// and then `version_` stays as it was.
bool TMidPointFormat::ReadVersion() {
  bool named = false;
  const int count = FieldCount();
  for (int i = 0; i + 1 < count; ++i) {
    if (!EqualsText(Field(i), "Version")) continue;
    version_.assign(Field(i + 1));
    named = true;
  }
  return named;
}

void TMidPointFormat::ReadDateRecord() {
  // "12", "3" and "2004" make "12/3/2004". If ParseDate raises, the day read before still stands.
  date_text_.assign(Relative(2)).append("/").append(Relative(3)).append("/").append(Relative(4));
  day_ = ParseDate(date_text_);
  date_known_ = true;
}

// A date record ends here, but a line naming a version goes on to the tests below. False means no
// hit, though the line may have changed the day, the version or the tables.
bool TMidPointFormat::ParseLine(std::string_view line, THit& hit) {
  SplitLine(line);
  hit.Clear();
  TStreamInput* input = Input();
  if (ReadVersion() && input) input->SetResumeFields(line);
  if (IsMidPointDateRecord(line)) {
    ReadDateRecord();
    if (input) input->SetResumeDate(line);
    return false;
  }
  const int count = FieldCount();
  const bool request = count >= offset_ + 6 && EqualsText(Relative(1), "HTTP") &&
                       EqualsText(Relative(2), "request");
  if (request) return ReadRequest(hit);
  if (count > 9 && EqualsText(Relative(1), "HTTP") && EqualsText(Relative(2), "result")) {
    return ReadResult(hit);
  }
  if (count >= offset_ + 9 && EqualsText(Relative(2), "Mail") && !EqualsText(Relative(3), "Checked")) {
    return ReadMail(hit);
  }
  return false;
}

// Joins a result to the request waiting under the same host; without one there is no hit. The
// request is taken out, so another result for that host needs a new request.
bool TMidPointFormat::ReadResult(THit& hit) {
  const std::string_view host = CutAtChar(Field(7), '/');
  if (!urls_.Take(host, value_)) return false;
  // `method_` is reused and may hold an earlier line's text, so a missing entry has to clear it.
  if (!methods_.Take(host, method_)) method_.clear();
  hit.SetProtocol(kProtocolHTTP);
  hit.SetDateTime(LineTime());
  RequireDate(hit);
  hit.ApplyURL(value_);
  hit.SetMethod(method_);
  if (hit.Destination().empty()) {
    hit.SetDestination(Field(4).empty() ? std::string_view(unspecified_) : Field(4));
  }
  if (hit.Resource().empty()) hit.SetResource(unspecified_);
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
  hit.SetSource(Field(6));
  hit.SetSourceAddress(ParseIP(Field(6)));
  hit.SetStatus(static_cast<uint8_t>(StatusFromCode(Field(9))));
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(Field(9), 0)));
  ReadBytes(9, hit);
  return true;
}

// Received pairs with Retrieved, and Accepted with Sent, by the key in Relative(9). The first of a
// pair stores Relative(5), which becomes the source of the hit the second one gives.
bool TMidPointFormat::ReadMail(THit& hit) {
  if (WarnWithoutDate()) return false;
  const std::string_view event = Relative(3);
  const std::string_view key = Relative(9);
  if (EqualsText(event, "Received")) {
    Remember(received_, "Received mail", key, Relative(5));
  } else if (EqualsText(event, "Retrieved")) {
    return MailHit(received_, "Retrieved", Relative(5), hit);
  } else if (EqualsText(event, "Accepted")) {
    Remember(accepted_, "Accepted mail", key, Relative(5));
  } else if (EqualsText(event, "Sent")) {
    if (!MailHit(accepted_, "Sent", Relative(7), hit)) return false;
    hit.SetDestinationAddress(ParseIP(hit.Destination()));
    return true;
  }
  return false;
}

bool TMidPointFormat::MailHit(TMidPointTable& table, std::string_view method,
                              std::string_view site, THit& hit) {
  if (!table.Take(Relative(9), value_)) return false;
  hit.SetProtocol(kProtocolSMTP);
  hit.SetMethod(method);
  hit.SetSource(value_);
  hit.SetSourceAddress(ParseIP(value_));
  hit.SetDestination(site);
  hit.SetResource(unspecified_);
  ReadBytes(9, hit);
  // Bytes in are the line's "size=" value, not the general rule's.
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(CutAfterChar(Relative(8), '='), 0)));
  hit.SetDateTime(LineTime());
  RequireDate(hit);
  return true;
}

bool TMidPointFormat::ReadRequest(THit& hit) {
  if (WarnWithoutDate()) return false;
  // The version's second character chooses the layout: "V1.0" gives '1', where one line holds
  // request and status, and "V5.0" gives '5'. Any other version, or none, gives no hit.
  const char kind = version_.size() > 1 ? version_[1] : '\0';
  if (kind == '1') {
    hit.SetProtocol(kProtocolHTTP);
    hit.SetMethod(Relative(2));
    hit.SetDateTime(LineTime());
    RequireDate(hit);
    hit.ApplyURL(MidPointLessLast(Relative(6)));
    hit.SetSource(Relative(4));
    hit.SetSourceAddress(ParseIP(Relative(4)));
    hit.SetStatus(static_cast<uint8_t>(StatusFromCode(Relative(9))));
    hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(Relative(9), 0)));
    hit.SetDestinationAddress(ParseIP(hit.Destination()));
    return true;
  }
  if (kind != '5') return false;
  if (EqualsText(Field(5), "to")) {
    if (MidPointIsRequestMethod(Field(8))) {
      const std::string_view host = CutAtChar(Field(7), '/');
      // A second request to the same host before its result replaces the first in both tables.
      Remember(urls_, "HTTP request for", host, Field(9));
      Remember(methods_, "HTTP request for", host, Field(8));
    }
    return false;
  }
  // The highest status column below is field 11 (n = 6), so 12 fields cover both shapes.
  if (FieldCount() <= 11) return false;
  hit.SetProtocol(kProtocolHTTP);
  hit.SetDateTime(LineTime());
  RequireDate(hit);
  int n = 5;
  user_.assign(Field(4));
  // A name of two words takes fields 4 and 5 and moves the rest by one: the URL is then field 8
  // instead of 7, the status field 11 instead of 10.
  if (!BeginsWithText(Field(5), "(ID=")) {
    user_.append(" ").append(Field(5));
    n = 6;
  }
  hit.SetSource(user_);
  hit.SetSourceAddress(ParseIP(user_));
  hit.SetMethod(Field(2));
  hit.ApplyURL(MidPointLessLast(Field(n + 2)));
  if (hit.Resource().empty()) hit.SetResource(unspecified_);
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
  hit.SetStatus(static_cast<uint8_t>(StatusFromCode(Field(n + 5))));
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(Field(n + 5), 0)));
  ReadBytes(n + 5, hit);
  return true;
}

void TMidPointFormat::ReadBytes(int from, THit& hit) {
  const int count = FieldCount();
  int m = 0;
  // Searched from the right, so the last "bytes" counts. Found in field 12, it makes field 18 the
  // bytes in, if the line reaches that far.
  for (int i = count - 1; i >= from; --i) {
    if (EqualsText(Field(i), "bytes")) {
      m = i;
      break;
    }
  }
  if (m + 6 < count) hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(Field(m + 6), 0)));
  if (count >= 3 && EqualsText(Field(count - 3), "received")) {
    hit.SetBytesOut(static_cast<uint32_t>(ParseIntDef(Field(count - 1), 0)));
  }
}
