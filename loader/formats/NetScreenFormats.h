#pragma once

// NetScreen firewall logs: the traffic report of ScreenOS 3 (fixed columns
// under header lines that name them) and the name=value syslog messages of
// ScreenOS 5.
//
// Every slice of a report line is bounded to the line: a short line reads
// its missing columns as empty, which a strict number refuses as the line's
// issue.

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class THit;

class TNetScreen3Format : public TCustomFormat {
  ADV_CLASS(TNetScreen3Format, TCustomFormat)
  ADV_FORMAT_NAME("NetScreen 3")

  // The header's exact column names of the layout with the translated
  // source between source and destination.
  static constexpr std::string_view kSourceTranslatedDestination =
      "Source                Translated            Destination ";

  TNetScreen3Format();

  // The head begins with "=".
  static bool Recognise(std::string_view head);

  // A header line (not starting with a digit) gives no hit and chooses the
  // layout of the data lines after it; a data line is read by its layout's
  // columns, or by fields when no header named one.
  bool ParseLine(std::string_view line, THit& hit) override;

  // The field parse: the User field holds "source:port->destination:port".
  bool GetAddresses(THit& hit) override;
  // The Duration field in seconds.
  uint32_t GetDuration() override;
  // The Protocol field without its first character.
  int GetProtocol() override;
  // The date-time column of a report line; the Date field otherwise.
  std::string_view DateText() override;

  bool TranslatedSourceLayout() const { return translated_source_; }
  bool SourceTranslatedDestinationLayout() const { return source_translated_destination_; }

 protected:
  ~TNetScreen3Format() override = default;

 private:
  void ReadHeader(std::string_view line);
  // Layout A (translated source) or B (source, translated, destination).
  void ReadColumns(std::string_view line, THit& hit, bool layout_a);
  std::string_view date_text_;
  bool columns_read_ = false;
  bool translated_source_ = false;
  bool source_translated_destination_ = false;
};
