#pragma once

// Gnatbox firewall logs: free text in which each value is found by its name
// anywhere in the line ("src=10.0.0.1", "Bytes 100 200", "[10.0.0.1:1025]").
// Both formats read the same names; the custom one is the comma-separated
// export whose date stands first.
//
// The name reader (GnatboxValueOf) is shared with the firewall formats that
// log the same name=value style. A name counts only where a name can begin
// (the line's start, or after a blank, tab, comma or double quote) and
// outside a quoted value, so text inside a message or another name
// ("orig_dst=", a URL's query) is never read as a field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class THit;
class TTextFormat;

// The most a copied part of a line (a bracket text, a URL tail) keeps: the
// device's work buffer of 1024 characters less its terminator.
inline constexpr std::size_t kGnatboxBufferChars = 1023;

// `text` cut to at most kGnatboxBufferChars bytes, never inside a UTF-8
// sequence.
std::string_view GnatboxCutToBuffer(std::string_view text);

// Where the value of `name` begins in `line`: just after its first
// occurrence at a name start outside a quoted value; npos when none.
// A name that begins with a blank, colon or other non-word character (" sent=",
// ": ") carries its own start and is found anywhere outside quotes.
std::size_t GnatboxFindName(std::string_view line, std::string_view name);

// The value of `name` (a view into `line`): after a double quote, the text
// to the closing one (a backslash keeps the next character inside; an
// opening pair not followed by "," counts as one quote; an unclosed quote runs
// to the end); else the text to the first blank or comma. Empty when the
// name does not occur.
std::string_view GnatboxValueOf(std::string_view line, std::string_view name);

// The names of one line, indexed in one pass: a format that asks a line for
// twenty names then pays a hash probe per name instead of a scan of the
// line per name. Find answers as GnatboxFindName does for every name;
// a name the index does not hold (one that begins with a character other
// than a word character or a single blank, has no "=", or is longer than the
// index's names) is looked up by the plain scan, as is every name of a line
// with more names than the index holds. Keeps a view of the line, which must
// outlive the look-ups; allocates nothing.
class TGnatboxNames {
 public:
  // Indexes `line`, replacing the previous line's names.
  void Index(std::string_view line);
  std::string_view Line() const { return line_; }
  // GnatboxFindName(Line(), name).
  std::size_t Find(std::string_view name) const;
  // GnatboxValueOf(Line(), name).
  std::string_view ValueOf(std::string_view name) const;

 private:
  static constexpr std::size_t kSlots = 128;
  static constexpr std::size_t kEntries = 96;
  // The longest name text up to and including its "=".
  static constexpr std::size_t kLongestKey = 32;

  // A place where a name can begin, with its text up to the first "=".
  struct TEntry {
    uint32_t at;
    uint8_t size;
    int8_t next;  // the next entry of the same slot, in line order; -1 none
  };

  void RecordNamesBefore(std::size_t floor, std::size_t equals);
  void Add(std::size_t at, std::size_t size, uint32_t hash);

  std::string_view line_;
  bool complete_ = true;
  std::size_t count_ = 0;
  // A slot holds entries only when its generation is the current line's, so
  // a new line clears no table.
  uint32_t generation_ = 0;
  std::array<uint32_t, kSlots> slot_generation_{};
  std::array<int8_t, kSlots> first_{};
  std::array<int8_t, kSlots> last_{};
  std::array<TEntry, kEntries> entries_{};
};

// The protocol kind the line names: a ": WWW" or ": FTP" word, a "WWW: " or
// "FTP: " text, else the "proto=" word ("http" Web ... "nntp" News); 10
// (Unknown) for none.
int GnatboxLineProtocol(std::string_view line);
int GnatboxLineProtocol(const TGnatboxNames& names);

// An integer port or size: 0 for an empty text, else the strict conversion
// (raises the conversion error for any other text that is no integer).
int32_t GnatboxInteger(std::string_view text);

// The duration in milliseconds: "dur=" as h:m:s:ms, else "duration=" in
// whole seconds, else 0. A "dur=" value that is no time raises.
uint32_t GnatboxDuration(TTextFormat& format, const TGnatboxNames& names);

