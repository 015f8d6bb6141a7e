#pragma once

// The loader of the sendmail mail server's logs. It owns the table of
// message senders by queue id that its formats share, and stores it with
// its settings, so a message's recipients logged in a later import still
// find their sender.
//
// Stored form: the date-format loader's keys, then "Table", the
// TSendmailTable as an object.

#include <string>

#include "loader/DateFormatLoaders.h"

class TSendmailTable;

class TSendmailLoader : public TDateFormatLoader {
  ADV_CLASS(TSendmailLoader, TDateFormatLoader)

  // Dates month first; formats in detection order: Sendmail 2, 3, 4.
  TSendmailLoader();

  void GetFormatName(std::string& name) const override { name = "Sendmail"; }
  void GetDescription(std::string& text) const override { text = "Various Sendmail Formats"; }
  // Mail only.
  uint32_t GetFieldMask() const override { return 2; }

  TSendmailTable& Table() const { return *table_; }

  // Base, then a Sendmail 2 or 3 format gets the loader's table.
  void PrepareFormat(TFormat& format) override;
  // Base; the table is emptied.
  void Reset() override;
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TSendmailLoader() override;

 private:
  TRef<TSendmailTable> table_;
};
