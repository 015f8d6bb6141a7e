#pragma once

// The InterScan gateways' logs.
//
// "InterScan Web Security Suite": one request per block of "name: value"
// lines, closed by a line of 34 "-" (or by the end of the input):
//   Date: 01/05/2026 10:00:01
//   Method: http
//   URL: http://www.example.com/index.html
//   User: ann
//   ClientIP: 10.0.0.5
//   ServerIP: 192.0.2.10
//   Content-Length: 5300
//   Category: 46
//   ----------------------------------
// A "Category:" number names a category through a table of the product's
// 68 categories; a number the table lacks empties the category. A block not
// yet closed when a read ends is read again, whole, by the next one: the
// input resumes after the last closing line that gave a hit, or at it when
// it carries the next block's date (the input then keeps that the line is
// read for that date only).
//
// "InterScan Messaging Security Suite": one line per step of a message
// (key with four "-") or of an SMTP connection (key "[addr:port:n]"),
// after the date, time and zone; a filter line gives its hit at once,
// other records give theirs once their last step is read.
//
// "Interscan Webmanager": blank-separated daemon lines
//   01/05/2026 10:00:01 Iscan-httpd[211]: 10.0.0.5->GET http://www.example.com/
//   01/05/2026 10:00:02 Iscan-maild[212]: Message from: <ann@example.com>
//   01/05/2026 10:00:02 Iscan-maild[212]: Message to: <bob@example.org>
// A "to:" line gives the mail hit of the sender its "from:" line named.
//
// "Trend Micro InterScan VirusWall": daemon lines of its HTTP and SMTP
// parts; an SMTP session's message line gives its size and recipient count,
// each delivery line then a mail hit until the session's count is used up
// (sessions may interleave: each keeps its own).
//
// "VirusWall 6.0 URL log": comma-separated, quoted columns (taken only as
// the saved default format).
//
// The sessions and messages still open are kept in a TBeating of at most
// Capacity records: one more drops the oldest (one warning per reading), and
// records that leave the table are used again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/Hashes.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/MailAssembly.h"

namespace Interscan {

// One mail session or message being assembled, by its key.
class TPunch : public THashable {
  ADV_CLASS(TPunch, THashable)

  TPunch() = default;

  void Define(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;
  // Every value back to its empty state (the name stays).
  void ClearValues();

  std::string Source;
  std::string SourceIP;
  std::string Dest;
  int32_t Duration = 0;
  int32_t Size = 0;
  bool Blocked = false;
  bool Success = false;
  std::string Resource;
  std::string Profile;
  // VirusWall: the deliveries the session's message line announced and
  // not yet read. Kept by the session, so that interleaved sessions count
  // their own; not a stored key, as the table is never stored.
  int32_t Recipients = 0;

 protected:
  ~TPunch() override = default;

 private:
  friend class TBeating;

  // The table's opening order, while the table holds the record.
  TPunch* older_ = nullptr;
  TPunch* newer_ = nullptr;
};

// The open records by key, capped: opening one more than Capacity drops the
// oldest still open (the records are linked in their opening order, so
// keeping that order allocates nothing). Records that are closed or dropped
// are kept (a few) to be opened again, so a long log allocates nothing per
// record once warm.
class TBeating : public THash {
  ADV_CLASS(TBeating, THash)

  static constexpr int32_t kDefaultCapacity = 100000;

  TBeating() = default;

  const TAdvClassInfo& ItemClass() const override { return TPunch::ClassInfo(); }

  TPunch* FindPunch(std::string_view key) const { return static_cast<TPunch*>(Find(key)); }
  // The record of the key, opened empty when there is none (`created`).
  TPunch& Open(std::string_view key, bool& created);
  // Takes the record out of the table; nothing when there is none.
  void Close(std::string_view key);
  void Clear() override;

  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }
  // Records dropped for want of room since the table was made, and the key
  // of the last.
  int64_t DroppedCount() const { return dropped_; }
  const std::string& LastDropped() const { return last_dropped_; }

 protected:
  ~TBeating() override = default;

 private:
  void Retire(TPunch* punch);

  TPunch* oldest_ = nullptr;
  TPunch* newest_ = nullptr;
  std::vector<TRef<TPunch>> spares_;
  int32_t capacity_ = kDefaultCapacity;
  int64_t dropped_ = 0;
  std::string last_dropped_;
};

// The name of an InterScan Web Security Suite category number; empty for a
// number the table lacks.
std::string_view IWSSCategoryName(int32_t number);

}  // namespace Interscan

// The formats with a session table: the table, and one warning per reading
// when records were dropped for want of room.
class TInterscanSessionFormat : public TFieldFormat {
  ADV_CLASS(TInterscanSessionFormat, TFieldFormat)

  TInterscanSessionFormat();

  void Open() override;
  // The input starts again: the open records are forgotten.
  void Reset() override;

