#pragma once

// TAdvXMLParser: the small pull reader of XML text beneath the XML filer
// (AdvXMLFilers.h), also used on its own by readers of XML logs. It reads a
// stream of single-byte characters with one character of look-ahead and one
// peeked tag, and offers the steps a reader of a known document takes: open
// and close tags with their attributes, texts, CDATA sections and comments.
//
// What it does not do: it has no document model, checks no well-formedness
// beyond what each step expects, processes no DTD and expands no entity at
// all (attribute values and texts come back as they stand; the XML filer
// decodes "&lt;", "&gt;" and "&amp;" in strings itself, and readers of other
// documents decode with DecodeXMLEntities). A self-closing tag ("<a/>",
// '<a b="1" />') and an XML declaration or processing instruction
// ('<?xml version="1.0"?>') are read as open tags that open nothing
// (LastTagEmpty); a DOCTYPE reads as a comment and nothing of it is used.
//
// Documents and logs are outside input, so every read is bounded: a name
// longer than kXMLMaxNameLength, a text longer than kXMLMaxTextLength or open
// tags nested deeper than kXMLMaxDepth raise EAdvFiler naming the limit and
// the offset. A markup mismatch raises EAdvStream with the messages given at
// each step; the end of the stream inside a step raises EAdvStream
// "Unexpected end of the XML text at offset %d".
//
// The parser reads ahead: it takes the stream in blocks of up to
// kXMLReadAhead bytes, but never more than the stream says it holds (a
// stream that cannot say is read byte by byte), so the stream's position may
// run ahead of what was parsed; Offset() is the parse position.
//
// Not locked: one thread at a time, like the stream beneath it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/collections/AdvStringMatches.h"
#include "foundation/streams/AdvStreams.h"
#include "foundation/support/AdvStrings.h"

// The longest tag or attribute name, in bytes.
inline constexpr int32_t kXMLMaxNameLength = 4096;
// The longest text, attribute value, CDATA section or comment, in bytes.
inline constexpr int32_t kXMLMaxTextLength = 64 * 1024 * 1024;
// The most open tags that may be open at once.
inline constexpr int32_t kXMLMaxDepth = 256;
// The most bytes read from the stream at once.
inline constexpr int32_t kXMLReadAhead = 4096;

// The attributes of one tag, name to value, in the order read. Names compare
// ignoring ASCII case.
class TAdvXMLAttributes : public TAdvStringMatch {
  ADV_CLASS(TAdvXMLAttributes, TAdvStringMatch)

  // True when an attribute of that name was read.
  virtual bool Exists(std::string_view name) const { return IndexByKey(name) >= 0; }
};

// The text with the predefined entities ("&lt;", "&gt;", "&amp;", "&quot;",
// "&apos;") and the character references ("&#65;", "&#x41;") replaced, the
// latter by their UTF-8 bytes. Anything else that starts with "&" (an
// unknown entity, a reference to no character or to NUL, a reference of
// more than 8 digits) stays as it stands: nothing is looked up or expanded
// further, so the result is never longer than the text.
std::string DecodeXMLEntities(std::string_view text);
// DecodeXMLEntities onto the end of `out`, for a caller that reuses its
// buffer.
void AppendDecodedXMLEntities(std::string_view text, std::string& out);

class TAdvXMLParser : public TAdvStreamAdapter {
  ADV_CLASS(TAdvXMLParser, TAdvStreamAdapter)

  // Also forgets the look-ahead, the peeked tag, the depth and the offset.
  void SetStream(TAdvStream* stream) override;
  // As a stream, the parser hands out what it has not parsed: the look-ahead
  // and the read-ahead bytes first, then the stream's (a peeked tag is
  // parsed already).
  void Read(void* buffer, int32_t count) override;
  int64_t Readable() const override;
  // The stream's BytesLeft plus what the parser has not parsed; -1 when
  // unknown.
  int64_t BytesLeft() const override;

  // The look-ahead character when there is one (clearing it), otherwise the
  // next byte of the stream.
  char NextChar();
  // The next character without consuming it (read into the look-ahead).
  char PeekChar();
  // Consumes the characters 8, 9, 10, 13 and 32.
  void SkipBlanks();
  // Consumes and answers the characters up to the next one in `stop`, which
  // is not consumed; more than `limit` of them raise EAdvFiler.
  std::string ReadUntil(const TCharSet& stop, int32_t limit = kXMLMaxTextLength);
  // Reads exactly as many characters as `token` has (no blanks skipped) and
  // compares them ignoring case: "Expected token '%s' but found '%s'".
  void Consume(std::string_view token);

