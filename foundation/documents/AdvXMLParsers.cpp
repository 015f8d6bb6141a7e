/*
 * Takes XML text apart on demand from a stream and raises where it differs from what the caller
 * expects. Bytes come in blocks through Refill, pass through a one-character look-ahead, and are
 * gathered into names, texts and attribute values by ReadUntilInto, which leaves the stopping
 * character unread. A peeked tag waits in peeked_tag_, and the next read of an open tag, close tag
 * or comment starts from it instead of the stream. Open tags raise the nesting depth and close
 * tags lower it. The entity functions at the end work on text alone and share no state with the
 * parser.
 */
#include "foundation/documents/AdvXMLParsers.h"

#include <algorithm>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/Windows1252.h"

namespace {

constexpr TCharSet kBlanks("\b\t\n\r ");
constexpr TCharSet kNameEnd = TCharSet("\b\t\n\r <>");
constexpr TCharSet kPeekedNameEnd = TCharSet("\b\t\n\r >");
constexpr TCharSet kAttributeNameEnd = TCharSet("\b\t\n\r =");
constexpr TCharSet kQuote("\"");
constexpr TCharSet kTextEnd("<>");
constexpr TCharSet kTagEnd(">");

constexpr std::string_view kCDATAOpen = "<![CDATA[";

}  // namespace

// Bytes read ahead from the old stream are dropped unparsed, together with the peeked tag and the
// depth; the block's memory is kept for reuse.
void TAdvXMLParser::SetStream(TAdvStream* stream) {
  inherited::SetStream(stream);
  look_ahead_ = -1;
  peeked_tag_.clear();
  depth_ = 0;
  offset_ = 0;
  block_next_ = 0;
  block_end_ = 0;
  met_end_ = false;
}

// Hands out raw bytes in stream order: the look-ahead character, then the rest of the block, then
// the stream itself. With a look-ahead, 4 bytes held and a count of 10, that is 1 + 4 + 5.
void TAdvXMLParser::Read(void* buffer, int32_t count) {
  auto* out = static_cast<char*>(buffer);
  if (count > 0 && look_ahead_ >= 0) {
    *out++ = static_cast<char>(look_ahead_);
    // Not added to offset_: the byte was counted when it left the block.
    look_ahead_ = -1;
    --count;
  }
  const int32_t held = std::min(count, block_end_ - block_next_);
  if (held > 0) {
    std::copy_n(block_.get() + block_next_, held, out);
    block_next_ += held;
    offset_ += held;
    out += held;
    count -= held;
  }
  if (count > 0) {
    Adapted("Read").Read(out, count);
    offset_ += count;
  }
}

int64_t TAdvXMLParser::Readable() const {
  const int64_t readable = inherited::Readable();
  // A negative count means unknown and is passed on as it is; adding the held bytes would turn -1
  // into a false number.
  return readable < 0 ? readable : readable + Unparsed();
}

int64_t TAdvXMLParser::BytesLeft() const {
  const int64_t left = inherited::BytesLeft();
  return left < 0 ? left : left + Unparsed();
}

// The block must be used up before the call, since its bounds are reset. False means the end of
// the stream.
bool TAdvXMLParser::Refill(const char* method) {
  TAdvStream& stream = Adapted(method);
  const int64_t readable = stream.Readable();
  if (readable == 0) return false;
  if (!block_) block_ = std::make_unique<char[]>(kXMLReadAhead);
  block_next_ = 0;
  block_end_ = 0;
  if (readable > 0) {
    const auto count = static_cast<int32_t>(std::min<int64_t>(readable, kXMLReadAhead));
    stream.Read(block_.get(), count);
    block_end_ = count;
    return true;
  }
  // A stream that cannot say what it holds: one byte, whose absence raises.
  try {
    stream.Read(block_.get(), 1);
  } catch (const EAdvanced&) {
    // The failed read counts as the end only if the stream now reports nothing left; otherwise the
    // error goes on to the caller.
    if (stream.Readable() == 0) return false;
    throw;
  }
  block_end_ = 1;
  return true;
}

