#pragma once

// TAdvParser: a character parser over a stream with a lookahead of its own.
// Characters are read from the source into the lookahead as the parser asks
// for them; every comparison of text ignores ASCII case.
//
// At the end of the data Matches compares only the characters left, so a
// text whose beginning equals the rest of the data matches, and every text
// matches once nothing is left: a loop that stops at a match must also stop
// when no data is left (More), or consume at least one character a turn.
//
// Threads: one parser is used by one thread at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/support/AdvStrings.h"

class TAdvStream;

ADV_EXCEPTION(EAdvParser, EAdvanced);

class TAdvParser : public TAdvObject {
  ADV_CLASS(TAdvParser, TAdvObject)
  ADV_RAISES(EAdvParser)

  TAdvParser() = default;

  // The stream read from (or written to); borrowed.
  TAdvStream* Source() const { return source_; }

  // Opens the file (for reading, or created for writing), runs the parse
  // (compose) step over it and restores the previous source.
  void ParseFile(const std::string& file_name);
  void ComposeFile(const std::string& file_name);
  // The same over a given stream, which must outlive the call.
  void ParseStream(TAdvStream* source);
  void ComposeStream(TAdvStream* destination);

  // Empties the lookahead.
  virtual void Reset();

  // Characters are left in the lookahead or the source.
  bool More();
  // The next character, not consumed; '\0' when none is left.
  char Peek();
  // The character `offset` places after the next one; '\0' when the data
  // ends before it.
  char PeekAt(std::size_t offset);
  // Consumes and answers the next character; raises when none is left.
  char Next();
  // Puts the text in front of the lookahead.
  void PushBack(std::string_view text);

  // See the header's note on the end of the data.
  bool Matches(std::string_view text);
  // The highest index up to `last` whose text matches; -1 when none.
  int32_t MatchesAny(const std::vector<std::string_view>& texts, int32_t last);
  // The highest index up to `last` whose text equals `text`; -1.
  static int32_t IndexOfText(std::string_view text, const std::vector<std::string_view>& texts,
                             int32_t last);

  // Raise "Expected token $%x but found token $%x" / "Expected token '%s'
  // but found token '%s'" when the next character or text differs.
  void Consume(char c);
  void Consume(std::string_view text);
  // Raises "Token found '%s' not found in set" for a character out of the set.
  char ConsumeOnly(const TCharSet& set);
  // The characters consumed: while in the set, until one in the set, until
  // the text matches, until any of the texts matches.
  std::string ConsumeWhile(const TCharSet& set);
  std::string ConsumeUntil(const TCharSet& set);
  std::string ConsumeUntilText(std::string_view text);
  std::string ConsumeUntilAny(const std::vector<std::string_view>& texts);
  // Characters 8, 9, 10, 13 and the blank.
  std::string ConsumeWhitespace();
  // Whitespace, the text, whitespace.
  void ConsumeToken(std::string_view text);
  // Every character left.
  std::string ConsumeRest();

  void WriteChar(char c);
  void WriteText(std::string_view text);

  static const TCharSet& Whitespace();

 protected:
  ~TAdvParser() override = default;

  // The steps; empty here.
  virtual void Parse() {}
  virtual void Compose() {}

 private:
  // Characters in the lookahead, unconsumed.
  std::size_t Buffered() const { return look_.size() - head_; }
  // Reads from the source until `count` characters are buffered or the
  // source has none left; answers Buffered.
  std::size_t Fill(std::size_t count);
  void Skip(std::size_t count);
  // The characters consumed while their membership of the set is `inside`.
  std::string ConsumeMatching(const TCharSet& set, bool inside);

  TAdvStream* source_ = nullptr;
  std::string look_;       // the lookahead from head_ on
  std::size_t head_ = 0;
};
