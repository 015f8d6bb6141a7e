#pragma once

// The message log of the Jive chat server: an XML document of packets, each
// packet a message between two users.
//   <jive>
//     <packet timestamp="Jan 5, 2026 10:00:01 AM">
//       <message from="ann@chat" to="bob@chat"><body>Hello</body></message>
//     </packet>
//   </jive>
// A packet with a message and its body gives one mail hit: the sender as
// the user, the receiver as the site, the text as the resource.
//
// The document is outside input: it is read by the bounded pull parser,
// which expands no entity and reads a DOCTYPE as a comment, so nothing is
// fetched or grows; only the predefined entities and character references
// are decoded. Reading resumes after the last whole packet, also in a later
// run; a packet cut by the end of a growing log is read whole next time. A
// packet that does not parse is told once and passed over: reading goes on
// at the next "<packet", in this import or, when none is written yet, in a
// later one (the input keeps that it is looking for it).

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/documents/AdvXMLParsers.h"
#include "foundation/support/AdvDates.h"
#include "loader/FormatClasses.h"
#include "loader/StreamFormats.h"

class TJiveWildFireFormat : public TStreamFormat {
  ADV_CLASS(TJiveWildFireFormat, TStreamFormat)
  ADV_FORMAT_NAME("Jive WildFire")

  TJiveWildFireFormat() = default;

  // The head holds "<jive".
  static bool Recognise(std::string_view head);

  // The parser over the input's stream at its read position. At the start
  // of the input the "jive" element is entered; another first element gives
  // the warning "Log did not start with "jive" element" and no hits.
  void Open() override;
  // Frees the parser.
  void Close() override;
  // Base (the input back to its start), then the parser there.
  void Reset() override;
  // Base, then the parser at the input's read position.
  void Resume() override;
  // Reads one packet: a hit when it holds a message with a body. The input's
  // read position moves past each whole packet. The end of the document or
  // a packet cut by the end of the input ends the reading. A packet (or
  // other element) that does not parse raises its error once, an issue of
  // the input; reading then goes on at the next "<packet" after it.
  bool ReadHit(THit& hit) override;
  // ReadHit; `bytes` := the bytes read since the last hit.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  // Until the document ends.
  bool More() override { return parser_ && !finished_; }

  // "Jan 5, 2026 12:30:00 PM" (month name, day, year, 12-hour time,
  // AM or PM) with the time offset added. Raises for a part that does not
  // read, and for an hour past 12 on the 12-hour clock.
  TDateTime TimestampToDateTime(std::string_view stamp);

 protected:
  ~TJiveWildFireFormat() override = default;

 private:
  // A new parser at the input's read position; at 0 the "jive" element is
  // entered first. While the input looks for the packet after a broken one,
  // the read position moves to the next "<packet" or "</jive" first; with
  // neither written yet the reading ends for now.
  void StartParser();
  // After an element that did not parse, whose open tag ends after `from`:
  // the input looks for the next packet from there on.
  void PassOverBroken(int64_t from);
  // The name of the next tag (a close tag's with its "/"), comments,
  // declarations and texts between tags passed over; none at the end of
  // the document.
  const std::string* NextTag();
  // Reads the element whose open tag is next, with everything inside it.
  void SkipElement();
  // The rest of the open element up to its close tag `name`, elements
  // inside it skipped.
  void SkipTo(std::string_view name);
  // The packet whose open tag is next; true when it gave the hit's texts
  // (from, to, body) and its time stamp.
  bool ReadPacket();

  TRef<TAdvXMLParser> parser_;
  TRef<TAdvXMLAttributes> attributes_;
  bool finished_ = false;
  // The stream offset the parser began at, and the read position after the
  // last hit.
  int64_t base_ = 0;
  int64_t previous_ = 0;
  // Just after the open tag of the element being read at the top level;
  // -1 before the first.
  int64_t element_at_ = -1;
  // The packet being read; reused packet after packet.
  std::string tag_;
  std::string text_;
  std::string stamp_;
  std::string from_;
  std::string to_;
  std::string body_;
};
