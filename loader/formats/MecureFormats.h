#pragma once

// The Mecure mail server's SMTP log, in fixed columns: characters 1 to 5
// the session number, 30 to 49 the date and time, and from 59 on the SMTP
// dialogue: a direction mark ("-->" for what the server received, "<--"
// for its replies), the command or reply code, its argument and the words
// after it. A session opens at HELO or EHLO and gives one mail hit per
// recipient once its data was sent: at the "250 <n> bytes received" reply
// or at QUIT.

#include <cstdint>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/MailFieldFormats.h"

// A session's message, knowing whether its DATA was seen.
class TMecureMessage : public TSMTPHit {
  ADV_CLASS(TMecureMessage, TSMTPHit)

  TMecureMessage() = default;

  const TAdvClassInfo& ItemClass() const override { return TMecureMessage::ClassInfo(); }

  bool HasData = false;

 protected:
  ~TMecureMessage() override = default;
};

class TMecureMessages : public TSMTPHitManager {
  ADV_CLASS(TMecureMessages, TSMTPHitManager)

  const TAdvClassInfo& ItemClass() const override { return TMecureMessage::ClassInfo(); }

 protected:
  ~TMecureMessages() override = default;
};

class TMecureMailServerFormat : public TMailFieldFormat {
  ADV_CLASS(TMecureMailServerFormat, TMailFieldFormat)
  ADV_FORMAT_NAME("Mecure Mail Server")

  TMecureMailServerFormat();

  // Any head: the loader's only format.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // Follows the line's session; never a hit itself. Raises for a date that
  // cannot be read when the line needs it.
  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TMecureMailServerFormat() override = default;
};
