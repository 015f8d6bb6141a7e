#pragma once

// The Checkpoint firewall's logs: the ";"-separated export whose "num"
// column line names the columns (again mid-file when the export was
// restarted: the mapping changes from that line on), a quoted export whose
// columns the user maps, and name=value records relayed through syslog.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "loader/CommonFormats.h"
#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

// "Checkpoint Standard": the export. Lines that do not begin with a digit
// are headers; a "num" line maps the columns by their names ("date",
// "time", "src", "dst", "service", "action", ... and "agent", "i/f_dir",
// "orig_from", "orig_to"). Mail the "mail dequeuer" agent delivered is a
// hit from its sender to its recipient; every other hit shows the dotted
// addresses of its two sides (or "<Unspecified>" for both when the loader
// loads no addresses as text).
//
// Stored form, after the common format's keys: "Agent", "Direction",
// "Sender", "Recipient" (the column indexes, -1 for none).
//
// A "num" line met past the header is kept by the input (as its resume
// fields), so an import resumed later reads on with that mapping.
class TCheckpointFormat : public TCommonFormat {
  ADV_CLASS(TCheckpointFormat, TCommonFormat)
  ADV_FORMAT_NAME("Checkpoint Standard")

  TCheckpointFormat();

  // The head's first character is a letter.
  static bool Recognise(std::string_view head);

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  // A line that does not begin with a digit; a "num" line among them maps
  // the columns.
  bool IsHeaderLine(std::string_view line, int32_t line_number) override;
  // Reading restarts after the header with the header's columns again.
  void Reset() override;
  bool ParseLine(std::string_view line, THit& hit) override;
  // A "num" line (kept for resuming) maps the columns; else the common
  // format's headers.
  bool ParseHeader(std::string_view line) override;
  // The common mapping by the export's names, then the agent, direction,
  // sender and recipient columns.
  void MapFields(const THeaderNames& names) override;
  void GetHeaderNames(THeaderNames& names) override;
  // The Date field's "12Mar2003" as "12/Mar/2003", through the date parser.
  TDateTime GetDate() override;

  bool LoadIPAsText() const { return load_ip_as_text_; }
  void SetLoadIPAsText(bool load) { load_ip_as_text_ = load; }
  int32_t AgentIndex() const { return agent_; }
  int32_t DirectionIndex() const { return direction_; }
  int32_t SenderIndex() const { return sender_; }
  int32_t RecipientIndex() const { return recipient_; }

 protected:
  ~TCheckpointFormat() override = default;

  bool IsResumeHeaderLine(std::string_view line) const override;
  void KeepLaterHeader(std::string_view line) override;

 private:
  // Splits the "num" line and maps the columns by it.
  void MapColumnLine(std::string_view line);
  bool FillHit(THit& hit);

  int32_t agent_ = -1;
  int32_t direction_ = -1;
  int32_t sender_ = -1;
  int32_t recipient_ = -1;
  bool load_ip_as_text_ = true;
  // The agent, direction, sender and recipient columns the header's "num"
  // line gave, which Reset restores (the common format restores the rest).
  std::array<int32_t, 4> header_columns_{-1, -1, -1, -1};
  std::string date_text_;
  std::string unspecified_;
};

// "Checkpoint Custom": a quoted export whose columns and separator the user
// sets.
class TCheckpointCustomFormat : public TCustomFormat {
  ADV_CLASS(TCheckpointCustomFormat, TCustomFormat)
  ADV_FORMAT_NAME("Checkpoint Custom")

  // The head begins with a double quote.
  static bool Recognise(std::string_view head);

  // Quoted fields at the separator's first character.
  void Split(std::string_view line) override;
  // A resource holding "http:" is the URL from there; without a destination
  // the site, unless the site is the empty-value marker (no hit).
  bool GetSiteDetails(THit& hit) override;
  TDateTime GetDate() override;
  // The Time field without blanks at either end.
  TDateTime GetTime() override;
  // The user, else (missing, empty or the marker) the user's address.
  std::string_view GetUser() override;

 protected:
  ~TCheckpointCustomFormat() override = default;

 private:
  std::string unspecified_;
};

// "Checkpoint with syslog": blank-separated name=value words, the first
// "datetime=".
class TCheckpointCustom2Format : public TIndexFormat {
  ADV_CLASS(TCheckpointCustom2Format, TIndexFormat)
  ADV_FORMAT_NAME("Checkpoint with syslog")

  TCheckpointCustom2Format();

  static bool Recognise(std::string_view head);

  TDateTime GetDate() override;
  TDateTime GetTime() override;
  // The service word after "/" ("smtp" Mail), else the value's kind.
  int GetProtocol() override;
  std::string_view GetUser() override;
  std::string_view GetSite() override;
  // A status word "action=accept" Successful, any other action (a drop, a
  // reject) Failed, as the export reads its action column; a field without
  // "=" as any index format reads it.
  int GetStatus() override;
  // "dir=inbound" in field 4: the bytes are bytes in; else bytes out.
  uint32_t GetSourceSize() override;
  uint32_t GetDestinationSize() override;

 protected:
  ~TCheckpointCustom2Format() override = default;

 private:
  bool Inbound() const;
};
