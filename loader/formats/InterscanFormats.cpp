/*
 * Turns the text logs of several InterScan gateway products into hits, one format class for each
 * log style. Each ParseLine here first has Split take the line apart into members, then either
 * builds a hit or returns false while the record is still unfinished. Formats whose records spread
 * over interleaved lines keep them by key in a shared kind of table: OpenPunch starts a record,
 * FindPunch lets later lines add to it, and Close recycles it once its hit is built. The web suite
 * instead collects one block at a time in its own strings and tells the input where the next read
 * must resume. Several parts are views into the current line, so they hold only until the next
 * line is read.
 */
#include "loader/formats/InterscanFormats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"

namespace {

// Stands in for a sender, recipient, client, site or resource that the log line leaves empty.
constexpr std::string_view kInterscanUnspecified = "<Unspecified>";

// What a web suite input keeps while it resumes at the closing line of the
// last block given, read again for the date it carries.
constexpr std::string_view kIWSSAtClosingLine = "closing line";

// Moves the cursor just after the first `text` from it on; to the end, and
// false, without one.
bool InterscanSkipPast(TLineCursor& cursor, std::string_view text) {
  // The position found counts from the cursor, not from the start of the line, which is why it is
  // passed to Advance below.
  const std::size_t found = cursor.Find(text);
  if (found == std::string_view::npos) {
    // At the end, later scans find nothing, so callers may ignore the result and simply read empty
    // values.
    cursor.MoveTo(cursor.Line().size());
    return false;
  }
  // Goes past the text itself as well: with "size=" found 10 characters on, the cursor moves 15.
  cursor.Advance(found + text.size());
  return true;
}

std::string_view InterscanOrUnspecified(std::string_view text) {
  return text.empty() ? kInterscanUnspecified : text;
}

// The text between the first `open` and the next `close` after it, from the
// cursor on; empty without `open`.
std::string_view InterscanBetween(const TLineCursor& cursor, std::string_view open, char close) {
  // Scans a cursor of its own, so the caller's cursor stays where it was and can be searched
  // again.
  TLineCursor scan(cursor.Rest());
  if (!InterscanSkipPast(scan, open)) return {};
  return scan.ScanTo(close);
}

// Whole days of the date plus the fraction of the time.
TDateTime InterscanDayAndTime(TTextFormat& format, std::string_view date, std::string_view time) {
  // Either parser may return both a day and a time part, so each result is cut to the half wanted:
  // a date of 46027.25 and a time of 2.5 give 46027 + 0.5 = 46027.5. An empty time gives midnight.
  const TDateTime day = format.ParseDate(date);
  const double clock = time.empty() ? 0.0 : format.ParseTime(time);
  return std::trunc(day) + (clock - std::floor(clock));
}

// The web suite's categories by number (1 to 91); the gaps are numbers the
// product does not name.
constexpr std::array<std::string_view, 92> kIWSSCategories = [] {
  // The index is the category number itself, so entries must not be packed together. Numbers
  // without an entry, 0 among them, stay empty views.
  std::array<std::string_view, 92> names{};
  names[1] = "Adult/Mature Content";
  names[3] = "Pornography";
  names[4] = "Sex Education";
  names[5] = "Intimate Apparel/Swimsuit";
  names[6] = "Nudity";
  names[8] = "Alcohol/Tobacco";
  names[9] = "Illegal/Questionable";
  names[11] = "Gambling";
  names[14] = "Violence/Hate/Racism";
  names[15] = "Weapons";
  names[16] = "Abortion";
  names[20] = "Arts/Entertainment";
  names[21] = "Business/Economy";
  names[22] = "Cult/Occult";
  names[25] = "Illegal Drugs";
  names[27] = "Education";
  names[29] = "Cultural Institutions";
  names[31] = "Financial Services";
  names[32] = "Brokerage/Trading";
  names[33] = "Games";
  names[34] = "Government/Legal";
  names[35] = "Military";
  names[36] = "Political/Activist Groups";
  names[37] = "Health";
  names[38] = "Computers/Internet";
  names[39] = "Proxy Avoidance";
  names[40] = "Search Engines/Portals";
  names[42] = "Web Communications";
  names[43] = "Photo Searches";
  names[45] = "Job Search/Careers";
  names[46] = "News/Media";
  names[47] = "Personals/Dating";
  names[49] = "Reference";
  names[50] = "Social Networking";
  names[51] = "Chat/Instant Messaging";
  names[52] = "Email Related";
  names[53] = "Newsgroups";
  names[54] = "Religion";
  names[56] = "Personal Network Storage/File Download Servers";
  names[57] = "Peer-to-Peer";
  names[58] = "Shopping";
  names[59] = "Auctions";
  names[60] = "Real Estate";
  names[61] = "Society/Lifestyle";
  names[62] = "Gay/Lesbian";
  names[64] = "Restaurants/Dining/Food";
  names[65] = "Sports/Recreation/Hobbies";
  names[66] = "Travel";
  names[67] = "Vehicles";
  names[68] = "Humor/Jokes";
  names[69] = "Streaming Media/MP3";
  names[71] = "Software Downloads";
  names[72] = "Pay to Surf";
  names[74] = "Spyware";
  names[75] = "Phishing";
  names[77] = "Adware";
  names[78] = "Virus Accomplice";
  names[79] = "Disease Vector";
  names[80] = "Cookies";
  names[81] = "Dialers";
  names[82] = "Hacking";
  names[83] = "Joke Program";
  names[84] = "Password Cracking Applications";
  names[85] = "Remote Access Program";
  names[87] = "For Kids";
  names[88] = "Web Advertisement";
  names[89] = "Web Hosting";
  names[90] = "Unrated";
  names[91] = "Miscellaneous";
  return names;
}();

}  // namespace

