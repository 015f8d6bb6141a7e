#pragma once

// TCSV: lines of comma-separated fields over a stream, the exchange form of
// aliases and profiles. Written fields are always double-quoted, inner quotes
// doubled, lines ended by CR LF. Reading (ReadList):
//
//   line   := blank* { field blank* [ "," blank* ] }
//   field  := '"' { char | '""' } [ '"' ]   a missing closing quote takes
//                                           the rest of the line
//           | { char except "," and codes below 32 }
//   blank  := a character of code 1..32
//
// A "," that ends the line adds an empty last field. A line written by
// WriteRecord or WriteList reads back into the same strings as long as they
// hold no line break.
//
// Lines are read by the text adapter (bounded line length, any encoding to
// UTF-8). One thread at a time; the stream must outlive the adapter.

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "foundation/streams/AdvTextAdapters.h"

class TAdvStrings;

class TCSV : public TAdvTextAdapter {
  ADV_CLASS(TCSV, TAdvTextAdapter)

  TCSV() = default;
  static TRef<TCSV> CreateOn(TAdvStream* stream);

  // Binding to an access stream reads from its position now up to its size
  // now; any other stream is read to its end.
  void SetStream(TAdvStream* stream) override;

  // The text in double quotes, every double quote inside doubled.
  static void Quote(std::string_view text, std::string& out);

  // One line: every text quoted, separated by ",".
  void WriteFields(std::span<const std::string_view> fields);
  void WriteFields(std::initializer_list<std::string_view> fields) {
    WriteFields(std::span<const std::string_view>(fields.begin(), fields.size()));
  }
  // One line: the quoted name, then "," and each quoted string.
  void WriteRecord(std::string_view name, const TAdvStrings& list);
  // One line: the quoted strings separated by ","; an empty list writes an
  // empty line.
  void WriteList(const TAdvStrings& list);
  // One line holding the quoted text.
  void WriteField(std::string_view text);

  // Reads one line and adds its fields to `list` (not cleared first).
  void ReadList(TAdvStrings& list);
  // Reads one line and gives its first field; the rest of the line is dropped.
  void ReadFieldInto(std::string& out);
  // Empties `out`, then ReadFieldInto.
  void ReadField(std::string& out);

  // The fields of one line, as ReadList reads them.
  static void SplitLine(std::string_view line, TAdvStrings& list);
};

// Writes a CSV file through `write`: the lines go to a new file beside
// `path`, which then replaces it, so a failed export leaves the old file.
void WriteCSVFile(const std::string& path, const std::function<void(TCSV&)>& write);
// Opens `path` for reading and hands the adapter to `read`.
void ReadCSVFile(const std::string& path, const std::function<void(TCSV&)>& read);