// Bytes out and in from "bytes=" or "Bytes " ("out:in", or "out in"), else
// from " sent=" and " rcvd="; both 0 when the line names none.
void GnatboxReadSizes(const TGnatboxNames& names, THit& hit);

// The bracket form "[host:port] ... [host:port]" (or "/" between host and
// port): the user text, source address and port from the first bracket,
// the destination address and port from the last one when there are two.
// False when the line holds no "[" before its last "]". `destination_port`
// is the last bracket's port, -1 without a second bracket.
bool GnatboxReadBrackets(TTextFormat& format, std::string_view line, THit& hit,
                         int32_t& destination_port);

// The addresses of the "src=" and "dst=" values when either is present,
// else the brackets (GnatboxReadBrackets); false when the line has neither.
bool GnatboxReadEnds(TTextFormat& format, std::string_view line, std::string_view source,
                     std::string_view destination, THit& hit, int32_t& bracket_port);

// A URL in the line: the text from its "://" on, cut to the buffer, applied
// to the hit.
void GnatboxApplyURLTail(std::string_view line, THit& hit);

// The text of a time="..." value; false when the line holds none.
bool GnatboxQuotedTime(const TGnatboxNames& names, std::string_view& text);

// Gnatbox 3: every value by its name; the addresses by "src=" and "dst=" or
// by brackets. Any head.
class TGnatboxFormat : public TIndexFormat {
  ADV_CLASS(TGnatboxFormat, TIndexFormat)
  ADV_FORMAT_NAME("Gnatbox 3")

  TGnatboxFormat();

  // Keeps the line (without a final ".") for the name reader, then splits
  // it at the separator.
  void Split(std::string_view line) override;
  // More than 5 fields.
  bool IsValid() override;
  // The line's protocol; when Unknown, that of "dstport=" (or "dst_port=").
  int GetProtocol() override;
  // Ports, addresses (by name or brackets), the URL, then the user and site
  // names; false (no hit) for a line with neither names nor brackets.
  bool GetAddresses(THit& hit) override;
  bool GetSizes(THit& hit) override;
  uint32_t GetDuration() override;
  // time="...", else the syslog stamp at the start of the line (after a
  // priority), read loosely (a year-less date takes the input's year).
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return date_text_; }

  // The value of `name` in the current line (GnatboxValueOf).
  std::string_view ValueOf(std::string_view name) const { return names_.ValueOf(name); }
  // The current line as the name reader sees it.
  std::string_view Line() const { return names_.Line(); }

 protected:
  ~TGnatboxFormat() override = default;

  // GetAddresses with the values that stand for "src=" and "dst=": a
  // format whose lines name the addresses otherwise passes its own.
  bool ReadAddresses(THit& hit, std::string_view source, std::string_view destination);

 private:
  TGnatboxNames names_;
  std::string_view date_text_;
};

// The comma-separated export: the date first, then values by name.
class TGnatboxCustomFormat : public TCustomFormat {
  ADV_CLASS(TGnatboxCustomFormat, TCustomFormat)
  ADV_FORMAT_NAME("Gnatbox Custom Format")

  TGnatboxCustomFormat();

  // The head holds more than 6 commas.
  static bool Recognise(std::string_view head);

  void Split(std::string_view line) override;
  // More than 5 fields.
  bool IsValid() override;
  // The line's protocol (GnatboxLineProtocol).
  int GetProtocol() override;
  // "src=" and "dst=" (with "srcport=" and "dstport=", the latter choosing
  // the protocol), else the brackets; then the URL.
  bool GetAddresses(THit& hit) override;
  bool GetSizes(THit& hit) override;
  uint32_t GetDuration() override;
  // time="...", else the text before the first comma, read loosely.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return date_text_; }

  std::string_view ValueOf(std::string_view name) const { return names_.ValueOf(name); }

 protected:
  ~TGnatboxCustomFormat() override = default;

 private:
  TGnatboxNames names_;
  std::string_view date_text_;
};