// --- Session records ---------------------------------------------------------------

namespace Interscan {

void TPunch::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Source").DefineString(Source);
  filer.Field("SourceIP").DefineString(SourceIP);
  filer.Field("Dest").DefineString(Dest);
  filer.Field("Duration").DefineInteger(Duration);
  filer.Field("Size").DefineInteger(Size);
  filer.Field("Blocked").DefineBoolean(Blocked);
  filer.Field("Success").DefineBoolean(Success);
  filer.Field("Resource").DefineString(Resource);
  filer.Field("Profile").DefineString(Profile);
}

// Copies Recipients too, although Define does not store it. The older_ and newer_ links are left
// alone: they describe a place in one table's order, which a copy does not have. A source of
// another class gives only its base part.
void TPunch::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<TPunch>(source);
  if (!other) return;
  Source = other->Source;
  SourceIP = other->SourceIP;
  Dest = other->Dest;
  Duration = other->Duration;
  Size = other->Size;
  Blocked = other->Blocked;
  Success = other->Success;
  Resource = other->Resource;
  Profile = other->Profile;
  Recipients = other->Recipients;
}

// Must reset every value field of the class. Open hands out used records again without clearing
// them, so a field missed here would carry one session's value into another.
void TPunch::ClearValues() {
  Source.clear();
  SourceIP.clear();
  Dest.clear();
  Duration = 0;
  Size = 0;
  Blocked = false;
  Success = false;
  Resource.clear();
  Profile.clear();
  Recipients = 0;
}

// Finds the key's record or makes one at the newest end of the order. A record found keeps its
// place, so age counts from the opening and not from the last use. The reference holds only until
// the record is closed or dropped, which a later Open can do.
TPunch& TBeating::Open(std::string_view key, bool& created) {
  created = false;
  if (TPunch* found = FindPunch(key)) return *found;
  // Makes room before inserting: with a capacity of 3 and 3 records held, one is retired and the
  // new one brings the count back to 3. It loops because SetCapacity may have lowered the limit
  // below the present count.
  while (Count() >= capacity_ && oldest_) {
    // The name is copied before Retire, which lets go of the record when enough spares are already
    // kept.
    last_dropped_ = oldest_->Name();
    ++dropped_;
    Retire(oldest_);
  }
  TRef<TPunch> punch;
  if (spares_.empty()) {
    punch = MakeRef<TPunch>();
  } else {
    punch = std::move(spares_.back());
    spares_.pop_back();
  }
  // Named before it is inserted, since the table finds its records by name. A spare still has its
  // former name until this line.
  punch->SetName(key);
  // Taken before the move below leaves the reference empty.
  TPunch* opened = punch.get();
  Insert(std::move(punch));
  // Joins the record at the newest end. In an empty table newest_ is null, so the record has no
  // older neighbour and the next step makes it the oldest as well.
  opened->older_ = newest_;
  opened->newer_ = nullptr;
  (newest_ ? newest_->newer_ : oldest_) = opened;
  newest_ = opened;
  created = true;
  return *opened;
}

void TBeating::Close(std::string_view key) {
  if (TPunch* punch = FindPunch(key)) Retire(punch);
}

// Joins the two neighbours to each other, or moves oldest_ or newest_ when the record stood at an
// end, then takes the record out of the table. The caller must not use the pointer afterwards: the
// record is now a spare, or is released.
void TBeating::Retire(TPunch* punch) {
  (punch->older_ ? punch->older_->newer_ : oldest_) = punch->newer_;
  (punch->newer_ ? punch->newer_->older_ : newest_) = punch->older_;
  punch->older_ = punch->newer_ = nullptr;
  // A reference of our own, taken before Remove gives up the table's, keeps the record alive long
  // enough to be cleared and stored.
  TRef<TPunch> kept = TRef<TPunch>::Linked(punch);
  Remove(punch);
  kept->ClearValues();
  // As many spares as records usually leave between two openings.
  if (spares_.size() < 64) spares_.push_back(std::move(kept));
}

