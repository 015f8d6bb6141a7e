/*
 * Builds mail hits from SMTP server logs in which one message is spread over several lines. Split
 * finds the connection id in parentheses and gathers address, sender, recipients and byte counts
 * in a TPunch until a stored message or an error completes it. ParseLine then fills the hit,
 * queues the recipients in pending_ and retires the punch, and ReadHitCounted hands out that queue
 * before it reads on. Open connections live in connections_, arrivals_ keeps their order so that
 * the oldest can be dropped at the limit, and spares_ holds emptied entries for reuse.
 */
#include "loader/formats/IPSwitchFormats.h"

#include <charconv>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// Spare entries kept for later connections.
constexpr std::size_t kIPSwitchMaxSpares = 64;

const TCharSet& IPSwitchAddressTrim() {
  static const TCharSet kTrim(" <>");
  return kTrim;
}

// The blank-separated token at the start of `text` (after one blank, when
// `text` starts with one).
std::string_view IPSwitchTokenAfter(std::string_view text) {
  // Skips one blank at most, so text that starts with two gives an empty token.
  if (text.starts_with(' ')) text.remove_prefix(1);
  return CutAtChar(text, ' ');
}

// The text after the first `marker` in `text`, or none.
bool IPSwitchAfter(std::string_view text, std::string_view marker, std::string_view& rest) {
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return false;
  rest = text.substr(at + marker.size());
  return true;
}

}  // namespace

namespace imail {

// Reuses a string left by an earlier message before it grows dest_. Entries from dest_count_ on
// are stale and must not be read.
void TPunch::AddDest(std::string_view recipient) {
  if (static_cast<std::size_t>(dest_count_) == dest_.size()) dest_.emplace_back();
  dest_[static_cast<std::size_t>(dest_count_++)].assign(recipient);
}

// Resets the recipient count but leaves the strings for AddDest to reuse. The name stays too,
// until ObtainPunch sets the next one.
void TPunch::Empty() {
  Source.clear();
  SourceIP.clear();
  SPort = 0;
  Size = 0;
  Duration = 0;
  Success = false;
  Date.clear();
  Time.clear();
  Bytes = 0;
  dest_count_ = 0;
}

// The source must be a TPunch, as the cast does not check it.
void TPunch::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& other = static_cast<const TPunch&>(*source);
  Source = other.Source;
  SourceIP = other.SourceIP;
  SPort = other.SPort;
  Size = other.Size;
  Duration = other.Duration;
  Success = other.Success;
  Date = other.Date;
  Time = other.Time;
  Bytes = other.Bytes;
  dest_count_ = 0;
  for (int32_t i = 0; i < other.dest_count_; ++i) AddDest(other.Dest(i));
}

void TPunch::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Source").DefineString(Source);
  filer.Field("SourceIP").DefineString(SourceIP);
  filer.Field("SPort").DefineInteger(SPort);
  // The recipients go through a string list, which a reader fills in place.
  auto list = MakeRef<TAdvStrings>();
  for (int32_t i = 0; i < dest_count_; ++i) list->Add(Dest(i));
  filer.Field("Dest").DefineObject(list);
  // The recipients are rebuilt from the list whether the filer reads or writes. Without this reset
  // a write would double them; a null list leaves none.
  dest_count_ = 0;
  if (list) {
    for (int32_t i = 0; i < list->Count(); ++i) AddDest(list->GetString(i));
  }
  filer.Field("Size").DefineInteger(Size);
  filer.Field("Duration").DefineInteger(Duration);
  filer.Field("Success").DefineBoolean(Success);
  filer.Field("Date").DefineString(Date);
  filer.Field("Time").DefineString(Time);
}

}  // namespace imail

using imail::TPunch;

TIPSwitchMailFormat::TIPSwitchMailFormat() : connections_(MakeRef<imail::TBeating>()) {
  SetSeparator(" ");
}

TIPSwitchMailFormat::~TIPSwitchMailFormat() = default;

void TIPSwitchMailFormat::Open() {
  inherited::Open();
  year_reference_ = SyslogReference(Input());
  dropped_ = 0;
}

// The connections, their arrival order and the queued recipients go together, as each refers to
// the same reading. The spares can stay because they are already emptied.
void TIPSwitchMailFormat::Reset() {
  connections_->Clear();
  arrivals_ = TOpenOrder();
  pending_.Clear();
  inherited::Reset();
}

