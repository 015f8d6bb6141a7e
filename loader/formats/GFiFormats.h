#pragma once

// The blocked-mail log of the GFi mail filter, comma-separated with quoted
// fields: the date and time, ..., the sender, the recipient and the subject.
//   "1/5/2026 10:00:01",in,"ann@example.com","bob@example.org","Offer"
// Every line is a blocked mail.

#include <string_view>

#include "foundation/support/AdvDates.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TGFiMailessentialFormat : public TIndexFormat {
  ADV_CLASS(TGFiMailessentialFormat, TIndexFormat)
  ADV_FORMAT_NAME("GFi Mailessential")

  // Separator ","; Date 0, User 2, Site 3, Resource 4.
  TGFiMailessentialFormat();

  // Any head: the loader's only format.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // Quoted fields at the separator's first character, empty ones kept.
  void Split(std::string_view line) override;
  // The Date field's date before its first blank, its time after it.
  TDateTime GetDateTime() override;
  std::string_view DateText() override;
  // Blocked, whatever the line says.
  int GetStatus() override;
  // Mail.
  int GetProtocol() override;

 protected:
  ~TGFiMailessentialFormat() override = default;
};