// Both ends must be forgotten with the records, or the next Open would link to, or retire, one no
// longer in the table. The spares and the dropped count stay.
void TBeating::Clear() {
  inherited::Clear();
  oldest_ = newest_ = nullptr;
}

// Numbers outside the table, such as -1 or 92, give the same empty name as a gap inside it, such
// as 2.
std::string_view IWSSCategoryName(int32_t number) {
  if (number < 0 || number >= static_cast<int32_t>(kIWSSCategories.size())) return {};
  return kIWSSCategories[static_cast<std::size_t>(number)];
}

}  // namespace Interscan

// --- Formats with a session table --------------------------------------------------

TInterscanSessionFormat::TInterscanSessionFormat() : sessions_(MakeRef<Interscan::TBeating>()) {}

// Allows one new warning for this reading. The table is not emptied here.
void TInterscanSessionFormat::Open() {
  warned_full_ = false;
  inherited::Open();
}

void TInterscanSessionFormat::Reset() {
  inherited::Reset();
  sessions_->Clear();
}

Interscan::TPunch& TInterscanSessionFormat::OpenPunch(std::string_view key, bool& created) {
  // DroppedCount runs on for the life of the table, even through Clear, so a drop caused by this
  // call shows only as a difference between before and after.
  const int64_t dropped = sessions_->DroppedCount();
  Interscan::TPunch& punch = sessions_->Open(key, created);
  if (sessions_->DroppedCount() > dropped && !warned_full_) {
    warned_full_ = true;
    Warning("Session '" + sessions_->LastDropped() + "' and older ones dropped unfinished: more than " +
                std::to_string(sessions_->Capacity()) + " sessions were open",
            2);
  }
  return punch;
}

// --- Web Security Suite --------------------------------------------------------------

bool TIWSSFormat::Recognise(std::string_view head) { return StringContains(head, "Date:"); }

// Stores the value of one "name: value" line and leaves the field count at 0. Only a closing line
// with a date collected raises it to 1, which tells ParseLine that the block is complete. Lines
// with other names are passed over.
void TIWSSFormat::Split(std::string_view line) {
  SetFieldCount(0);
  // The value follows its name and one more character (the blank).
  const auto value_after = [&](std::string_view name) {
    // For "Method: http" the name has 7 characters, so the value starts at 8 and is "http". The
    // limit to the line's size makes a bare "URL:" give an empty value, where substr would
    // otherwise throw.
    return line.substr(std::min(name.size() + 1, line.size()));
  };
  // The text after the first colon, less one blank or tab.
  const auto after_colon = [](std::string_view text) {
    // Cuts at the first colon only, so the colons inside the time stay: "Date: 01/05/2026
    // 10:00:01" gives "01/05/2026 10:00:01". It also works for a date written after the dashes of
    // a closing line.
    std::string_view rest = CutAfterChar(text, ':');
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return rest;
  };
  static constexpr std::string_view kSeparatorLine = "----------------------------------";
  if (BeginsWithText(line, "Date:")) {
    date_.assign(after_colon(line));
  } else if (BeginsWithText(line, "Method:")) {
    method_.assign(value_after("Method:"));
  } else if (BeginsWithText(line, "URL:")) {
    url_.assign(value_after("URL:"));
  } else if (BeginsWithText(line, "User:")) {
    user_.assign(value_after("User:"));
  } else if (BeginsWithText(line, "ClientIP:")) {
    client_.assign(value_after("ClientIP:"));
  } else if (BeginsWithText(line, "User_id:")) {
    // Shares user_ with the "User:" line, so whichever of the two comes later in the block wins.
    user_.assign(value_after("User_id:"));
  } else if (BeginsWithText(line, "Content category:")) {
    content_category_.assign(value_after("Content category:"));
  } else if (BeginsWithText(line, "ServerIP:")) {
    server_.assign(value_after("ServerIP:"));
  } else if (BeginsWithText(line, "Domain:")) {
    domain_.assign(value_after("Domain:"));
  } else if (BeginsWithText(line, "Path:")) {
    path_.assign(value_after("Path:"));
    // The flag starts again at the path, so only a "Category:" line after it can mark the request
    // as blocked.
    blocked_ = false;
  } else if (BeginsWithText(line, "Content-Length:")) {
    content_length_ = ParseIntDef(value_after("Content-Length:"), 0);
  } else if (BeginsWithText(line, "Category:")) {
    // A blocked request writes a word here, so its number reads as 0.
    blocked_ = StringContains(line, "block");
    category_number_ = ParseIntDef(value_after("Category:"), 0);
  } else if (line.starts_with(kSeparatorLine)) {
    // Without a date the line completes no record and no hit is given.
    if (!date_.empty()) SetFieldCount(1);
    if (StringContains(line, "Date:")) {
      // The date belongs to the block after this one, so it waits here until ClearRecord moves it
      // into date_.
      next_date_.assign(after_colon(line));
    } else {
      next_date_.clear();
    }
  }
}

