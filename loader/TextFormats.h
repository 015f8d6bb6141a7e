#pragma once

// TTextFormat: the base of every format that reads a log of one record per
// line. It reads the input through a text adapter from Open to Close, skips
// the header lines at the top, resumes a growing log where the last import
// stopped, gives each failed line's byte range to the issue it raises, and
// offers its subclasses the parsing of dates (re-detecting the log's
// day/month/year order), times, addresses and numbers. A subclass says which
// lines are headers (IsHeaderLine) and how a line becomes a hit (ParseLine).
//
// Lines are views into the adapter's buffers, valid until the next line is
// read or the reader moves; nothing is copied per line. Runs on the import
// worker, one import at a time.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/objects/AdvObjects.h"
#include "foundation/support/AdvDates.h"
#include "loader/StreamFormats.h"

class TAdvTextAdapter;
class TDateParser;
class THit;

class TTextFormat : public TStreamFormat {
  ADV_CLASS(TTextFormat, TStreamFormat)

  TTextFormat();

  // Takes the other text format's date order into this format's parser.
  void Assign(const TAdvObject* source) override;
  // "Date Format": the date parser.
  void Define(TAdvFiler& filer) override;

  // Makes the line reader on the input's stream (reading up to the input's
  // recorded size), skips the header and places reading after it or where the
  // last import stopped (SkipHeader).
  void Open() override;
  // Frees the line reader.
  void Close() override;
  // The input restarts (hits, position and bytes used to 0) just after the
  // header.
  void Reset() override;
  // The whole input counts as read.
  void Commit() override;
  // Reading moves to the input's read position; the encoding stays the one
  // found at the start of the input.
  void Resume() override;
  bool More() override;
  // Reads the next line and parses it (see ParseLine); an empty line gives no
  // hit while SkipEmptyLines is on. The input's read position moves past the
  // line before it is parsed, so a failing line is not read again. A line of
  // 65,536 characters or more raises "Line too long" once the rest of it is
  // passed over.
  bool ReadHit(THit& hit) override;
  // ReadHit; `bytes` := the line's length + 2, whatever its line end and
  // encoding.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  // An issue of the input from the failure with the line's byte range.
  void RecordException(const std::exception& failure) override;

  // Fills the hit from one line (not empty unless SkipEmptyLines is off);
  // false when the line gives no hit. Raises for a line it cannot read. False
  // here.
  virtual bool ParseLine(std::string_view line, THit& hit);
  // Whether a line at the top of the input is a header (passed over by
  // SkipHeader). `line_number` is 0. False here.
  virtual bool IsHeaderLine(std::string_view line, int32_t line_number);

  // AdjustDateTime(ParseDate(date)).
  virtual TDateTime DateToDateTime(std::string_view date);
  // AdjustDateTime of the whole days of ParseDate(date) plus the day
  // fraction of ParseTime(time).
  virtual TDateTime DateTimeOf(std::string_view date, std::string_view time);
  // The date (and a time after it) by the parser's strict conversion. When
  // that fails the parser detects an order from the text; a change of order
  // is reported once as a date warning ("Date format was automatically
  // changed to '%s'") and the text converted again, raising when it still
  // cannot be. Raises EFormat "Unable to detect date format of '%s'" when no
  // order reads it.
  virtual TDateTime ParseDate(std::string_view date);
  // Raises "Unable to detect date format of '%s'" (with DateText) when the
  // hit lies within a day of date-time 0: its line's date could not be read,
  // and stored it would open a period on 1899-12-30. Formats call it once
  // they have dated the hit.
  void RequireDate(const THit& hit);
  // The text the current line's date was read from, for that issue; empty
  // here.
  virtual std::string_view DateText();
  // A time of day as a fraction of a day; raises "'%s' is not a valid time".
  virtual double ParseTime(std::string_view time);
  // A dotted IPv4 address, first part in the high byte; 0 for any other text.
  virtual uint32_t ParseIP(std::string_view text);
  virtual uint32_t ParseIPChars(const char* text);
  // ParseIntDef(text, 0).
  virtual int32_t ParseInt(std::string_view text);
  // The text as a real with the locale's decimal separator; 0 when it is not
  // one.
  virtual double ParseFloat(std::string_view text);
  // Only a text of 1 to 10 digits gives a value of its own; that value is
  // `default_value` as well when it is 0 or does not fit a signed 32-bit
  // integer (and `default_value` is 0). Above 2^31 - 1 (with another
  // default) it wraps as a 32-bit integer does. Never raises.
  virtual int32_t ParseIntDef(std::string_view text, int32_t default_value);
  virtual int32_t ParseIntDefText(std::string_view text, int32_t default_value);
  // An issue of the input with the message, the level (0 general, 1 date,
  // 2 loader and conversion, 3 input and file) and the current line's range.
  virtual void Warning(std::string_view message, int32_t level);
  // Reads the header lines at the top of the input (empty ones too) and
  // notes where they end. A file of headers only keeps its last header line
  // to be read. Then reading resumes where the last import stopped when that
  // lies beyond the header (Resume), else restarts after it (Reset).
  virtual void SkipHeader();
  // The next line from the line reader (see TAdvTextAdapter::ReadLineView),
  // a syslog priority in front of it passed over (SyslogPriorities.h) unless
  // the format reads it; raises "The format is not open." outside Open and
  // Close.
  virtual std::string_view ReadLine();

