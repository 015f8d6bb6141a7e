/*
 * Turns the header lines of a message into mailbox lists and two texts in one forward pass.
 * ParseHeader loops over the lines, ParseHeaderLine splits off the name, and ParseField picks a
 * reader by the name's index in FieldNames. The readers stop in front of the field's final line
 * end, which ParseHeaderLine then consumes. Parse does not clear earlier results, so without a
 * Reset between two messages the values of the first one stay and those of the second are dropped.
 */
#include "app/content/ARPAs.h"

#include "foundation/collections/AdvStringMatches.h"

namespace {

// ParseField uses the index found in FieldNames directly as one of these values, so both must keep
// the same order: "cc" stands at index 2, which is kFieldCc.
enum TARPAField : int32_t {
  kFieldTo,
  kFieldResentTo,
  kFieldCc,
  kFieldResentCc,
  kFieldBcc,
  kFieldResentBcc,
  kFieldSender,
  kFieldFrom,
  kFieldDate,
  kFieldSubject,
  kFieldReceived,
  kFieldMessageID,
  kFieldResentMessageID,
  kFieldInReplyTo,
  kFieldReferences,
  kFieldKeywords,
  kFieldComments,
  kFieldEncrypted,
};

// The characters of a header field's name: printable, no ':'.
const TCharSet& HeaderFieldNameChars() {
  // The gap is 58, the ':' that ends a name; the blank (32) is outside too, so a name also stops
  // at blanks before the colon.
  static const TCharSet set = TCharSet().IncludeRange(33, 57).IncludeRange(59, 126);
  return set;
}

bool IsMailLineEnd(char c) { return c == '\r' || c == '\n'; }

// Blanks, control characters and double quotes cut from both ends.
std::string TrimDisplayName(const std::string& text) {
  // Without the cast, bytes from 128 up would be negative where char is signed, and would be cut
  // off as control characters.
  auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '"'; };
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && trimmed(text[first])) ++first;
  while (last > first && trimmed(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

const std::vector<std::string_view>& TARPA::FieldNames() {
  static const std::vector<std::string_view> names = {
      "To",       "Resent-To",  "cc",         "Resent-cc",         "bcc",         "Resent-bcc",
      "Sender",   "From",       "Date",       "Subject",           "Received",    "Message-ID",
      "Resent-Message-ID",      "In-Reply-To", "References", "Keywords", "Comments", "Encrypted"};
  return names;
}

TARPA::TARPA()
    : to_(MakeRef<TAdvStringMatch>()),
      cc_(MakeRef<TAdvStringMatch>()),
      bcc_(MakeRef<TAdvStringMatch>()),
      from_(MakeRef<TAdvStringMatch>()),
      dropped_(MakeRef<TAdvStringMatch>()) {}

TARPA::~TARPA() = default;

void TARPA::Reset() {
  inherited::Reset();
  to_->Clear();
  cc_->Clear();
  bcc_->Clear();
  from_->Clear();
  dropped_->Clear();
  subject_.clear();
  date_.clear();
}

void TARPA::Parse() { ParseHeader(); }

void TARPA::ParseHeader() {
  while (More()) {
    if (IsMailLineEnd(Peek())) {
      // Reading stops right behind the empty line, so the parser is left at the first character of
      // the body.
      ConsumeLineEnd();
      return;
    }
    ParseHeaderLine();
  }
}

void TARPA::ParseHeaderLine() {
  // A line that starts with a character outside the set gives an empty name and is skipped below,
  // which still consumes at least one character, so ParseHeader's loop moves on.
  const std::string name = ConsumeWhile(HeaderFieldNameChars());
  ConsumeBlanks();
  if (!name.empty() && More() && Peek() == ':') {
    Next();
    ConsumeBlanks();
    ParseField(name);
  }
  // What is left of the line: all of an unknown field.
  ConsumeUnstructured();
  ConsumeLineEnd();
}

bool TARPA::ParseField(std::string_view name) {
  const std::vector<std::string_view>& names = FieldNames();
  // The whole name is compared, ignoring case; an unknown name gives -1 and reaches the default
  // case with the value still unread.
  switch (IndexOfText(name, names, static_cast<int32_t>(names.size()) - 1)) {
    case kFieldTo:
    case kFieldResentTo:
      ParseAddressList(FirstOfKind(*to_));
      return true;
    case kFieldCc:
    case kFieldResentCc:
      ParseAddressList(FirstOfKind(*cc_));
      return true;
    case kFieldBcc:
    case kFieldResentBcc:
      ParseAddressList(FirstOfKind(*bcc_));
      return true;
    case kFieldFrom:
      ParseAddressList(FirstOfKind(*from_));
      return true;
    case kFieldSender:
      dropped_->Clear();
      ParseAddressList(*dropped_);
      return true;
    // The message's own Date and Subject come first; those of a message it
    // encloses do not replace them.
    case kFieldDate: {
      std::string date = ConsumeUnstructured();
      // An empty value does not count as the first one: after a blank Subject a later Subject is
      // still taken.
      if (date_.empty()) date_ = std::move(date);
      return true;
    }
    case kFieldSubject: {
      std::string subject = ConsumeUnstructured();
      if (subject_.empty()) subject_ = std::move(subject);
      return true;
    }
    case kFieldReceived:
    case kFieldMessageID:
    case kFieldResentMessageID:
    case kFieldInReplyTo:
    case kFieldReferences:
    case kFieldKeywords:
    case kFieldComments:
    case kFieldEncrypted:
      ConsumeUnstructured();
      return true;
    default:
      return false;
  }
}

// A list counts as filled once it holds a mailbox, so an empty "To:" leaves the place free for a
// later To or Resent-To. The scratch list is cleared at each use and holds one field at most.
TAdvStringMatch& TARPA::FirstOfKind(TAdvStringMatch& list) {
  if (list.Count() == 0) return list;
  dropped_->Clear();
  return *dropped_;
}

bool TARPA::AtLineEnd() { return !More() || IsMailLineEnd(Peek()); }

// Looks ahead without consuming. For CR LF tab, next becomes 2 and the tab at offset 2 answers
// true; for two line feeds, the second one at offset 1 answers false.
bool TARPA::AtContinuation() {
  std::size_t next = 0;
  if (PeekAt(0) == '\r') ++next;
  if (PeekAt(next) == '\n') ++next;
  if (next == 0) return false;
  const char c = PeekAt(next);
  return c == ' ' || c == '\t' || c == '\x08';
}

void TARPA::ConsumeLineEnd() {
  if (More() && Peek() == '\r') Next();
  if (More() && Peek() == '\n') Next();
}

void TARPA::ConsumeBlanks() { ConsumeWhile(TCharSet(" \t")); }

std::string TARPA::ConsumeLine() { return ConsumeUntil(TCharSet("\r\n")); }

// Only the line ends are removed and the blank that starts a continuation line stays, so "a", CR
// LF, " b" gives "a b".
std::string TARPA::ConsumeUnstructured() {
  std::string value = ConsumeLine();
  while (AtContinuation()) {
    ConsumeLineEnd();
    value += ConsumeLine();
  }
  return value;
}

std::string TARPA::ConsumeQuoted() {
  std::string text;
  Next();  // the opening quote
  while (!AtLineEnd()) {
    const char c = Next();
    if (c == '"') break;
    // A backslash that is last on its line escapes nothing and is kept as text.
    if (c == '\\' && !AtLineEnd()) {
      text.push_back(Next());
      continue;
    }
    text.push_back(c);
  }
  return text;
}

// Inner brackets stay in the text and only the outer pair is dropped: "(a (b) c)" gives "a (b) c",
// with depth going 1, 2, 1, 0.
std::string TARPA::ConsumeNested(char open, char close) {
  std::string text;
  Next();  // the opening bracket
  int depth = 1;
  while (More()) {
    if (IsMailLineEnd(Peek())) {
      // A bracket may run on over continuation lines, but an unclosed one must not swallow the
      // next header field.
      if (!AtContinuation()) break;
      ConsumeLineEnd();
      continue;
    }
    const char c = Next();
    if (c == '\\') {
      if (!AtLineEnd()) text.push_back(Next());
      continue;
    }
    if (c == open) ++depth;
    if (c == close && --depth == 0) break;
    text.push_back(c);
  }
  return text;
}

void TARPA::ParseAddressList(TAdvStringMatch& list) {
  // ParseMailbox sets this to true only when it stopped at a comma, so the list ends with the
  // field.
  bool more = true;
  while (more) ParseMailbox(list, more);
}

// Collects one mailbox up to a comma or the end of the field. From the value "B, A" <a>, c with
// its quotes, the first call adds B, A with address a, since ConsumeQuoted takes the inner comma,
// and the second adds c as both name and address.
void TARPA::ParseMailbox(TAdvStringMatch& list, bool& more) {
  std::string name;
  std::string address;
  more = false;
  while (More()) {
    const char c = Peek();
    if (IsMailLineEnd(c)) {
      if (!AtContinuation()) break;
      ConsumeLineEnd();
    } else if (c == ',') {
      Next();
      more = true;
      break;
    } else if (c == '"') {
      name += ConsumeQuoted();
    } else if (c == '(') {
      // A comment in parentheses is read only to get past it, so that a comma inside it does not
      // split the list.
      ConsumeNested('(', ')');
    } else if (c == '<') {
      address = ConsumeNested('<', '>');
    } else {
      name.push_back(Next());
    }
  }
  name = TrimDisplayName(name);
  address = TrimDisplayName(address);
  // Either part stands in for a missing one; when both are empty, as between two commas, nothing
  // is added.
  if (name.empty()) name = address;
  if (address.empty()) address = name;
  if (!name.empty()) list.Add(name, address);
}