// Gives a hit only on a line that closes a dated block; every other line just adds to the record
// and returns false. The mark for a reread closing line is taken down as it is tested, so it
// affects a single line.
bool TIWSSFormat::ParseLine(std::string_view line, THit& hit) {
  hit.Clear();
  Split(line);
  if (std::exchange(rereading_closing_line_, false)) {
    // With no block collected it closes nothing: it gives the next block
    // its date, as it did when the block it closed gave its hit.
    date_.swap(next_date_);
    next_date_.clear();
    return false;
  }
  if (FieldCount() != 1) return false;
  // Noted first: a block whose date does not read is closed all the same.
  NoteClosingLine();
  GiveRecord(hit);
  return true;
}

// Must run before GiveRecord, whose ClearRecord empties next_date_. For a closing line from 200 to
// 234, the next read resumes at 234 when the line is plain, but at 200 when it carries a date,
// since that date would otherwise be lost.
void TIWSSFormat::NoteClosingLine() {
  resume_dated_ = !next_date_.empty();
  resume_at_ = resume_dated_ ? LineStart() : LineEnd();
}

void TIWSSFormat::Open() {
  inherited::Open();
  TStreamInput& input = RequireInput("Open");
  // What an earlier read collected of a block still open is read again.
  date_.clear();
  next_date_.clear();
  // ClearRecord moves next_date_ into date_, so both had to be emptied first for no old date to
  // survive.
  ClearRecord();
  // Until a closing line is read, the resume point is where this reading began, so a read that
  // sees only part of a block goes back to its start.
  resume_at_ = input.Index();
  // The kept mark counts only past the header; an input that starts again from its beginning has
  // no closing line to reread.
  resume_dated_ = input.Index() > HeaderEnd() && input.ResumeState() == kIWSSAtClosingLine;
  rereading_closing_line_ = resume_dated_;
}

void TIWSSFormat::Close() {
  TStreamInput* input = Input();
  if (input && Reader()) {
    // A block the log holds only in part so far is read whole next time,
    // rather than given now without its later lines.
    if (resume_dated_ || input->Index() > resume_at_) input->SetIndex(resume_at_);
    // Written even when empty, to wipe an older mark. Otherwise the next Open would take an
    // ordinary first line for a closing line.
    input->SetResumeState(resume_dated_ ? kIWSSAtClosingLine : std::string_view());
  }
  inherited::Close();
}

void TIWSSFormat::GiveRecord(THit& hit) {
  // Copied because ClearRecord replaces date_ with the next block's date before this one is
  // parsed. DateText also returns this copy.
  date_text_.assign(date_);
  hit.SetSource(user_);
  hit.SetSourceAddress(ParseIP(client_));
  hit.SetProtocol(static_cast<uint8_t>(method_ == "PROXY" ? kProtocolHTTP : ProtocolFromText(method_)));
  // Held to the range of the field: a negative length gives 0 and one above 4294967295 stays at
  // that value, where a bare cast would wrap.
  hit.SetBytesIn(static_cast<uint32_t>(std::clamp<int64_t>(content_length_, 0, UINT32_MAX)));
  if (!url_.empty()) {
    hit.ApplyURL(url_);
  } else {
    // Without a "URL:" line the address is put together: domain "example.com" with path
    // "index.html" gives "example.com/index.html", and with path "/" just "example.com".
    url_scratch_.assign(domain_);
    if (path_ != "/") url_scratch_.append("/").append(path_);
    hit.ApplyURL(url_scratch_);
  }
  hit.SetDestinationAddress(ParseIP(server_));
  if (!content_category_.empty()) hit.SetCategory(content_category_);
  // Set after the text category so that the number wins: 46 gives "News/Media" even if a "Content
  // category:" line was read. A 0, from a missing or unreadable number, leaves the text in place.
  if (category_number_ > 0) hit.SetCategory(Interscan::IWSSCategoryName(category_number_));
  hit.SetStatus(blocked_ ? kStatusBlocked : kStatusSuccessful);
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  // The record ends here whether or not its date reads: a date that raises
  // must not leave its values to the next record.
  ClearRecord();
  hit.SetDateTime(DateToDateTime(date_text_));
  RequireDate(hit);
}

