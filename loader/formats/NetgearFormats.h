#pragma once

// The Netgear firewall routers' logs. Both formats fill the same nine
// columns: 0 date, 1 time, 2 user, 3 user address, 4 user port, 5 site,
// 6 site address, 7 site port, 8 protocol text. A column that a line lacks
// holds the empty-value marker; a line of fewer than five columns gives no
// hit. The columns are read by a cursor that looks for the router's markers
// ("Source", "Dest IP :", "SIP:", ...); a marker missing from the line ends
// the reading, and the columns found before it count.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TLineCursor;

// The columns of one line, as the cursor finds them.
class TNetgearColumns {
 public:
  static constexpr int kColumns = 9;
  enum : int { kDate, kTime, kUser, kUserIP, kUserPort, kSite, kSiteIP, kSitePort, kProtocol };

  // Every column the marker, none found.
  void Clear(std::string_view marker);
  // Columns `first` and, when given, `second` hold `text`; each counts once.
  void Set(int first, std::string_view text, int second = -1);
  std::string_view operator[](int column) const {
    return columns_[static_cast<std::size_t>(column)];
  }
  // The columns found, each once.
  int Count() const;

 private:
  std::string_view columns_[kColumns];
  uint32_t found_ = 0;
};

// The router's own log (any head). Source/destination lines:
//   Fri, 2003 Oct 17 10:15:22 (GMT-0800) Source 192.168.0.5,1028 Destination 10.1.2.3,80[HTTP] ...
// (the date part may be tab-separated, its last part holding the date);
// address lines:
//   10/17/2003 10:15:22\t[TCP]:TCP(1028,80) Dest IP :10.1.2.3, Src IP  :192.168.0.5
//   10/17/2003 10:15:22\t[UDP]:UDP, SIP:192.168.0.5: 1029, DIP:10.1.2.3: 53,
// With blocking on, a line that contains one of the block texts (exact
// case) is Blocked.
class TNetgearFormat : public TFieldFormat {
  ADV_CLASS(TNetgearFormat, TFieldFormat)
  ADV_FORMAT_NAME("Netgear")

  bool ParseLine(std::string_view line, THit& hit) override;
  void Split(std::string_view line) override;
  std::string_view DateText() override { return columns_[TNetgearColumns::kDate]; }

  // The loader's block texts, copied, and its flag.
  void SetBlockTexts(std::vector<std::string> texts) { block_texts_ = std::move(texts); }
  const std::vector<std::string>& BlockTexts() const { return block_texts_; }
  void SetBlocking(bool blocking) { blocking_ = blocking; }
  bool Blocking() const { return blocking_; }

  const TNetgearColumns& Columns() const { return columns_; }

 protected:
  ~TNetgearFormat() override = default;

 private:
  void SplitSourceLine(std::string_view line);
  void SplitAddressLine(std::string_view line);
  // Columns 0 and 1 from the date part (up to and including its ")"):
  // the date rebuilt as year/month/day. False when it has too few words.
  bool ReadDatePart(std::string_view part);
  // A port column that may be followed by "[protocol]": the port runs to
  // the "[" (then the protocol to the "]") when one comes before the next
  // blank, else to that blank.
  void ReadPortAndProtocol(TLineCursor& cursor, int port_column);
  bool IsBlockedLine(std::string_view line) const;

  TNetgearColumns columns_;
  std::vector<std::string> block_texts_;
  bool blocking_ = false;
  // The rebuilt date of a source/destination line, reused line after line.
  std::string date_text_;
};

// The security log the router mails ("From:" or "Von:" heads, or a head
// with "Source:"):
//   [Fri, 2003-10-17 10:15:22] TCP Packet - Source:192.168.0.5, 1028, LAN -
//       Destination:10.1.2.3, 80, WAN [connection dropped]
//   [Fri, 2003-10-17 10:15:22] Source: 192.168.0.5 Destination: 10.1.2.3 Src 1028 Dst 80
// (the first example is one line).
// A line that contains "connection dropped" or "Attempt to access URl" is
// Blocked; the protocol is that of the destination port.
class TNetgear2Format : public TFieldFormat {
  ADV_CLASS(TNetgear2Format, TFieldFormat)
  ADV_FORMAT_NAME("Netgear security log")

  static bool Recognise(std::string_view head);

  bool ParseLine(std::string_view line, THit& hit) override;
  void Split(std::string_view line) override;
  std::string_view DateText() override { return columns_[TNetgearColumns::kDate]; }

  const TNetgearColumns& Columns() const { return columns_; }

 protected:
  ~TNetgear2Format() override = default;

 private:
  TNetgearColumns columns_;
  bool blocked_ = false;
};
