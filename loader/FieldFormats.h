#pragma once

// TFieldFormat: the base of the formats whose lines are fields. It splits a
// line into at most 101 fields and fills the hit through one virtual getter
// per hit field; a subclass maps fields to hit fields by overriding getters.
//
// The fields are views into the line being parsed (the reader's buffer),
// valid until the next line is read; nothing is written into the line. Field
// -1 is the empty-value marker. A field the current line did not write reads
// empty, never an earlier line's text.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "loader/TextFormats.h"

class TFieldFormat : public TTextFormat {
  ADV_CLASS(TFieldFormat, TTextFormat)

  // Fields 0 to 100 of a line.
  static constexpr int kMaxFields = 101;

  // Copies the separator and the empty-value marker of another field format.
  void Assign(const TAdvObject* source) override;
  // TTextFormat's Open; then field -1 is the empty-value marker.
  void Open() override;
  // Split, IsValid, the protocol, addresses, the user and site fixed up from
  // the addresses (or the unspecified text), the date, status, method,
  // category, agent, referrer, sizes and duration. False for a line that is
  // not valid or whose protocol is not accepted; raises for a date that
  // could not be read (RequireDate).
  bool ParseLine(std::string_view line, THit& hit) override;

  // Splits the line at the separator's first character (SplitFields); a
  // subclass splitting otherwise fills GetFields and calls SetFieldCount.
  virtual void Split(std::string_view line);
  // True here; a subclass raises a warning or answers false for a line it
  // cannot use.
  virtual bool IsValid();
  // The text is not empty and differs from the empty-value marker (any case).
  virtual bool IsPresent(std::string_view text) const;
  // GetSiteDetails, then GetUserDetails; true when both are.
  virtual bool GetAddresses(THit& hit);
  // User, source address and port from their getters.
  virtual bool GetUserDetails(THit& hit);
  // For Web, Secure Web and Gopher the URL of GetResource (GetSite when it
  // names no site); for other protocols site, resource and query from their
  // getters (a resource or query that is not present left empty). Then the
  // destination address and port.
  virtual bool GetSiteDetails(THit& hit);
  // Bytes in and out from their getters.
  virtual bool GetSizes(THit& hit);
  // Whether the format wants hits of the protocol; true here.
  virtual bool AcceptProtocol(int protocol);
  // 1 (Failed) for a code of 400 or more, or from 1 to 99; else 0. A text
  // that is not a number reads as 200.
  virtual int StatusFromCode(std::string_view text);
  // StatusFromCode's rule for a code already read.
  static int StatusOfCode(int code);
  // ProtocolFromName.
  virtual int ProtocolFromText(std::string_view text);
  // AdjustDateTime of the whole days of GetDate and the time of GetTime.
  virtual TDateTime GetDateTime();

  // The getters: empty texts and 0 here, but GetProtocol 10 (Unknown) and
  // GetHTTPMethod "<Unspecified>".
  virtual TDateTime GetDate();
  virtual TDateTime GetTime();
  virtual int GetStatus();
  virtual int GetProtocol();
  virtual std::string_view GetUser();
  virtual uint32_t GetUserIP();
  virtual int GetUserPort();
  virtual std::string_view GetSite();
  virtual uint32_t GetSiteIP();
  virtual int GetSitePort();
  // The texts the user's and the site's addresses were read from: what a
  // side without a name shows when its address is no IPv4 address (an IPv6
  // address, say). Empty here.
  virtual std::string_view GetUserIPText();
  virtual std::string_view GetSiteIPText();
  virtual std::string_view GetResource();
  virtual std::string_view GetQuery();
  virtual std::string_view GetProfile();
  virtual std::string_view GetAgent();
  virtual std::string_view GetReferer();
  virtual uint32_t GetSourceSize();
  virtual uint32_t GetDestinationSize();
  virtual uint32_t GetDuration();
  virtual int GetStatusCode();
  virtual std::string_view GetHTTPMethod();

  // The value of the first field from `first_index` (0 to 99) on, among the
  // current line's, that begins with `name` (any case): what follows the
  // first name/value separator in it, empty without one. False, with `value`
  // empty, when no field matches.
  bool ValueOfField(std::string_view name, int first_index, std::string_view& value) const;

  // Field `index` of the current line: -1 the empty-value marker, 0 to 100
  // the fields; empty for a field the line did not write.
  std::string_view Field(int index) const {
    if (index < 0) return index == -1 ? fields_[0] : std::string_view();
    return index < line_fields_ ? fields_[index + 1] : std::string_view();
  }
  // The field table from field 0 on, for subclasses that split by other
  // routines; they then call SetFieldCount.
  std::span<std::string_view> GetFields() { return std::span(fields_).subspan(1); }
  // The fields the last split produced (0 to 101).
  int FieldCount() const { return field_count_; }
  // After a split into GetFields: fields 0 to count - 1 are the line's.
  void SetFieldCount(int count);
  // Writes a fixed field beyond the split's count; it is then the line's.
  void SetField(int index, std::string_view text);

  const std::string& Separator() const { return separator_; }
  void SetSeparator(std::string_view separator);
  const std::string& NameValueSeparator() const { return name_value_separator_; }
  void SetNameValueSeparator(std::string_view separator);
  const std::string& EmptyValue() const { return empty_value_; }
  // Field -1 follows the marker at once (and again at Open).
  void SetEmptyValue(std::string_view marker);
  bool KeepEmpty() const { return keep_empty_; }
  void SetKeepEmpty(bool keep) { keep_empty_ = keep; }

 protected:
  ~TFieldFormat() override = default;

  // The scratch text a subclass's split joins surplus fields into
  // (SplitFieldsJoinSurplus); reused line after line.
  std::string& JoinBuffer() { return join_buffer_; }

  // The user (or site) of the hit when its text is absent: the dotted
  // address when there is one, else the address text as written (an
  // address that is not IPv4), else the unspecified text; when present and
  // the address is 0: the address the text spells, if any.
  void FixUpSide(THit& hit, bool user);

 private:
  std::string separator_;
  std::string name_value_separator_;
  std::string empty_value_;
  bool keep_empty_ = false;
  // Slot 0 the empty-value marker, slots 1 to 101 fields 0 to 100.
  std::array<std::string_view, kMaxFields + 1> fields_{};
  int field_count_ = 0;
  // Fields 0 to line_fields_ - 1 were written by the current line.
  int line_fields_ = 0;
  // The text a fix-up gives, reused line after line.
  std::string side_text_;
  std::string join_buffer_;
};
