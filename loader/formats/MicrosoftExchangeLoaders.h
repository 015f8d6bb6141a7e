#pragma once

// The loader of the Exchange message tracking logs. It owns, per log
// generation, the event codes that count and the table of messages whose
// recipients were counted, lends them to its formats, and stores them with
// its settings, so that a message tracked again in a later file or import
// gives no second hit for a recipient.
//
// Stored form: the date-format loader's keys, then "Codes2K", "Codes55",
// "Messages2K" and "Messages55" as objects.

#include <string>

#include "loader/DateFormatLoaders.h"

class TMicrosoftExchangeCodes;
class TMicrosoftExchangeTable;

class TMicrosoftExchangeLoader : public TDateFormatLoader {
  ADV_CLASS(TMicrosoftExchangeLoader, TDateFormatLoader)

  // The system's time zone; dates in the locale's order; formats in
  // detection order: Exchange 5.5, 2007, 2000. The default codes: 5.5 "0",
  // "4", "1000", "1011", "1012"; 2000 "7", "9", "1000", "1003", "1004",
  // "1011", "1012".
  TMicrosoftExchangeLoader();

  void GetFormatName(std::string& name) const override { name = "Microsoft Exchange"; }
  void GetDescription(std::string& text) const override {
    text = "Microsoft Exchange 5.5, 2000, 2003";
  }
  // Mail only.
  uint32_t GetFieldMask() const override { return 2; }

  TMicrosoftExchangeCodes& Codes55() const { return *codes55_; }
  TMicrosoftExchangeCodes& Codes2K() const { return *codes2k_; }
  TMicrosoftExchangeTable& Messages55() const { return *messages55_; }
  TMicrosoftExchangeTable& Messages2K() const { return *messages2k_; }

  // Base, then an Exchange 5.5 or 2000 format gets its generation's table
  // and codes.
  void PrepareFormat(TFormat& format) override;
  // Base; both message tables are emptied.
  void Reset() override;
  // Base and both code lists (the message tables stay).
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TMicrosoftExchangeLoader() override;

 private:
  TRef<TMicrosoftExchangeCodes> codes55_;
  TRef<TMicrosoftExchangeCodes> codes2k_;
  TRef<TMicrosoftExchangeTable> messages55_;
  TRef<TMicrosoftExchangeTable> messages2k_;
};