// Ends one block and starts the next. The swap makes the date from the closing line the new
// block's date, and the clear then discards the old date that landed in next_date_. With no such
// date, date_ ends up empty and waits for a "Date:" line.
void TIWSSFormat::ClearRecord() {
  date_.swap(next_date_);
  next_date_.clear();
  for (std::string* text :
       {&user_, &client_, &method_, &url_, &server_, &domain_, &path_, &content_category_}) {
    text->clear();
  }
  content_length_ = 0;
  category_number_ = 0;
  blocked_ = false;
}

void TIWSSFormat::Reset() {
  date_.clear();
  next_date_.clear();
  ClearRecord();
  inherited::Reset();
  // A Close before the next closing line then sends the input back to the first record, not to a
  // position from before the reset.
  resume_at_ = HeaderEnd();
  resume_dated_ = false;
  rereading_closing_line_ = false;
}

// --- Messaging Security Suite --------------------------------------------------------

TIMSSFormat::TIMSSFormat() { SetSeparator(" "); }

bool TIMSSFormat::Recognise(std::string_view head) { return StringContains(head, " GMT"); }

int TIMSSFormat::GetProtocol() { return kProtocolSMTP; }

// Reads date, time and key, then passes the rest of the line to the reader for its kind. The three
// are views into the line. A line of no known kind leaves the field count at 0, so ParseLine skips
// it.
void TIMSSFormat::Split(std::string_view line) {
  SetFieldCount(0);
  TLineCursor cursor(line);
  date_ = cursor.ScanTo(' ');
  time_ = cursor.ScanTo(' ');
  // Passes over the zone and whatever else stands before the first tab.
  InterscanSkipPast(cursor, "\t");
  // The key ends at the next tab if there is one, otherwise at the next blank.
  key_ = cursor.Contains("\t") ? cursor.ScanTo('\t') : cursor.ScanTo(' ');
  const std::string_view rest = cursor.Rest();
  // Tested before the form of the key, so a filter line is read as one whatever its key looks
  // like.
  if (StringContains(rest, "\tVirus Filter") || StringContains(rest, "\tSPAM FILTER\t") ||
      StringContains(rest, "\tSpam Filter\t")) {
    ReadFilterLine(rest);
    return;
  }
  if (std::count(key_.begin(), key_.end(), '-') == 4) {
    ReadMessageLine(rest);
  } else if (std::count(key_.begin(), key_.end(), ':') == 2 && ContainsChar(key_, '[') &&
             ContainsChar(key_, ']')) {
    ReadConnectionLine(rest);
  }
}

// Complete in itself: it opens the record if need be, marks it blocked and raises the field count,
// so ParseLine gives the hit and closes the record on the same line.
void TIMSSFormat::ReadFilterLine(std::string_view rest) {
  SetFieldCount(1);
  bool created = false;
  Interscan::TPunch& punch = OpenPunch(key_, created);
  TLineCursor cursor(rest);
  punch.Source.assign(cursor.ScanTo('\t'));
  punch.Dest.assign(cursor.ScanTo('\t'));
  punch.Blocked = true;
  punch.Resource.assign(cursor.ScanTo('\t'));
  // Looks through the whole rest with a cursor of its own, so the column cursor keeps its place:
  // "size: 5300, ..." gives 5300.
  if (StringContains(rest, "\tSPAM FILTER\t") && StringContains(rest, "size: ")) {
    TLineCursor size(rest);
    InterscanSkipPast(size, "size: ");
    punch.Size = ParseIntDef(size.ScanTo(','), 0);
  }
  // The column after the resource; ParseLine gives it as the hit's category.
  if (StringContains(rest, "\tVirus Filter")) punch.Profile.assign(cursor.ScanTo('\t'));
}

