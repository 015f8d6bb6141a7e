#pragma once

// The two plain-file publish formats: TAdvPlainText (".txt", for reading and
// mailing) and TAdvCSV (".csv", for spreadsheets). Both keep the report's
// texts, sections and tables and drop charts, images and pending styles.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reports/documents/AdvTexts.h"

// Tables as columns padded to their widest text, between rules of '-':
//
//   -------------        a rule as wide as the visible columns, each + 2
//    User   Hits         header (ShowHeader), PadCell of each title
//   -------------
//    alice    12         a line per row
//   -------------        footer (ShowFooter): rule, footers, rule
class TAdvPlainText : public TAdvText {
  ADV_CLASS(TAdvPlainText, TAdvText)

  TAdvPlainText() = default;

  // Walks the rows twice: once to measure, once to write.
  void Table(TAdvTable& table) override;
  void Chart(TAdvChart& /*chart*/) override {}
  void Image(const std::string& /*file*/) override {}
  // The text alone on a line.
  void Link(std::string_view text, std::string_view url, std::string_view anchor) override;
  // One empty line.
  void PageBreak() override;

 protected:
  ~TAdvPlainText() override = default;

 private:
  void WriteRule(int32_t width);

  std::vector<int32_t> widths_;  // of every column, while a table is written
  std::string line_;             // scratch
};

// Every field quoted (Quote), fields joined by Separator, one line per row;
// a paragraph is one field on a line; a section title follows two empty
// lines. A field beginning with "=", "+", "-" or "@" is written as it stands.
class TAdvCSV : public TAdvText {
  ADV_CLASS(TAdvCSV, TAdvText)

  TAdvCSV() = default;

  const std::string& Separator() const { return separator_; }
  void SetSeparator(std::string_view separator) { separator_.assign(separator); }

  // WriteText(Quote(text)).
  void Text(std::string_view text) override;
  // An empty line and the header line (ShowHeader), a line per row, the
  // footer line (ShowFooter); visible columns only.
  void Table(TAdvTable& table) override;
  void Chart(TAdvChart& /*chart*/) override {}
  void Image(const std::string& /*file*/) override {}
  // Two empty lines.
  void PageBreak() override;

  // The text as one field: every '"' becomes '\'', every tab a blank, every
  // CR LF '"' CR LF '"' (the field closes at the line end and a new one
  // opens on the next line), the whole in double quotes.
  static std::string Quote(std::string_view text);
  // The same, appended to `out`.
  static void AppendQuoted(std::string& out, std::string_view text);

 protected:
  ~TAdvCSV() override = default;

 private:
  // Appends the quoted field and the separator to line_.
  void AddField(std::string_view text);
  // Writes line_ without its last separator.
  void WriteFields();

  std::string separator_ = ",";
  std::vector<int32_t> columns_;  // the visible columns, while a table is written
  std::string line_;              // scratch
};
