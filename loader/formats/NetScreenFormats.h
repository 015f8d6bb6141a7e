#pragma once

// NetScreen firewall logs: the traffic report of ScreenOS 3 (fixed columns
// under header lines that name them) and the name=value syslog messages of
// ScreenOS 5.
//
// Every slice of a report line is bounded to the line: a short line reads
// its missing columns as empty, which a strict number refuses as the line's
// issue.

#include <string>
#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/formats/SyslogFormats.h"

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
  std::string unspecified_;
  bool columns_read_ = false;
  bool translated_source_ = false;
  bool source_translated_destination_ = false;
};

// ScreenOS 5 syslog messages: name=value pairs (start_time="...", src=...,
// dst_port=80, action=Deny, ...) after the collector's columns.
class TNetScreen5Format : public TSyslogFormat {
  ADV_CLASS(TNetScreen5Format, TSyslogFormat)
  ADV_FORMAT_NAME("NetScreen 5")

  // The fields of the names.
  static constexpr int kStartTimeField = 0;        // "start_time"
  static constexpr int kSourceField = 1;           // "src"
  static constexpr int kSourcePortField = 2;       // "src_port"
  static constexpr int kDestinationField = 3;      // "dst"
  static constexpr int kDestinationPortField = 4;  // "dst_port", "80<1234" too
  static constexpr int kActionField = 5;           // "action"
  static constexpr int kServiceField = 6;          // "service"
  static constexpr int kReceivedField = 7;         // "rcvd": bytes in
  static constexpr int kSentField = 8;             // "sent": bytes out
  static constexpr int kDurationField = 9;         // "duration"

  TNetScreen5Format();

  void InitNameTable() override;
  // A message with a start time.
  bool IsValid() override;
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return Field(kStartTimeField); }
  bool GetUserDetails(THit& hit) override;
  // The destination (its port before a "<"); the protocol by that port when
  // the service names none.
  bool GetSiteDetails(THit& hit) override;
  int GetProtocol() override;
  // Blocked for the action "Deny" (any case), else Successful.
  int GetStatus() override;
  uint32_t GetSourceSize() override;
  uint32_t GetDestinationSize() override;
  // "duration" in whole seconds, as milliseconds.
  uint32_t GetDuration() override;

 protected:
  ~TNetScreen5Format() override = default;

 private:
  std::string unspecified_;
};