// Only a "Received from" line opens a record. Later steps of a message whose opening was not read,
// or whose record was dropped, find nothing and are ignored.
void TIMSSFormat::ReadMessageLine(std::string_view rest) {
  TLineCursor cursor(rest);
  if (StringContains(rest, "Received from")) {
    bool created = false;
    Interscan::TPunch& punch = OpenPunch(key_, created);
    // A message announced twice keeps the address it was first received from.
    if (created) punch.SourceIP.assign(InterscanBetween(cursor, "([", ']'));
    return;
  }
  Interscan::TPunch* punch = Sessions().FindPunch(key_);
  if (!punch) return;
  if (StringContains(rest, "Message from:")) {
    // Moves past the label first, so that an angle bracket earlier in the line is not taken for
    // the address.
    InterscanSkipPast(cursor, "Message from:");
    punch->Source.assign(InterscanBetween(cursor, "<", '>'));
  } else if (StringContains(rest, "Message to:")) {
    InterscanSkipPast(cursor, "Message to:");
    punch->Dest.assign(InterscanBetween(cursor, "<", '>'));
  } else if (StringContains(rest, "MTA finish, spend <")) {
    InterscanSkipPast(cursor, "MTA finish, spend <");
    punch->Duration = ParseIntDef(cursor.ScanTo('>'), 0);
    // Takes the second number of the pair: in "size=(5000, 5300)" it skips to after the comma,
    // steps over the blank and reads 5300.
    if (InterscanSkipPast(cursor, "size=(") && InterscanSkipPast(cursor, ",")) {
      cursor.Advance(1);
      punch->Size = ParseIntDef(cursor.ScanTo(')'), 0);
    }
  } else if (StringContains(rest, "Get entity filename =")) {
    // The attachment's name: nothing for the hit.
  } else if (StringContains(rest, "Final action is")) {
    if (StringContains(rest, "Quarantine")) punch->Blocked = true;
    // A blocked message is complete here. Any other stays open until its "MDA finish, delivery"
    // line says how the delivery went.
    if (punch->Blocked) SetFieldCount(1);
  } else if (StringContains(rest, "MDA finish, delivery")) {
    punch->Success = StringContains(rest, "MDA finish, delivery success, spend");
    SetFieldCount(1);
  }
}

// A "MAIL FROM:" line opens the record, or gives an open one a new sender; the other steps need a
// record already there. The hit waits for "connection closed", so the action and recipient lines
// must come before it to count.
void TIMSSFormat::ReadConnectionLine(std::string_view rest) {
  TLineCursor cursor(rest);
  if (StringContains(rest, "MAIL FROM:")) {
    bool created = false;
    Interscan::TPunch& punch = OpenPunch(key_, created);
    InterscanSkipPast(cursor, "MAIL FROM:");
    punch.Source.assign(InterscanBetween(cursor, "<", '>'));
    // The size parameter as written, up to the escaped line end.
    if (InterscanSkipPast(cursor, "SIZE=")) punch.Size = ParseIntDef(cursor.ScanTo('\\'), 0);
    return;
  }
  Interscan::TPunch* punch = Sessions().FindPunch(key_);
  if (!punch) return;
  if (StringContains(rest, "RCPT TO:")) {
    InterscanSkipPast(cursor, "RCPT TO:");
    punch->Dest.assign(InterscanBetween(cursor, "<", '>'));
  } else if (StringContains(rest, "Scan finish for")) {
    InterscanSkipPast(cursor, "total ");
    punch->Duration = ParseIntDef(InterscanBetween(cursor, "<", '>'), 0);
  } else if (StringContains(rest, "new file name: ")) {
    // A renamed attachment: nothing for the hit.
  } else if (StringContains(rest, "Info: ** action")) {
    if (StringContains(rest, "block")) {
      punch->Blocked = true;
    } else {
      // An action that neither blocks nor sends leaves Success false, and ParseLine then reports
      // the message as failed.
      punch->Success = StringContains(rest, "send");
    }
  } else if (StringContains(rest, "connection closed")) {
    SetFieldCount(1);
  }
}

bool TIMSSFormat::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  hit.Clear();
  if (FieldCount() <= 0) return false;
  const Interscan::TPunch* punch = Sessions().FindPunch(key_);
  if (!punch) return false;
  // The key is the line's; the record is closed before a bad date raises.
  key_text_.assign(key_);
  hit.SetProtocol(kProtocolSMTP);
  // A record can complete without its sender or recipient line having been read, so both may still
  // be empty here.
  hit.SetSource(InterscanOrUnspecified(punch->Source));
  hit.SetSourceAddress(ParseIP(punch->SourceIP));
  hit.SetDestination(InterscanOrUnspecified(punch->Dest));
  hit.SetBytesOut(static_cast<uint32_t>(std::max(punch->Size, 0)));
  hit.SetCategory(punch->Profile);
  hit.SetResource(punch->Resource);
  // Blocked is tested first, so it outranks a success noted on the same record.
  hit.SetStatus(punch->Blocked    ? kStatusBlocked
                : !punch->Success ? kStatusFailed
                                  : kStatusSuccessful);
  // Clears the record and may hand it out again, so nothing may be read through punch after this.
  Sessions().Close(key_text_);
  hit.SetDateTime(DateTimeOf(date_, time_));
  RequireDate(hit);
  return true;
}

// --- Webmanager -----------------------------------------------------------------------

TInterscanFormat::TInterscanFormat() { SetSeparator(" "); }