bool TAdvXMLParser::TryReadByte(const char* method, char& c) {
  if (block_next_ == block_end_ && !Refill(method)) {
    met_end_ = true;
    return false;
  }
  c = block_[block_next_++];
  ++offset_;
  return true;
}

char TAdvXMLParser::ReadByte() {
  char c = 0;
  if (!TryReadByte("NextChar", c)) {
    Error("NextChar", "Unexpected end of the XML text at offset " + std::to_string(offset_));
  }
  return c;
}

char TAdvXMLParser::NextChar() {
  if (look_ahead_ >= 0) {
    const char c = static_cast<char>(look_ahead_);
    look_ahead_ = -1;
    return c;
  }
  return ReadByte();
}

char TAdvXMLParser::PeekChar() {
  // Goes through unsigned char, so the byte FF is stored as 255 and not as -1, which means no
  // look-ahead.
  if (look_ahead_ < 0) look_ahead_ = static_cast<unsigned char>(ReadByte());
  return static_cast<char>(look_ahead_);
}

void TAdvXMLParser::SkipBlanks() {
  while (kBlanks.Contains(PeekChar())) look_ahead_ = -1;
}

// Skips blanks up to the next character and leaves that in the look-ahead. Where the document may
// rightly end, this must come before methods such as SkipBlanks, which raise at the end.
bool TAdvXMLParser::More() {
  if (!peeked_tag_.empty()) return true;
  for (;;) {
    if (look_ahead_ < 0) {
      char c = 0;
      if (!TryReadByte("More", c)) return false;
      look_ahead_ = static_cast<unsigned char>(c);
    }
    if (!kBlanks.Contains(static_cast<char>(look_ahead_))) return true;
    look_ahead_ = -1;
  }
}

void TAdvXMLParser::RaiseTooLong(const char* what, int32_t limit) const {
  throw EAdvFiler(this, "ReadUntil",
                  std::string("The ") + what + " is longer than " + std::to_string(limit) +
                      " bytes at offset " + std::to_string(offset_));
}

void TAdvXMLParser::ReadUntilInto(const TCharSet& stop, int32_t limit, const char* what,
                                  std::string& out) {
  const std::size_t start = out.size();
  for (;;) {
    const char c = PeekChar();
    // Tested before the limit, so a text of exactly `limit` bytes passes when its stop character
    // follows.
    if (stop.Contains(c)) return;
    if (out.size() - start >= static_cast<std::size_t>(limit)) RaiseTooLong(what, limit);
    out.push_back(c);
    look_ahead_ = -1;
    // The run that follows in the block, taken at once.
    const int32_t first = block_next_;
    // Bounded by the block and by the limit: with a limit of 10, one byte taken and 500 in the
    // block, room is 9. The outer loop then looks at the next byte and returns or raises.
    const auto room = static_cast<int32_t>(
        std::min<std::size_t>(block_end_ - first, limit - (out.size() - start)));
    int32_t next = first;
    while (next < first + room && !stop.Contains(block_[next])) ++next;
    if (next > first) {
      out.append(block_.get() + first, static_cast<std::size_t>(next - first));
      // These bytes bypass TryReadByte, so the offset is moved here.
      offset_ += next - first;
      block_next_ = next;
    }
  }
}

std::string TAdvXMLParser::ReadUntil(const TCharSet& stop, int32_t limit) {
  std::string text;
  ReadUntilInto(stop, limit, "text", text);
  return text;
}

// Takes as many characters as the token has before comparing, so the message can show all that was
// found.
void TAdvXMLParser::Consume(std::string_view token) {
  token_.clear();
  for (std::size_t i = 0; i < token.size(); ++i) token_.push_back(NextChar());
  if (!AsciiEqualsIgnoreCase(token_, token)) {
    Error("Consume", "Expected token '" + std::string(token) + "' but found '" + token_ + "'");
  }
}