  Interscan::TBeating& Sessions() { return *sessions_; }

 protected:
  ~TInterscanSessionFormat() override = default;

  // The record of the key, opened when absent; a drop it causes is warned
  // of once per reading.
  Interscan::TPunch& OpenPunch(std::string_view key, bool& created);

 private:
  TRef<Interscan::TBeating> sessions_;
  bool warned_full_ = false;
};

class TIWSSFormat : public TFieldFormat {
  ADV_CLASS(TIWSSFormat, TFieldFormat)
  ADV_FORMAT_NAME("InterScan Web Security Suite")

  // The head holds "Date:".
  static bool Recognise(std::string_view head);

  // Takes the line into the record; the field count becomes 1 when the
  // line closes a record with a date.
  void Split(std::string_view line) override;
  // The record's hit, once its closing line is read (raising, with no hit,
  // for a date that does not read).
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return date_text_; }
  // Base, then reading goes on with no block collected; at the closing
  // line kept by the last read, that line gives its date only.
  void Open() override;
  // The input goes back to the start of the block still open, then base.
  void Close() override;
  void Reset() override;

 protected:
  ~TIWSSFormat() override = default;

 private:
  void GiveRecord(THit& hit);
  void ClearRecord();
  // Where the next read resumes: after the last closing line that gave a
  // hit, or at it (`resume_dated_`) when it carries the next block's date.
  void NoteClosingLine();

  int64_t resume_at_ = 0;
  bool resume_dated_ = false;
  // The next line is the closing line kept by the last read.
  bool rereading_closing_line_ = false;

  std::string date_, next_date_, user_, client_, method_, url_, server_, domain_, path_,
      content_category_;
  int64_t content_length_ = 0;
  int32_t category_number_ = 0;
  bool blocked_ = false;
  std::string date_text_;
  std::string url_scratch_;
};

class TIMSSFormat : public TInterscanSessionFormat {
  ADV_CLASS(TIMSSFormat, TInterscanSessionFormat)
  ADV_FORMAT_NAME("InterScan Messaging Security Suite")

  TIMSSFormat();

  // The head holds " GMT".
  static bool Recognise(std::string_view head);

  // Takes the line into its key's record; the field count becomes 1 when
  // the record is complete.
  void Split(std::string_view line) override;
  int GetProtocol() override;
  // The complete record's hit; the record is then closed.
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return date_; }

 protected:
  ~TIMSSFormat() override = default;

 private:
  void ReadFilterLine(std::string_view rest);
  void ReadMessageLine(std::string_view rest);
  void ReadConnectionLine(std::string_view rest);

  std::string_view date_;
  std::string_view time_;
  std::string_view key_;
  std::string key_text_;
};

class TInterscanFormat : public TFieldFormat {
  ADV_CLASS(TInterscanFormat, TFieldFormat)
  ADV_FORMAT_NAME("Interscan Webmanager")

  TInterscanFormat();

  // The head holds "Iscan-".
  static bool Recognise(std::string_view head);

  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return Field(0); }
  // The pending sender is forgotten.
  void Reset() override;

 protected:
  ~TInterscanFormat() override = default;

 private:
  // Whole days of field 0 and the time of field 1, less the offset.
  TDateTime LineDateTime();
  bool ParseWebLine(THit& hit);
  bool ParseMailLine(THit& hit);

  std::string sender_;
  bool sender_pending_ = false;
};

class TIVWFormat : public TInterscanSessionFormat {
  ADV_CLASS(TIVWFormat, TInterscanSessionFormat)
  ADV_FORMAT_NAME("Trend Micro InterScan VirusWall")

  // The head holds "]: ".
  static bool Recognise(std::string_view head);

  // Classifies the line and reads its parts.
  void Split(std::string_view line) override;
  // A hit for an HTTP line, and for a delivery line of a session whose
  // message line was read.
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return date_text_; }
  void Reset() override;

 protected:
  ~TIVWFormat() override = default;

 private:
  void ReadSMTPLine(std::string_view line);
  void ClearKept();

  std::string_view date_, time_, protocol_, client_, method_, url_;
  std::string key_;
  bool http_line_ = false;
  bool delivery_line_ = false;
  std::string date_text_;
};

class TIVW6Format : public TIndexFormat {
  ADV_CLASS(TIVW6Format, TIndexFormat)
  ADV_FORMAT_NAME("VirusWall 6.0 URL log")

  // Date 0, User IP 3, Site IP 5, Site 6, Resource 7, SourceSize 8,
  // HTTPMethod 10.
  TIVW6Format();

  // Never: the format is used only as the saved default.
  static bool Recognise(std::string_view /*head*/) { return false; }

  // Quoted fields at the commas, empty fields kept.
  void Split(std::string_view line) override;
  // The Date field's date and time, without the offset.
  TDateTime GetDateTime() override;

 protected:
  ~TIVW6Format() override = default;
};