  // As ParseDate with the parser's loose conversion.
  TDateTime DateOf(std::string_view date);
  // AdjustDateTime(DateOf(text)).
  TDateTime LooseDateTime(std::string_view text);

  // The date parser: the loader's, lent by its PrepareFormat and shared by
  // its text formats (a change of order made here is the loader's); a parser
  // of the locale's order is made on first use when none was lent.
  TDateParser& DateParser();
  void SetDateParser(TDateParser* parser);

  // The stream offset just after the last header line; 0 without one.
  int64_t HeaderEnd() const { return header_end_; }
  // Where the line last read begins and the offset after its line end.
  int64_t LineStart() const { return line_start_; }
  int64_t LineEnd() const { return line_end_; }
  int32_t LineBytes() const { return line_bytes_; }
  // Off unless the format's own lines begin with a syslog priority, which
  // ReadLine then keeps.
  bool KeepsSyslogPriority() const { return keeps_syslog_priority_; }
  void SetKeepsSyslogPriority(bool keeps) { keeps_syslog_priority_ = keeps; }
  // On after Open: an empty line is read but not parsed.
  bool SkipEmptyLines() const { return skip_empty_lines_; }
  void SetSkipEmptyLines(bool skip) { skip_empty_lines_ = skip; }

 protected:
  ~TTextFormat() override;

  // Raises "Unable to detect date format of '%s'" for the date text.
  void FailDate(std::string_view date);
  // Reads the lines from the header's end up to `resume_at`, handing each to
  // `line_read` (the further pieces of a line refused as too long are no
  // lines of their own); reading then stands at `resume_at` again. For a
  // format that resumes with what an earlier line of the log set.
  void ReadLinesBefore(int64_t resume_at, const std::function<void(std::string_view)>& line_read);
  // The line reader from Open to Close (formats set its options after
  // Open); none otherwise. Owned.
  TAdvTextAdapter* Reader() const { return reader_.get(); }

 private:
  // The line reader, or EFormat "The format is not open.".
  TAdvTextAdapter& OpenReader(const char* method) const;
  // The line reader emptied, reading up to the input's recorded size, its
  // encoding decided at the start of the input when reading goes on at
  // `offset` > 0.
  void ResetReader(int64_t offset);
  // Passes over the rest of a line the reader refused as too long.
  void SkipRestOfLine();
  // The line last read, when the reader has just given it.
  void NoteLine(int64_t start, std::string_view line);
  // The parser's strict or loose conversion, detecting the order again when
  // it fails.
  TDateTime ConvertDate(std::string_view date, bool loose);
  // Detection after a failed conversion: warns of a change, or fails.
  void Redetect(std::string_view date);

  TRef<TAdvTextAdapter> reader_;
  TRef<TDateParser> date_parser_;
  int64_t header_end_ = 0;
  int64_t line_start_ = 0;
  int64_t line_end_ = 0;
  int32_t line_bytes_ = 0;
  // The bytes passed over in front of the line last read (priority, blanks).
  int32_t priority_size_ = 0;
  bool skip_empty_lines_ = true;
  bool keeps_syslog_priority_ = false;
};