// Stops before the ">", which stays for ReadOpenTag to consume. With null `attributes` the pairs
// are still parsed, then dropped.
void TAdvXMLParser::ReadAttributes(TAdvXMLAttributes* attributes) {
  if (attributes) attributes->Clear();
  while (PeekChar() != '>') {
    // "/>" ends a self-closing tag, "?>" a declaration.
    if (PeekChar() == end_mark_) {
      NextChar();
      // Tells ReadOpenTag that no close tag will follow, so the depth must not rise.
      last_tag_empty_ = true;
      SkipBlanks();
      return;
    }
    scratch_.clear();
    ReadUntilInto(kAttributeNameEnd, kXMLMaxNameLength, "attribute name", scratch_);
    SkipBlanks();
    Consume("=");
    SkipBlanks();
    Consume("\"");
    scratch_value_.clear();
    ReadUntilInto(kQuote, kXMLMaxTextLength, "attribute value", scratch_value_);
    Consume("\"");
    SkipBlanks();
    if (attributes) attributes->Add(scratch_, scratch_value_);
  }
}

void TAdvXMLParser::EnterElement(std::string_view name) {
  // Comments, declarations and self-closed tags open nothing.
  if (!name.empty() && (name.front() == '!' || name.front() == '?' || name.back() == '/')) return;
  // ReadCloseTag takes the level off again. Exactly kXMLMaxDepth open elements pass; one more
  // raises.
  if (++depth_ > kXMLMaxDepth) {
    throw EAdvFiler(this, "ReadOpenTag",
                    "Elements are nested deeper than " + std::to_string(kXMLMaxDepth) +
                        " levels at offset " + std::to_string(offset_));
  }
}

void TAdvXMLParser::ReadOpenTag(TAdvXMLAttributes* attributes, std::string& name) {
  if (!peeked_tag_.empty()) {
    name.swap(peeked_tag_);
    peeked_tag_.clear();
  } else {
    SkipBlanks();
    Consume("<");
    name.clear();
    ReadUntilInto(kNameEnd, kXMLMaxNameLength, "tag name", name);
  }
  last_tag_empty_ = false;
  // "<a/>" and "<?pi?>": the mark stuck to the name.
  if (name.size() > 1 && (name.back() == '/' || (name.back() == '?' && name.front() == '?'))) {
    // The name "a/" becomes "a", and "?pi?" becomes "?pi": the leading "?" stays, as EnterElement
    // and the end mark depend on it.
    name.pop_back();
    last_tag_empty_ = true;
  }
  SkipBlanks();
  // A tag without attributes leaves none from an earlier tag behind.
  if (attributes) attributes->Clear();
  // A declaration with attributes ends its list with "?" where an element has "/"; ReadAttributes
  // must know which one to stop at.
  end_mark_ = !name.empty() && name.front() == '?' ? '?' : '/';
  if (!last_tag_empty_ && PeekChar() != '>') ReadAttributes(attributes);
  end_mark_ = '/';
  Consume(">");
  if (!last_tag_empty_) EnterElement(name);
}

void TAdvXMLParser::ConsumeOpen(std::string_view name, TAdvXMLAttributes* attributes) {
  std::string found;
  ReadOpenTag(attributes, found);
  if (!AsciiEqualsIgnoreCase(found, name)) {
    Error("ConsumeOpen", "Expected '" + std::string(name) + "' but found '" + found + "'");
  }
}