// ParseLine returns false even when it has completed a message, so the queue decides here, not the
// inherited result. The filled hit is held with the connection's byte count and then given out for
// the queued recipients.
bool TIPSwitchMailFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  if (pending_.Next(hit, bytes)) return true;
  const bool given = inherited::ReadHitCounted(hit, bytes);
  if (!pending_.HasPending()) return given;
  pending_.Hold(hit, held_bytes_);
  return pending_.Next(hit, bytes);
}

// Queued recipients count as more input; otherwise those of the last message would be lost at the
// end of the log.
bool TIPSwitchMailFormat::More() { return pending_.HasPending() || inherited::More(); }

// Returns the open entry for the id, or makes room and adds one. The reference is good only until
// the connection is retired.
TPunch& TIPSwitchMailFormat::ObtainPunch(std::string_view id) {
  if (TPunch* found = connections_->FindPunch(id)) return *found;
  // RetirePunch does not update arrivals_, so the order may still name finished connections. The
  // second callback tells whether a key is still open.
  arrivals_.MakeRoom(
      capacity_, [this] { return connections_->Count(); },
      [this](const std::string& key) { return connections_->FindPunch(key) != nullptr; },
      [this](const std::string& oldest) {
        // Told once an import: a log of connections that never finish
        // would otherwise bury its other issues.
        if (dropped_++ == 0) {
          Warning("Mail connection '" + oldest + "' dropped unfinished: more than " +
                      std::to_string(capacity_) + " connections were open",
                  2);
        }
        RetirePunch(*connections_->FindPunch(oldest));
      });
  arrivals_.Opened(id);
  TRef<TPunch> punch;
  if (spares_.empty()) {
    punch = MakeRef<TPunch>();
  } else {
    punch = std::move(spares_.back());
    spares_.pop_back();
  }
  // Named before it is added, since connections_ looks entries up by name.
  punch->SetName(id);
  // Taken before release() hands the object over to the list.
  TPunch& entry = *punch;
  connections_->Add(punch.release());
  return entry;
}

// The extra reference keeps the object alive while the list deletes it. Callers must not use the
// punch afterwards, because it is then either emptied for reuse or let go.
void TIPSwitchMailFormat::RetirePunch(TPunch& punch) {
  TRef<TPunch> kept = TRef<TPunch>::Linked(&punch);
  connections_->Delete(punch.Name());
  if (spares_.size() >= kIPSwitchMaxSpares) return;
  kept->Empty();
  spares_.push_back(std::move(kept));
}

// Normalises both date styles to year-first text. "20260615 101112" becomes "2026-06-15" and
// "10:11:12"; "06:15 10:11" becomes "2026-06-15" and "10:11:00" when the reference places it in
// 2026. Text too short for either style becomes "0".
void TIPSwitchMailFormat::ReadLineDate(std::string_view line) {
  std::string_view cursor = line;
  const std::string_view date = NextToken(cursor, ' ');
  const std::string_view time = NextToken(cursor, ' ');
  if (ContainsChar(date, ':')) {
    // "MM:DD": the year is placed against the input's reference.
    std::string_view parts = date;
    const std::string_view month = NextToken(parts, ':');
    const std::string_view day = NextToken(parts, ':');
    // Twelve characters hold any 32-bit integer with its sign.
    char year[12];
    char* end =
        std::to_chars(year, year + sizeof year,
                      SyslogYear(ParseIntDef(month, 0), ParseIntDef(day, 0), year_reference_))
            .ptr;
    date_text_.assign(year, static_cast<std::size_t>(end - year));
    date_text_ += '-';
    for (const char c : date) date_text_ += c == ':' ? '-' : c;
  } else if (date.size() > 7) {
    date_text_.assign(date.substr(0, 4));
    date_text_ += '-';
    date_text_.append(date.substr(4, 2));
    date_text_ += '-';
    date_text_.append(date.substr(6, 2));
  } else {
    date_text_.assign("0");
  }
  if (ContainsChar(time, ':')) {
    time_text_.assign(time);
    time_text_ += ":00";
  } else if (time.size() > 5) {
    time_text_.assign(time.substr(0, 2));
    time_text_ += ':';
    time_text_.append(time.substr(2, 2));
    time_text_ += ':';
    time_text_.append(time.substr(4, 2));
  } else {
    time_text_.assign("0");
  }
}

