#pragma once

// The RFC 822 header of a mail or news message: TSMTP, the base of the
// message parsers (no step of its own), and TARPA, which reads the header
// fields and keeps the From, To, Cc and Bcc mailboxes, the Subject and the
// Date. The first field of a kind fills its list, the Subject or the Date;
// later ones (those of an enclosed message among them) are read and dropped.
//
// Header lines: a field name, optional blanks, ':' and the value, which
// runs on over continuation lines (lines beginning with a blank, a tab or
// character 8). A line that is no known field is skipped with its
// continuation lines.

#include <string>
#include <string_view>
#include <vector>

#include "app/content/AdvParsers.h"

class TAdvStringMatch;

class TSMTP : public TAdvParser {
  ADV_CLASS(TSMTP, TAdvParser)

  TSMTP() = default;

 protected:
  ~TSMTP() override = default;
};

class TARPA : public TSMTP {
  ADV_CLASS(TARPA, TSMTP)

  // The RFC 822 field names, in the table's order.
  static const std::vector<std::string_view>& FieldNames();

  TARPA();

  // Display name -> address, in the order read.
  TAdvStringMatch& To() const { return *to_; }
  TAdvStringMatch& Cc() const { return *cc_; }
  TAdvStringMatch& Bcc() const { return *bcc_; }
  TAdvStringMatch& From() const { return *from_; }
  const std::string& Subject() const { return subject_; }
  const std::string& Date() const { return date_; }

  // Also empties the four lists, Subject and Date.
  void Reset() override;

 protected:
  ~TARPA() override;

  // Header lines up to an empty line (consumed) or the end of the data.
  void Parse() override;

  // Reads header lines until an empty line, which is consumed.
  void ParseHeader();
  // One header line from its start, its line end included.
  void ParseHeaderLine();
  // The value of the field `name` (the ':' and the blanks after it
  // consumed), up to its line end; false when the name is no field this
  // parser knows (nothing consumed then).
  virtual bool ParseField(std::string_view name);

  // At a line end (CR LF, LF or a lone CR) or the end of the data.
  bool AtLineEnd();
  // At a line end followed by a continuation line.
  bool AtContinuation();
  // CR, then LF, each when present.
  void ConsumeLineEnd();
  // The rest of the line and of its continuation lines, unfolded.
  std::string ConsumeUnstructured();
  // The rest of the line alone.
  std::string ConsumeLine();
  // The text between double quotes (the quote first); '\' escapes the next
  // character; an unclosed string ends at its line end.
  std::string ConsumeQuoted();
  // From `open` to its matching `close` (brackets of the kind nest, '\'
  // escapes); the text inside. Ends at the end of the field when unclosed.
  std::string ConsumeNested(char open, char close);
  // A comma-separated list of mailboxes into `list`.
  void ParseAddressList(TAdvStringMatch& list);

  // The blanks and tabs of a header line.
  void ConsumeBlanks();

 private:
  void ParseMailbox(TAdvStringMatch& list, bool& more);
  // `list` while it is empty; else a scratch list that is dropped.
  TAdvStringMatch& FirstOfKind(TAdvStringMatch& list);

  TRef<TAdvStringMatch> to_;
  TRef<TAdvStringMatch> cc_;
  TRef<TAdvStringMatch> bcc_;
  TRef<TAdvStringMatch> from_;
  TRef<TAdvStringMatch> dropped_;
  std::string subject_;
  std::string date_;
};