// Either way the name keeps its leading "/". A peeked open tag comes back without one, leaves the
// depth alone and is refused by ConsumeClose.
void TAdvXMLParser::ReadCloseTag(std::string& name) {
  if (!peeked_tag_.empty()) {
    name.swap(peeked_tag_);
    peeked_tag_.clear();
  } else {
    SkipBlanks();
    Consume("</");
    name.assign("/");
    ReadUntilInto(kNameEnd, kXMLMaxNameLength, "tag name", name);
  }
  SkipBlanks();
  Consume(">");
  if (depth_ > 0 && !name.empty() && name.front() == '/') --depth_;
}

void TAdvXMLParser::ConsumeClose(std::string_view name) {
  std::string found;
  ReadCloseTag(found);
  // The length test comes first, so front() is not called on an empty name.
  if (found.size() != name.size() + 1 || found.front() != '/' ||
      !AsciiEqualsIgnoreCase(std::string_view(found).substr(1), name)) {
    Error("ConsumeClose", "Expected '/" + std::string(name) + "' but found '" + found + "'");
  }
}

void TAdvXMLParser::ReadText(std::string& text) {
  text.clear();
  ReadUntilInto(kTextEnd, kXMLMaxTextLength, "text", text);
}

std::string TAdvXMLParser::ReadText() {
  std::string text;
  ReadText(text);
  return text;
}

// Tells three contents apart while reading: a CDATA section, an immediate close tag, and plain
// text, whose characters read so far stay in `text`.
void TAdvXMLParser::ReadTextOrCDATA(std::string& text) {
  text.clear();
  std::size_t matched = 0;
  while (matched < kCDATAOpen.size()) {
    const char c = NextChar();
    text.push_back(c);
    if (c != kCDATAOpen[matched]) break;
    ++matched;
  }
  if (matched == kCDATAOpen.size()) {
    // The writer encodes ">" inside strings, so the first ">" ends the section
    // of its documents; in others a ">" not after "]]" belongs to the text.
    text.clear();
    ReadUntilInto(kTagEnd, kXMLMaxTextLength, "CDATA section", text);
    while (cdata_may_hold_tag_end_ && !text.ends_with("]]")) {
      // Example: in "a>b]]>" the first run is "a"; the ">" is added, the next run is "b]]", and
      // the loop ends with "a>b]]", cut to "a>b" below.
      text.push_back(NextChar());
      // Shrinks as the text grows, so the pieces together stay within the limit.
      const int32_t room = kXMLMaxTextLength - static_cast<int32_t>(text.size());
      if (room <= 0) RaiseTooLong("CDATA section", kXMLMaxTextLength);
      ReadUntilInto(kTagEnd, room, "CDATA section", text);
    }
    if (!text.ends_with("]]")) {
      // A ">" inside the section: the writer never leaves one there.
      Error("ReadTextOrCDATA",
            "Expected ']]>' to end the CDATA section at offset " + std::to_string(offset_));
    }
    Consume(">");
    text.resize(text.size() - 2);
    return;
  }
  // One match means the loop broke on the second character, so text[1] exists.
  if (matched == 1 && text[1] == '/') {
    // No content: "</" begins the close tag, which is left peeked.
    text.clear();
    peeked_tag_.assign("/");
    // ReadCloseTag continues from this name; the ">" is still unread.
    ReadUntilInto(kPeekedNameEnd, kXMLMaxNameLength, "tag name", peeked_tag_);
    return;
  }
  ReadUntilInto(kTextEnd, kXMLMaxTextLength, "text", text);
}

std::string TAdvXMLParser::ReadTextOrCDATA() {
  std::string text;
  ReadTextOrCDATA(text);
  return text;
}

const std::string& TAdvXMLParser::PeekTag() {
  if (peeked_tag_.empty()) {
    SkipBlanks();
    Consume("<");
    if (PeekChar() == '!') {
      // The whole comment is kept with its "!", so ConsumeComment can recognise it and give its
      // text later.
      ReadUntilInto(kTagEnd, kXMLMaxTextLength, "comment", peeked_tag_);
    } else {
      SkipBlanks();
      ReadUntilInto(kPeekedNameEnd, kXMLMaxNameLength, "tag name", peeked_tag_);
    }
  }
  return peeked_tag_;
}