  // Reads name="value" pairs up to the tag's ">" (not consumed) into
  // `attributes` (cleared first), or parses and drops them when none is
  // given. Values are taken as they stand; only double quotes delimit them.
  // A "/" (a "?" in a declaration) where a name would start ends the tag's
  // attributes and makes it self-closing (LastTagEmpty).
  void ReadAttributes(TAdvXMLAttributes* attributes);
  // The peeked tag when there is one, otherwise "<" and the name after
  // optional blanks; then the attributes (into `attributes`, cleared first,
  // when given) and the ">". A tag closed by "/>" (or, for a name starting
  // with "?", by "?>") opens nothing: its name comes without the mark and
  // LastTagEmpty answers true.
  void ReadOpenTag(TAdvXMLAttributes* attributes, std::string& name);
  // The last open tag read closed itself.
  bool LastTagEmpty() const { return last_tag_empty_; }
  // ReadOpenTag; another name (ignoring case) raises "Expected '%s' but
  // found '%s'".
  void ConsumeOpen(std::string_view name, TAdvXMLAttributes* attributes = nullptr);
  // The peeked tag when there is one (it starts with "/"), otherwise "</" and
  // the name after optional blanks, answered as "/" and the name; then the
  // ">".
  void ReadCloseTag(std::string& name);
  // ReadCloseTag; anything but "/" and `name` (ignoring case) raises
  // "Expected '/%s' but found '%s'".
  void ConsumeClose(std::string_view name);

  // Skips blanks and answers whether anything but blanks follows (a peeked
  // tag counts); false at the end of the text, which raises nothing here.
  bool More();

  // The characters up to the next "<" or ">" (not consumed).
  std::string ReadText();
  void ReadText(std::string& text);
  // A CDATA section's content, or else the text up to the next "<" or ">":
  // the characters read while they match "<![CDATA[" begin the text when one
  // does not match. The content of a section is everything up to the next
  // ">" less its last two characters, which must be "]]" ("Expected ']]>'
  // to end the CDATA section"). An element without content ("</" at once)
  // gives the empty text and leaves its close tag peeked.
  std::string ReadTextOrCDATA();
  // Off (the XML filer's documents): the first ">" ends a CDATA section. On
  // (documents from elsewhere): only "]]>" does.
  void SetCDATAMayHoldTagEnd(bool on) { cdata_may_hold_tag_end_ = on; }
  void ReadTextOrCDATA(std::string& text);

  // The name of the next tag without consuming it (read on the first call):
  // "integer", a close tag's name with its "/", or "!" and a comment's text
  // up to its ">" (which is left in the stream).
  const std::string& PeekTag();
  const std::string& PeekedTag() const { return peeked_tag_; }

  // "<!", the text up to the next ">" into `text`, and the ">". After PeekTag
  // read a comment, its text without the "!" (and the ">" is consumed); any
  // other peeked tag raises "Expected comment but found '%s'".
  virtual void ConsumeComment(std::string& text);
  // ConsumeComment; another text (ignoring case) raises "Expected '%s' but
  // found '%s'".
  virtual void ConsumeCommentText(std::string_view expected);

  // Open tags read and not yet closed.
  int32_t Depth() const { return depth_; }
  // Bytes of the stream parsed so far (the look-ahead counted).
  int64_t Offset() const { return offset_; }
  // Bytes read from the stream and not yet parsed (the look-ahead counted).
  int64_t Unparsed() const { return block_end_ - block_next_ + (look_ahead_ >= 0 ? 1 : 0); }
  // A read since SetStream found the stream at its end, whether or not the
  // stream can tell how many bytes it holds (a decompressing one cannot): a
  // step that failed after it failed for want of bytes, on a document that
  // may still be growing.
  bool MetEnd() const { return met_end_; }

 private:
  // The next byte of the stream into `c`; false at its end.
  bool TryReadByte(const char* method, char& c);
  // Refills the read-ahead block from the stream; false at its end.
  bool Refill(const char* method);
  // The next byte of the stream; the end of it raises "Unexpected end".
  char ReadByte();
  // Appends to `out` the characters up to the next one in `stop`.
  void ReadUntilInto(const TCharSet& stop, int32_t limit, const char* what, std::string& out);
  // Raises EAdvFiler for a name or text over its limit.
  [[noreturn]] void RaiseTooLong(const char* what, int32_t limit) const;
  void EnterElement(std::string_view name);

  bool last_tag_empty_ = false;
  bool cdata_may_hold_tag_end_ = false;
  bool met_end_ = false;
  char end_mark_ = '/';  // what ends the attributes of a tag before its ">"
  int look_ahead_ = -1;  // 0..255 when a character is held; NUL is a character
  std::string peeked_tag_;
  int32_t depth_ = 0;
  int64_t offset_ = 0;
  std::string scratch_;  // attribute names and values that are dropped
  std::string scratch_value_;
  std::string token_;              // the characters Consume read
  std::unique_ptr<char[]> block_;  // the read-ahead block, made on first use
  int32_t block_next_ = 0;         // the next unparsed byte of the block
  int32_t block_end_ = 0;          // the bytes in the block
};