bool TInterscanFormat::Recognise(std::string_view head) { return StringContains(head, "Iscan-"); }

// Without this, a "to:" line at the start of the new input would be credited to the last sender of
// the old one.
void TInterscanFormat::Reset() {
  sender_.clear();
  sender_pending_ = false;
  inherited::Reset();
}

TDateTime TInterscanFormat::LineDateTime() {
  return InterscanDayAndTime(*this, Field(0), Field(1)) - AdjustDateTime(0);
}

bool TInterscanFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  // Both daemons' lines need the date, time, daemon and request columns. The daemon name below is
  // compared as a prefix because a process number follows it, as in "Iscan-httpd[211]:".
  if (FieldCount() < 4 || BeginsWithText(Field(0), "EMAIL")) return false;
  if (BeginsWithText(Field(2), "Iscan-httpd")) return ParseWebLine(hit);
  if (BeginsWithText(Field(2), "Iscan-maild")) return ParseMailLine(hit);
  return false;
}

// Returns before touching the hit when the request column names none of the three methods.
bool TInterscanFormat::ParseWebLine(THit& hit) {
  const std::string_view request = Field(3);
  if (!StringContains(request, "GET") && !StringContains(request, "POST") &&
      !StringContains(request, "PUT")) {
    return false;
  }
  hit.Clear();
  hit.SetProtocol(kProtocolHTTP);
  hit.SetDateTime(LineDateTime());
  const std::size_t arrow = request.find("->");
  const std::string_view client = request.substr(0, arrow);
  hit.SetSource(client);
  hit.SetSourceAddress(ParseIP(client));
  if (arrow != std::string_view::npos) hit.SetMethod(request.substr(arrow + 2));
  hit.ApplyURL(Field(4));
  if (hit.Destination().empty() || hit.Destination() == EmptyValue()) {
    hit.SetDestination(kInterscanUnspecified);
  }
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
  hit.SetStatus(kStatusSuccessful);
  RequireDate(hit);
  return true;
}

// Pairs lines by order alone, since there is no key: a "from:" line is remembered and gives no
// hit, and each "to:" line after it gives one. A message to two recipients so gives two hits with
// the same sender.
bool TInterscanFormat::ParseMailLine(THit& hit) {
  if (!EqualsText(Field(3), "Message")) return false;
  static const TCharSet kInterscanAngles("<>");
  const auto address = [&](std::string_view text) {
    const std::string_view trimmed = TrimChars(text, kInterscanAngles);
    return trimmed.empty() || trimmed == EmptyValue() ? kInterscanUnspecified : trimmed;
  };
  if (EqualsText(Field(4), "from:")) {
    // Copied into a string, because the fields of this line are gone when the "to:" line is read.
    sender_.assign(address(Field(5)));
    sender_pending_ = true;
    return false;
  }
  // The sender stays until the next "from:": every recipient of the
  // message takes it.
  if (!EqualsText(Field(4), "to:") || !sender_pending_) return false;
  hit.Clear();
  hit.SetProtocol(kProtocolSMTP);
  hit.SetDateTime(LineDateTime());
  hit.SetSource(sender_);
  hit.SetSourceAddress(ParseIP(sender_));
  const std::string_view recipient = address(Field(5));
  hit.SetDestination(recipient);
  hit.SetResource(kInterscanUnspecified);
  hit.SetDestinationAddress(ParseIP(recipient));
  hit.SetStatus(kStatusSuccessful);
  RequireDate(hit);
  return true;
}

// --- VirusWall ------------------------------------------------------------------------

bool TIVWFormat::Recognise(std::string_view head) { return StringContains(head, "]: "); }

void TIVWFormat::Reset() {
  ClearKept();
  key_.clear();
  inherited::Reset();
}

// These are views into the last line read, so they are dropped before they could outlive its text.
// The session key is a string of its own and is not touched.
void TIVWFormat::ClearKept() { date_ = time_ = protocol_ = client_ = method_ = url_ = {}; }

// Sets the two flags that ParseLine decides by. An HTTP line is read whole at once; other SMTP
// lines only update their session and give no hit unless they report a delivery.
void TIVWFormat::Split(std::string_view line) {
  SetFieldCount(0);
  ClearKept();
  http_line_ = StringContains(line, "connection from ") && StringContains(line, "http[") &&
               !StringContains(line, "connection time out");
  delivery_line_ = StringContains(line, "mail delivered from ") && StringContains(line, "smtp[");
  if (http_line_) {
    TLineCursor cursor(line);
    date_ = cursor.ScanTo(' ');
    time_ = cursor.ScanTo(' ');
    protocol_ = cursor.ScanTo('[');
    InterscanSkipPast(cursor, "from ");
    client_ = cursor.ScanTo(',');
    InterscanSkipPast(cursor, "\"");
    method_ = cursor.ScanTo(' ');
    url_ = cursor.ScanTo(' ');
    return;
  }
  if (StringContains(line, "smtp[")) ReadSMTPLine(line);
}

