#pragma once

// TCommonFormat: the self-describing W3C-style format. Its comment lines say
// which column holds which attribute ("#Fields:", again mid-file when the log
// was restarted: the mapping changes from that line on) and give the file's
// date ("#Date:", the date of lines without a date column).
//
// Stored form (tagged filer), after the index format's keys: "Date" (the
// rest of the last "#Date:" line) and "Comment" (the comment marker).

#include <array>
#include <string>
#include <string_view>

#include "loader/IndexFormats.h"

class TStreamInput;

class TCommonFormat : public TIndexFormat {
  ADV_CLASS(TCommonFormat, TIndexFormat)

  using THeaderNames = std::array<std::string_view, kIndexAttributeCount>;

  // A head that begins with "#".
  static bool Recognise(std::string_view head) { return head.starts_with('#'); }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  // A line beginning with the comment marker is a header: it is parsed as
  // ParseLine parses it (so the header takes effect while it is skipped).
  bool IsHeaderLine(std::string_view line, int32_t line_number) override;
  // A header line goes to ParseHeader (warning "Unknown header field" when
  // it is not understood) and gives no hit; any other line is read as the
  // field format reads it.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The header at the top; then, when the import resumes past it, the last
  // "#Fields:" and "#Date:" lines between the header and the resume point,
  // so reading goes on with the mapping in force there. The input keeps
  // those lines as they are read (its resume headers); only an input that
  // does not know them has its log read again up to the resume point.
  void SkipHeader() override;
  // Reading restarts after the header, with the header's mapping and date
  // again (a later "#Fields:" line applies when it is read anew).
  void Reset() override;

  // This class itself fills from its table; a subclass says so itself.
  bool FillsFromTable() const override;

  // "#Fields:" remaps the columns, "#Date:" sets the file date,
  // "#Software:"/"#Version:" are checked (a warning when refused). False for
  // any other header line.
  virtual bool ParseHeader(std::string_view line);
  // The header name of each attribute (empty for one the header cannot
  // name); here the attribute names themselves.
  virtual void GetHeaderNames(THeaderNames& names);
  // True here; a vendor refuses another product's file.
  virtual bool CheckSoftware(std::string_view line);
  virtual bool CheckVersion(std::string_view line);
  // Each attribute := the split header field equal to its name (any case;
  // the later of two equal names), -1 for an empty or absent name; then the
  // highest index.
  virtual void MapFields(const THeaderNames& names);

  // The Date field when present (not the marker, any case), else the file
  // date.
  TDateTime GetDate() override;
  // The text GetDate reads.
  std::string_view DateText() override;
  // The Time field when present, else the time of the file date.
  TDateTime GetTime() override;

  const std::string& FileDate() const { return file_date_; }
  void SetFileDate(std::string_view date);
  const std::string& CommentMarker() const { return comment_marker_; }
  void SetCommentMarker(std::string_view marker);

 protected:
  ~TCommonFormat() override = default;

  bool IsCommentLine(std::string_view line) const {
    return !line.empty() && !comment_marker_.empty() && line.front() == comment_marker_.front();
  }
  // Whether a line read past the header is one the input keeps for resuming
  // (a comment line here; a vendor whose column line is no comment says so).
  virtual bool IsResumeHeaderLine(std::string_view line) const { return IsCommentLine(line); }
  // The input keeps a "#Fields:" or "#Date:" line read past the header.
  virtual void KeepLaterHeader(std::string_view line);

 private:
  // Reads from the header's end up to `resume_at` and applies the last
  // "#Fields:" and "#Date:" lines found there; the input keeps them.
  void ApplyLaterHeaders(int64_t resume_at);
  // Applies the lines the input kept (an empty one is none).
  void ApplyResumeHeaders(const TStreamInput& input);
  void ApplyLaterFieldsAndDate();

  std::string comment_marker_ = "#";
  std::string file_date_;
  // The mapping and date the header at the top gave, which Reset restores;
  // kept from the end of SkipHeader on.
  bool header_state_kept_ = false;
  TIndexTable header_indices_{};
  std::string header_file_date_;
  // The last "#Fields:" line applied on resuming: the field table refers to
  // it until the next line is split.
  std::string later_fields_;
  std::string later_date_;
};
