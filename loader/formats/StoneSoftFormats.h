#pragma once

// The StoneGate firewall's log exported as comma-separated text (the loader
// sets the separator): a row per connection event, 35 columns or more,
// quoted where a value holds the separator. Column 0 holds the date and
// time, 3 the component, 4 the event, 6 the action, 7 the protocol, 8 and 9
// the source and destination addresses, 10 and 11 their ports, 27 the
// elapsed time, 28 and 29 the bytes received and sent, and 33 the URL a
// protocol agent saw.
//
// Only closed connections and protocol-agent rows are hits. The action
// decides the status (any case): "Discard", "Refuse", "Deny" and
// "Terminate" are Blocked, as are the words that sort after "Discard"
// ("Drop", "Reject", ...); the rest are read as codes ("Allow" is
// Successful).

#include <string_view>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"

class TStoneGateFormat : public TCustomFormat {
  ADV_CLASS(TStoneGateFormat, TCustomFormat)
  ADV_FORMAT_NAME("StoneGate")

  TStoneGateFormat();

  // Any head: the loader has no other format.

  // Quoted fields at the separator, empty ones kept.
  void Split(std::string_view line) override;
  // 35 fields or more, and column 4 "Connection closed" or "Incomplete
  // connection closed", or column 3 "Protocol Agent" (any case).
  bool IsValid() override;
  // The Date column (date and time) by the loader's date order, plus the
  // loader's offset.
  TDateTime GetDateTime() override;
  int GetStatus() override;
  // Web for a protocol agent's row; else as any index format.
  int GetProtocol() override;
  // Column 33 for a protocol agent's row; else empty.
  std::string_view GetResource() override;

 protected:
  ~TStoneGateFormat() override = default;

 private:
  bool IsProtocolAgentRow() const;
};