void TIVWFormat::ReadSMTPLine(std::string_view line) {
  TLineCursor cursor(line);
  date_ = cursor.ScanTo(' ');
  time_ = cursor.ScanTo(' ');
  InterscanSkipPast(cursor, "[");
  // The text between the brackets identifies the session, so "smtp[212]" gives "212".
  key_.assign(cursor.ScanTo(']'));
  const std::string_view rest = cursor.Rest();
  if (StringContains(rest, ": msgid")) {
    // A repeated message line must not restart the count of deliveries still to come, so the open
    // record stays as it is.
    if (Sessions().FindPunch(key_)) return;
    bool created = false;
    Interscan::TPunch& punch = OpenPunch(key_, created);
    TLineCursor size(rest);
    if (InterscanSkipPast(size, "size=")) punch.Size = ParseIntDef(size.ScanTo('l'), 0);
    TLineCursor count(rest);
    punch.Recipients = 1;
    if (InterscanSkipPast(count, "nrcpts=")) {
      static constexpr TCharStops kIVWCountEnds(" ,;");
      // "nrcpts=2, ..." gives 2. A missing or unreadable count is taken as 1, so the first
      // delivery closes the session.
      punch.Recipients = ParseIntDef(count.ScanToAny(kIVWCountEnds), 1);
    }
  } else if (StringContains(rest, "mail delivered from")) {
    Interscan::TPunch* punch = Sessions().FindPunch(key_);
    if (!punch) return;
    TLineCursor from(rest);
    InterscanSkipPast(from, "from ");
    punch->Source.assign(from.ScanTo(' '));
    TLineCursor to(rest);
    InterscanSkipPast(to, " to ");
    punch->Dest.assign(to.Rest());
  }
}

bool TIVWFormat::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  hit.Clear();
  if (!http_line_ && !delivery_line_) return false;
  // Copied before ClearKept drops the views; DateText returns it as well.
  date_text_.assign(date_).append(" ").append(time_);
  if (delivery_line_) {
    // A delivery of a session whose message line was never read tells
    // nothing: no hit.
    Interscan::TPunch* punch = Sessions().FindPunch(key_);
    if (!punch) return false;
    hit.SetProtocol(kProtocolSMTP);
    hit.SetSource(punch->Source);
    hit.SetDestination(punch->Dest);
    hit.SetBytesOut(static_cast<uint32_t>(std::max(punch->Size, 0)));
    // With 2 recipients the first delivery leaves 1 and keeps the session, and the second leaves 0
    // and closes it. Closing clears the record, so its values were given to the hit beforehand.
    if (--punch->Recipients <= 0) Sessions().Close(key_);
  } else {
    hit.SetSource(InterscanOrUnspecified(client_));
    hit.SetSourceAddress(ParseIP(client_));
    hit.SetProtocol(static_cast<uint8_t>(ProtocolFromText(protocol_)));
    hit.SetMethod(method_);
    hit.ApplyURL(url_);
    ClearKept();
  }
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  // Read after the session's count has gone down, so a delivery whose date raises still counts as
  // read.
  hit.SetDateTime(DateToDateTime(date_text_));
  RequireDate(hit);
  return true;
}

// --- VirusWall 6.0 URL log -------------------------------------------------------------

TIVW6Format::TIVW6Format() {
  SetSeparator(",");
  // The column numbers below hold only if empty columns count: dropping an empty column 4 would
  // move the site address from 5 to 4.
  SetKeepEmpty(true);
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::UserIP, 3);
  SetIndex(A::SiteIP, 5);
  SetIndex(A::Site, 6);
  SetIndex(A::Resource, 7);
  SetIndex(A::SourceSize, 8);
  SetIndex(A::HTTPMethod, 10);
}

void TIVW6Format::Split(std::string_view line) {
  SetFieldCount(SplitQuotedFields(line, ',', GetFields(), true));
}

// Cuts the column at its first blank, so "01/05/2026 10:00:01" gives a date and a time. Without a
// blank the whole text is the date and the time is midnight.
TDateTime TIVW6Format::GetDateTime() {
  const std::string_view stamp = GetField(TIndexAttribute::Date);
  const std::size_t blank = stamp.find(' ');
  const std::string_view time = blank == std::string_view::npos ? std::string_view() : stamp.substr(blank + 1);
  return InterscanDayAndTime(*this, stamp.substr(0, blank), time);
}
