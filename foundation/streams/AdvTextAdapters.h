#pragma once

// TAdvTextAdapter: the line reader of log, CSV and older data files, and the
// line writer of string lists and exports.
//
// Reading takes the stream in blocks of 65,536 bytes (one stream Read per
// block). The first block decides the encoding (a stream that hands out fewer
// than three bytes at first is read on for them):
//   FF FE              UTF-16 little-endian; the mark is skipped
//   FE FF              UTF-16 big-endian; the mark is skipped
//   EF BB BF           8-bit text; the mark is skipped
//   a non-zero byte, then a zero byte
//                      UTF-16 little-endian without a mark
//   anything else      8-bit text
// Lines are handed out as UTF-8. In 8-bit text every valid UTF-8 sequence
// passes unchanged and every other byte is taken as a Windows-1252 character
// and converted; UTF-16 is converted, a lone surrogate (or a dangling odd
// byte at the end) becoming U+FFFD. NUL characters are dropped.
//
// A line ends at LF, at CR LF, or at a lone CR; with IgnoreLoneCR a lone CR
// is dropped instead. The end of the data ends the last line; reading on
// gives empty lines, so readers stop on More or Eof.
//
// Offsets are 64-bit stream offsets. GetPosition is the offset of the first
// byte not yet consumed: right after ReadLine, where the line read ends (past
// its line end); MoveTo that offset later reads on from the next line.
//
// The stream is not owned and must outlive the adapter. One thread at a time.

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvStreams.h"

class TAdvTextAdapter : public TAdvStreamAdapter {
  ADV_CLASS(TAdvTextAdapter, TAdvStreamAdapter)
  ADV_RAISES(EAdvTextAdapter)

  // Bytes asked of the stream per block.
  static constexpr int32_t kBlockSize = 65536;
  // A line of this many characters or more raises "Line too long". A
  // character is one byte of ASCII or Windows-1252, one UTF-8 sequence or one
  // UTF-16 character (a surrogate pair is one).
  static constexpr int32_t kMaxLineCharacters = 65536;

  // Encoding codes.
  static constexpr int32_t kEncodingUnknown = 0;     // decided by the next block
  static constexpr int32_t kEncodingSingleByte = 1;  // UTF-8, other bytes Windows-1252
  static constexpr int32_t kEncodingUtf16LE = 2;
  static constexpr int32_t kEncodingUtf16BE = 3;

  // TrimLeft on, IgnoreLoneCR off, EndOffset 0: before reading, call Reset
  // (no limit) or set EndOffset and position the adapter.
  TAdvTextAdapter() = default;
  using TAdvStreamAdapter::CreateOn;
  // The adapter over `stream` (not owned; it must outlive the adapter).
  static TRef<TAdvTextAdapter> CreateOn(TAdvStream* stream);

  // Refills the block: bytes of the block not yet consumed stay in front, then
  // the smaller of 65,536 and what is left (the stream's Readable, or
  // EndOffset - the stream offset with a limit; nothing for an unknown
  // Readable) is read from the stream. Decides the encoding on the first
  // block.
  virtual void Restore();
  // Empties the block, stream offset 0, no limit, encoding undecided. The
  // stream is not moved.
  virtual void Reset();
  // Writes the text, then CR LF, through the adapter's Write.
  virtual void WriteLine(std::string_view text);
  // The next line without its line end, zero-terminated, after the leading
  // characters 1..32 when TrimLeft is on. Valid until the next read,
  // positioning or Reset. Raises "Line too long" (method "ReadLine"); errors
  // of the stream pass through.
  virtual const char* ReadLine();
  // ReadLine as a view (the same bytes, still zero-terminated after its end);
  // valid until the next read, positioning or Reset.
  std::string_view ReadLineView();
  virtual bool Eof() const { return !More(); }
  // Without a limit: the block holds unread bytes or the stream's Readable is
  // above 0. With a limit: GetPosition < EndOffset.
  virtual bool More() const;
  // Unknown: the adapter reads ahead of its stream.
  int64_t BytesLeft() const override { return -1; }
  // SetPosition over an access stream. Any other stream only goes forward: an
  // offset within the block is taken from it, and the bytes up to a later
  // offset are read from the stream and dropped (in pieces of at most 65,536
  // bytes); an offset before GetPosition raises "Unable to move back in a
  // stream that cannot be positioned".
  virtual void MoveTo(int64_t offset);

  // The stream offset of the first byte not yet consumed.
  int64_t GetPosition() const { return stream_offset_ - (buffer_count_ - buffer_index_); }
  // Moves an access stream to `offset`; for any stream, empties the block and
  // takes `offset` as the stream offset.
  void SetPosition(int64_t offset);
  // The line last read before trimming, zero-terminated, and its length in
  // bytes; valid as the line itself.
  const char* GetLineStart() const { return line_start_; }
  int32_t GetLineLength() const { return line_length_; }

  // The stream offset where reading stops; -1 (any negative value) for no
  // limit. 0 after construction.
  int64_t EndOffset() const { return end_offset_; }
  void SetEndOffset(int64_t offset) { end_offset_ = offset; }
  int32_t Encoding() const { return encoding_; }
  bool TrimLeft() const { return trim_left_; }
  void SetTrimLeft(bool trim) { trim_left_ = trim; }
  bool IgnoreLoneCR() const { return ignore_lone_cr_; }
  void SetIgnoreLoneCR(bool ignore) { ignore_lone_cr_ = ignore; }

  // Its own size plus its block and line buffers.
  uint32_t SizeInMemory() const override;

 protected:
  ~TAdvTextAdapter() override;

 private:
  // The line buffer: every character counted below the limit takes at most
  // four bytes, and the one that reaches it is stored before the check.
  static constexpr int32_t kLineBufferSize = kMaxLineCharacters * 4 + 8;

  // How decoding a piece of the block ended.
  enum class TDecodeStop : uint8_t { kLineEnd, kNeedData, kTooLong };

  // The line being assembled in line_buffer_.
  struct TAssembly {
    char* out;
    int32_t characters;
  };

  // A line that lies whole in the block and needs no conversion is handed
  // out in place; false when the line does not qualify.
  bool TakeLineInPlace();
  // Assembles the line in line_buffer_, refilling the block as needed.
  void AssembleLine();
  TDecodeStop DecodeSingleByte(const uint8_t*& p, const uint8_t* end, bool data_ended,
                               TAssembly& line) const;
  TDecodeStop DecodeUtf16(const uint8_t*& p, const uint8_t* end, bool data_ended,
                          TAssembly& line) const;
  // Restore; true when it brought new bytes.
  bool Refill();
  void DetectEncoding();
  // Reads at most `room` bytes of what is left behind the block; answers the
  // count.
  int32_t ReadIntoBlock(int32_t room);
  // True when the data ends with the block and the block leaves room for a
  // terminator behind its last byte.
  bool NothingBehindBlock();
  void EnsureReadBuffer();
  void EmptyBlock();
  // The line read, as ReadLine hands it out.
  std::string_view TrimmedLine() const;

  std::unique_ptr<uint8_t[]> read_buffer_;  // the block; made on first read
  std::unique_ptr<char[]> line_buffer_;     // made on the first line that needs it
  int32_t buffer_count_ = 0;                // bytes of the block
  int32_t buffer_index_ = 0;                // next unread byte of the block
  int64_t stream_offset_ = 0;               // stream offset just after the block
  int64_t end_offset_ = 0;
  int32_t encoding_ = kEncodingUnknown;
  bool trim_left_ = true;
  bool ignore_lone_cr_ = false;
  const char* line_start_ = "";
  int32_t line_length_ = 0;
};