void TAdvXMLParser::ConsumeComment(std::string& text) {
  if (!peeked_tag_.empty()) {
    if (peeked_tag_.front() != '!') {
      Error("ConsumeComment", "Expected comment but found '" + peeked_tag_ + "'");
    }
    // Drops the "!", so the result is the same as on the path below, where the "!" is consumed
    // with the "<".
    text.assign(peeked_tag_, 1);
    peeked_tag_.clear();
    Consume(">");
    return;
  }
  Consume("<!");
  text.clear();
  ReadUntilInto(kTagEnd, kXMLMaxTextLength, "comment", text);
  Consume(">");
}

void TAdvXMLParser::ConsumeCommentText(std::string_view expected) {
  std::string text;
  ConsumeComment(text);
  if (!AsciiEqualsIgnoreCase(text, expected)) {
    Error("ConsumeComment", "Expected '" + std::string(expected) + "' but found '" + text + "'");
  }
}

namespace {

// The UTF-8 bytes of a code point; false for NUL, a surrogate or a value
// beyond Unicode.
bool AppendXMLCodePoint(uint32_t code, std::string& out) {
  // Tested before anything is added, so a refused reference leaves `out` unchanged.
  if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
  char bytes[4];
  out.append(bytes, AppendUtf8(bytes, static_cast<char32_t>(code)));
  return true;
}

// The reference between "&" and ";" decoded into `out`; false when it is
// none this reader knows.
bool AppendXMLReference(std::string_view name, std::string& out) {
  static constexpr std::pair<std::string_view, char> kPredefined[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [entity, c] : kPredefined) {
    if (name == entity) {
      out += c;
      return true;
    }
  }
  if (name.size() < 2 || name.front() != '#') return false;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  // Eight digits at most keep `code` within 32 bits: FFFFFFFF in hexadecimal, 99999999 in decimal.
  if (digits.empty() || digits.size() > 8) return false;
  uint32_t code = 0;
  for (char c : digits) {
    int value = -1;
    if (c >= '0' && c <= '9')
      value = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      value = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      value = c - 'A' + 10;
    if (value < 0) return false;
    // For "#x41" this gives 4, then 4 * 16 + 1 = 65, the letter A.
    code = code * (hex ? 16 : 10) + static_cast<uint32_t>(value);
  }
  return AppendXMLCodePoint(code, out);
}

}  // namespace

std::string DecodeXMLEntities(std::string_view text) {
  std::string out;
  // A reference is longer than the bytes it stands for, so the result fits in the length of the
  // text.
  out.reserve(text.size());
  AppendDecodedXMLEntities(text, out);
  return out;
}

// Copies the runs between references and decodes each reference once: "&amp;lt;" gives "&lt;",
// which is not decoded further.
void AppendDecodedXMLEntities(std::string_view text, std::string& out) {
  // The longest reference looked at: "&#x" and eight digits.
  constexpr std::size_t kLongestReference = 11;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t amp = text.find('&', at);
    out.append(text.substr(at, amp == std::string_view::npos ? amp : amp - at));
    if (amp == std::string_view::npos) break;
    // One more than the longest reference, to take in the semicolon. The short window keeps a text
    // with many "&" and no ";" from being searched to its end each time.
    const std::size_t semicolon = text.substr(amp, kLongestReference + 1).find(';');
    if (semicolon != std::string_view::npos &&
        AppendXMLReference(text.substr(amp + 1, semicolon - 1), out)) {
      // In "a&lt;b" amp is 1 and semicolon is 3, so the name is "lt" and the scan goes on at 5,
      // the "b".
      at = amp + semicolon + 1;
    } else {
      // Anything else keeps its "&", and the characters after it are scanned again as ordinary
      // text.
      out += '&';
      at = amp + 1;
    }
  }
}