void TIPSwitchMailFormat::Split(std::string_view line) {
  date_text_.clear();
  time_text_.clear();
  connection_ = {};
  completed_ = nullptr;
  SetFieldCount(0);
  if (!StringContains(line, "SMTPD (") && !StringContains(line, "SMTPD(")) return;
  // Only a connect line has its date read, so a message carries the time its connection began.
  if (StringContains(line, "connect ")) ReadLineDate(line);
  const std::size_t open = line.find('(');
  const std::size_t close = line.find(')', open + 1);
  if (close == std::string_view::npos) return;
  connection_ = line.substr(open + 1, close - open - 1);
  const std::string_view rest = line.substr(close + 1);
  const int64_t line_bytes = static_cast<int64_t>(line.size()) + 2;
  std::string_view value;
  if (IPSwitchAfter(rest, "connect ", value)) {
    TPunch& punch = ObtainPunch(connection_);
    punch.SourceIP.assign(IPSwitchTokenAfter(value));
    punch.Date = date_text_;
    punch.Time = time_text_;
    punch.Bytes += line_bytes;
    return;
  }
  TPunch* punch = connections_->FindPunch(connection_);
  // Without a connect line there is no entry, as when the log starts in mid-connection or the
  // entry was dropped. Such lines are ignored.
  if (!punch) return;
  punch->Bytes += line_bytes;
  // The first match wins, so a sender or recipient line that also contains " ERR " does not
  // complete the message.
  if (IPSwitchAfter(rest, "MAIL FROM:", value)) {
    punch->Source.assign(value);
  } else if (IPSwitchAfter(rest, "RCPT TO:", value)) {
    punch->AddDest(IPSwitchTokenAfter(value));
  } else if (IPSwitchAfter(rest, ":\\", value)) {
    // The stored message's path, then its size.
    const std::size_t blank = value.find(' ');
    // For "D:\spool\m1.smd 2048" the value is "spool\m1.smd 2048", and the word after its first
    // blank gives 2048. A missing or unreadable size gives 0.
    punch->Size = blank == std::string_view::npos
                      ? 0
                      : ParseIntDef(CutAtChar(value.substr(blank + 1), ' '), 0);
    punch->Success = true;
    completed_ = punch;
  } else if (StringContains(rest, " ERR ")) {
    punch->Size = 0;
    punch->Success = false;
    completed_ = punch;
  }
}

TDateTime TIPSwitchMailFormat::PunchDateTime(const TPunch& punch) {
  // The texts were written year first by ReadLineDate, whatever the date
  // order the loader was given for other logs.
  stamp_text_.assign(punch.Date);
  stamp_text_ += ' ';
  stamp_text_.append(punch.Time);
  return AdjustDateTime(StrToDateTimeAs(stamp_text_, "yyyy-MM-dd hh:nn:ss"));
}

bool TIPSwitchMailFormat::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  // Most steps of a connection only update its punch; a hit is built just for the line that
  // completes it.
  if (!completed_) return false;
  TPunch& punch = *completed_;
  completed_ = nullptr;
  if (punch.DestCount() == 0) {
    // A message without recipients gives no hit.
    RetirePunch(punch);
    return false;
  }
  hit.Clear();
  try {
    hit.SetDateTime(PunchDateTime(punch));
    RequireDate(hit);
  } catch (...) {
    // The connection goes with its unreadable date, rather than fail again
    // at every later line.
    RetirePunch(punch);
    throw;
  }
  const std::string_view user = TrimChars(punch.Source, IPSwitchAddressTrim());
  // A sender of "<>" trims to nothing, so the client's address text stands in for it.
  hit.SetSource(user.empty() ? std::string_view(punch.SourceIP) : user);
  hit.SetSourceAddress(ParseIPChars(punch.SourceIP.c_str()));
  hit.SetProtocol(kProtocolSMTP);
  hit.SetDuration(static_cast<uint32_t>(punch.Duration));
  hit.SetBytesOut(static_cast<uint32_t>(punch.Size));
  hit.SetStatus(punch.Success ? kStatusSuccessful : kStatusFailed);
  pending_.Clear();
  std::string unspecified;
  for (int32_t i = punch.DestCount() - 1; i >= 0; --i) {
    const std::string_view site = TrimChars(punch.Dest(i), IPSwitchAddressTrim());
    if (site.empty()) {
      // Fetched at the first empty recipient and reused for later ones.
      if (unspecified.empty()) GetUnspecified(unspecified);
      pending_.Add(unspecified);
    } else {
      pending_.Add(site);
    }
  }
  // Copied before RetirePunch, which sets the count to zero if it keeps the punch as a spare.
  held_bytes_ = punch.Bytes;
  RetirePunch(punch);
  // The reading hands the recipients out once the line is read.
  return false;
}
