/*
 * Feeds a parser from a stream through one string, look_, whose characters from head_ on are
 * unread. Fill alone reads from the source; peeking and matching leave the characters unread, so a
 * choice can be tested before anything is consumed. The source is set only while a parse or
 * compose step runs, but the lookahead outlives the step: what one parse leaves unread comes first
 * in the next unless Reset is called. Writing goes straight to the stream and does not touch the
 * lookahead.
 */
#include "app/content/AdvParsers.h"

#include <algorithm>
#include <cstdio>

#include "foundation/objects/AsciiCase.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/streams/AdvStreams.h"

namespace {

// Bytes read from the source at a time.
constexpr std::size_t kParserReadSize = 65536;

// The source while a step runs, put back afterwards (also when it raises).
class TParserSourceSwap {
 public:
  // Saves the previous source, so a step that starts another parse on the same parser gets its own
  // stream back afterwards.
  TParserSourceSwap(TAdvStream*& slot, TAdvStream* source) : slot_(slot), saved_(slot) {
    slot_ = source;
  }
  ~TParserSourceSwap() { slot_ = saved_; }
  TParserSourceSwap(const TParserSourceSwap&) = delete;
  TParserSourceSwap& operator=(const TParserSourceSwap&) = delete;

 private:
  TAdvStream*& slot_;
  TAdvStream* saved_;
};

std::string ParserHexByte(char c) {
  char text[8];
  // The inner cast keeps a byte such as 0xE9 from being sign-extended: it prints as $e9, not
  // $ffffffe9.
  std::snprintf(text, sizeof text, "$%x", static_cast<unsigned>(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

const TCharSet& TAdvParser::Whitespace() {
  static const TCharSet set("\x08\t\n\r ");
  return set;
}

void TAdvParser::ParseFile(const std::string& file_name) {
  TRef<TAdvFile> file = TAdvFile::CreateOpen(file_name, TAdvFile::kModeRead, TAdvFile::kShareRead);
  ParseStream(file.get());
}

void TAdvParser::ComposeFile(const std::string& file_name) {
  TRef<TAdvFile> file =
      TAdvFile::CreateOpen(file_name, TAdvFile::kModeCreate, TAdvFile::kShareNone);
  ComposeStream(file.get());
}

void TAdvParser::ParseStream(TAdvStream* source) {
  TParserSourceSwap swap(source_, source);
  Parse();
}

void TAdvParser::ComposeStream(TAdvStream* destination) {
  TParserSourceSwap swap(source_, destination);
  Compose();
}

void TAdvParser::Reset() {
  look_.clear();
  head_ = 0;
}

// May buffer more than `count`, or less when the source runs out, so callers must check the
// answer.
std::size_t TAdvParser::Fill(std::size_t count) {
  while (Buffered() < count && source_ != nullptr) {
    int64_t left = source_->BytesLeft();
    // When BytesLeft answers below zero, Readable gives the amount instead; nothing from it ends
    // the fill.
    if (left < 0) left = source_->Readable();
    if (left <= 0) break;
    // Drops the consumed part only when it is large and more than half of the string, which keeps
    // the moving of characters rare: with head_ at 70000 of 100000, the 30000 unread ones move to
    // the front. An index into look_ taken before a Fill can be stale after it.
    if (head_ > kParserReadSize && head_ * 2 > look_.size()) {
      look_.erase(0, head_);
      head_ = 0;
    }
    // Asks for a full block even when one character is missing, but for no more than the source
    // has left.
    const std::size_t want = std::max(count - Buffered(), kParserReadSize);
    const auto chunk = static_cast<std::size_t>(std::min<int64_t>(left, static_cast<int64_t>(want)));
    const std::size_t old = look_.size();
    look_.resize(old + chunk);
    source_->Read(look_.data() + old, static_cast<int32_t>(chunk));
  }
  return Buffered();
}

// `count` must not exceed Buffered, or head_ would pass the end of the string.
void TAdvParser::Skip(std::size_t count) {
  head_ += count;
  if (head_ == look_.size()) {
    look_.clear();
    head_ = 0;
  }
}

bool TAdvParser::More() { return Fill(1) > 0; }

// A zero byte in the data looks the same as the end here; More tells them apart.
char TAdvParser::Peek() { return Fill(1) > 0 ? look_[head_] : '\0'; }

char TAdvParser::PeekAt(std::size_t offset) {
  return Fill(offset + 1) > offset ? look_[head_ + offset] : '\0';
}

char TAdvParser::Next() {
  if (Fill(1) == 0) Error("Next", "Unexpected end of data");
  const char c = look_[head_];
  Skip(1);
  return c;
}

void TAdvParser::PushBack(std::string_view text) {
  // Reuses the space of consumed characters when it is large enough: with head_ at 5, a text of 3
  // goes to places 2 to 4 and head_ becomes 2. Otherwise the lookahead is rebuilt.
  if (head_ >= text.size()) {
    head_ -= text.size();
    std::copy(text.begin(), text.end(), look_.begin() + static_cast<std::ptrdiff_t>(head_));
    return;
  }
  look_ = std::string(text) + look_.substr(head_);
  head_ = 0;
}

bool TAdvParser::Matches(std::string_view text) {
  const std::size_t length = std::min(Fill(text.size()), text.size());
  for (std::size_t i = 0; i < length; ++i) {
    if (AsciiLower(look_[head_ + i]) != AsciiLower(text[i])) return false;
  }
  return true;
}

int32_t TAdvParser::MatchesAny(const std::vector<std::string_view>& texts, int32_t last) {
  // Searches downward, so where one text begins with another the longer one must stand later: with
  // "a" at 0 and "ab" at 1, the data "abc" answers 1. An empty table answers -1.
  for (int32_t i = std::min<int32_t>(last, static_cast<int32_t>(texts.size()) - 1); i >= 0; --i) {
    if (Matches(texts[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

int32_t TAdvParser::IndexOfText(std::string_view text, const std::vector<std::string_view>& texts,
                                int32_t last) {
  for (int32_t i = std::min<int32_t>(last, static_cast<int32_t>(texts.size()) - 1); i >= 0; --i) {
    if (AsciiEqualsIgnoreCase(text, texts[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

void TAdvParser::Consume(char c) {
  const char found = Peek();
  // More is needed because Peek answers '\0' at the end, which would otherwise pass for a wanted
  // zero character.
  if (!More() || AsciiLower(found) != AsciiLower(c)) {
    Error("Consume(Char)",
          "Expected token " + ParserHexByte(c) + " but found token " + ParserHexByte(found));
  }
  Skip(1);
}

void TAdvParser::Consume(std::string_view text) {
  if (!Matches(text)) {
    const std::size_t length = std::min(Buffered(), text.size());
    Error("Consume(String)", "Expected token '" + std::string(text) + "' but found token '" +
                                 look_.substr(head_, length) + "'");
  }
  // At the end of the data a match can be shorter than the text, so no more is skipped than is
  // buffered.
  Skip(std::min(Buffered(), text.size()));
}

char TAdvParser::ConsumeOnly(const TCharSet& set) {
  const char c = Peek();
  if (!More() || !set.Contains(c)) {
    Error("ConsumeOnly(Set)", "Token found '" + std::string(More() ? 1 : 0, c) +
                                  "' not found in set");
  }
  Skip(1);
  return c;
}

std::string TAdvParser::ConsumeWhile(const TCharSet& set) { return ConsumeMatching(set, true); }

std::string TAdvParser::ConsumeUntil(const TCharSet& set) { return ConsumeMatching(set, false); }

std::string TAdvParser::ConsumeMatching(const TCharSet& set, bool inside) {
  std::string result;
  while (Fill(1) > 0) {
    std::size_t end = head_;
    while (end < look_.size() && set.Contains(look_[end]) == inside) ++end;
    result.append(look_, head_, end - head_);
    // A run that reaches the end of the buffer may go on in the source, so the loop ends only at a
    // character that breaks the run, or when Fill finds nothing more.
    const bool stopped = end < look_.size();
    Skip(end - head_);
    if (stopped) break;
  }
  return result;
}

// The matching text itself stays unread. Looking for "ab" in "aab", the first "a" fails the match
// and is taken alone, then "ab" matches and the result is "a".
std::string TAdvParser::ConsumeUntilText(std::string_view text) {
  std::string result;
  if (text.empty()) return result;
  const char first = AsciiLower(text.front());
  while (Fill(text.size()) > 0) {
    // Characters that cannot begin a match go in one run.
    std::size_t end = head_;
    while (end < look_.size() && AsciiLower(look_[end]) != first) ++end;
    if (end > head_) {
      result.append(look_, head_, end - head_);
      Skip(end - head_);
      // The run may have used up the buffer, so Fill must run again before look_[head_] is read.
      continue;
    }
    if (Matches(text)) break;
    result.push_back(look_[head_]);
    Skip(1);
  }
  return result;
}

std::string TAdvParser::ConsumeUntilAny(const std::vector<std::string_view>& texts) {
  std::string result;
  // With no texts given nothing ever matches, and without the More test Next would raise at the
  // end of the data.
  while (More() && MatchesAny(texts, static_cast<int32_t>(texts.size()) - 1) < 0) {
    result.push_back(Next());
  }
  return result;
}

std::string TAdvParser::ConsumeWhitespace() { return ConsumeWhile(Whitespace()); }

void TAdvParser::ConsumeToken(std::string_view text) {
  ConsumeWhitespace();
  // When this raises, the whitespace in front of the text has already been consumed.
  Consume(text);
  ConsumeWhitespace();
}

std::string TAdvParser::ConsumeRest() {
  std::string result;
  while (Fill(kParserReadSize) > 0) {
    // Takes the whole buffer each turn; the Skip after it empties the lookahead, so the next Fill
    // starts afresh.
    result.append(look_, head_, std::string::npos);
    Skip(Buffered());
  }
  return result;
}

void TAdvParser::WriteChar(char c) {
  if (source_ == nullptr) Error("WriteChar", "No stream to write to");
  source_->Write(&c, 1);
}

void TAdvParser::WriteText(std::string_view text) {
  if (source_ == nullptr) Error("WriteText", "No stream to write to");
  // An empty text writes nothing, but still raises above when there is no stream.
  if (!text.empty()) source_->Write(text.data(), static_cast<int32_t>(text.size()));
}
