#pragma once

// The AVM KEN! proxy's log. Each line begins with a 10-character date, a
// blank, an 8-character time and a blank; the program's name starts at
// character 20.
//
// The proxy ("kenproxy") tells each connection in two lines, joined by an
// identifier:
//   15.06.2026 10:00:01 kenproxy 1234 START (GET request) [10.0.0.5] http://www.example.com/
//   15.06.2026 10:01:31 kenproxy 1234 COMPLETE (200) ok (5300 bytes)
//   15.06.2026 10:00:05 kenproxy GATE OPEN 10.0.0.5:1030 -> secure.example.org:443
//   15.06.2026 10:00:09 kenproxy GATE CLOSED 10.0.0.5:1030 -> secure.example.org:443 (4 s) in 1200
//   out 5400
// A web request opens under its cache identifier (column 3) and gives its
// hit when completed; the columns after the first bracketed note (the
// first column from 4 on holding ")") are the client and the URL, or the
// size. A tunnel ("GATE") opens under its client's address and port
// (column 5) and gives its hit when closed, column 11 the bytes from the
// client and 13 those to it.
//
// The mail service ("kenmail") writes one line per message, its columns
// from character 29 in brackets: 4 "SMTPLOG", 6 the size, 9 the sender,
// 10 the subject, 11 the recipient.
//
// Times are read as written: the loader's zone does not apply.
//
// A request or tunnel still open when a read ends stays open for the next
// one: a growing log read in two parts gives the hits one read gives. The
// lines that opened them are kept with the input (as its resume state, one
// line after another in their opening order), so that a later run of the
// program reopens them before it reads on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/Hashes.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/MailAssembly.h"

// An open web request, named by its cache identifier.
class TAVMKenProxyWebHit : public THashable {
  ADV_CLASS(TAVMKenProxyWebHit, THashable)

  TAVMKenProxyWebHit() = default;

  TDateTime Start = 0;
  TDateTime End = 0;  // 0 until completed
  std::string URL;
  std::string Client;
  int32_t Size = 0;
  bool Closed = false;
  // The line that opened it, and its place in the opening order.
  std::string Line;
  uint64_t Sequence = 0;

 protected:
  ~TAVMKenProxyWebHit() override = default;
};

// An open tunnel, named by its client's "address:port".
class TAVMKenProxySecureWebHit : public THashable {
  ADV_CLASS(TAVMKenProxySecureWebHit, THashable)

  TAVMKenProxySecureWebHit() = default;

  TDateTime Start = 0;
  TDateTime End = 0;  // 0 until closed
  uint32_t ClientIP = 0;
  uint16_t ClientPort = 0;
  std::string Server;
  uint16_t ServerPort = 0;
  int32_t BytesFromClient = 0;
  int32_t BytesToClient = 0;
  bool Closed = false;
  // The line that opened it, and its place in the opening order.
  std::string Line;
  uint64_t Sequence = 0;

 protected:
  ~TAVMKenProxySecureWebHit() override = default;
};

class TAVMKenProxyFormat : public TFieldFormat {
  ADV_CLASS(TAVMKenProxyFormat, TFieldFormat)
  ADV_FORMAT_NAME("AVM Ken!")

  // At most this many requests (and as many tunnels) stay open; one more
  // drops the oldest.
  static constexpr int32_t kDefaultCapacity = 100000;

  TAVMKenProxyFormat();

  // No head is this format's: it is used as its loader's only format.
  static bool Recognise(std::string_view /*head*/) { return false; }

  // Base; with no request or tunnel open (a new run), those the input kept
  // are opened again from their lines (a kept line that no longer reads
  // opens nothing). The drops at the cap are told anew.
  void Open() override;
  // The lines of the requests and tunnels still open go to the input (the
  // newest that fit its resume state), then base.
  void Close() override;
  // Forgets the open requests and tunnels: the log is read again from its
  // start.
  void Reset() override;
  // A completing line gives the joined hit, a mail line its own; opening
  // lines and all others give none. A second opening of an identifier
  // still open warns "Cache ID %s already in use!" and is ignored.
  bool ParseLine(std::string_view line, THit& hit) override;

  int32_t OpenWebCount() const { return web_->Count(); }
  int32_t OpenSecureCount() const { return secure_->Count(); }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }
  // The opening lines of the requests and tunnels open, oldest first, one
  // per line; the oldest left out where all would pass `limit` bytes.
  std::string KeptForm(std::size_t limit) const;

 protected:
  ~TAVMKenProxyFormat() override;

 private:
  bool ParseProxyEvent(std::string_view line, THit& hit);
  bool ParseMailEvent(std::string_view line, THit& hit);
  bool OpenWeb(std::string_view line, std::string_view id, TDateTime when);
  bool CompleteWeb(std::string_view id, TDateTime when, THit& hit);
  bool OpenSecure(std::string_view line, TDateTime when);
  bool CloseSecure(TDateTime when, THit& hit);
  // Opens again the requests and tunnels of the kept lines.
  void ReopenKept(std::string_view form);
  // Makes room in a table at its cap (its oldest entry dropped, told once
  // an import).
  void MakeRoom(THash& table, TOpenOrder& order);
  // A new entry of the table, a spare one when there is one.
  template <class Entry>
  TRef<Entry> NewEntry(std::vector<TRef<Entry>>& spares);
  // The entry leaves its table (it stays alive while `kept` holds it) and
  // waits, once its hit is made, as a spare for a later connection.
  template <class Entry>
  void Retire(TRef<Entry> kept, std::vector<TRef<Entry>>& spares);
  void WebHit(const TAVMKenProxyWebHit& entry, THit& hit);
  void SecureHit(const TAVMKenProxySecureWebHit& entry, THit& hit);
  // The position, counted from column 4, of the first column from 4 on
  // holding ")"; -1 when none does.
  int NoteOffset() const;
  // The day of column 0 and the time of column 1.
  TDateTime EventTime(std::string_view date, std::string_view time);

  TRef<THash> web_;
  TRef<THash> secure_;
  std::vector<TRef<TAVMKenProxyWebHit>> web_spares_;
  std::vector<TRef<TAVMKenProxySecureWebHit>> secure_spares_;
  TOpenOrder web_order_;
  TOpenOrder secure_order_;
  int32_t capacity_ = kDefaultCapacity;
  // Entries dropped at the cap in this import.
  int64_t dropped_ = 0;
  // Entries opened so far: the next one's place in the opening order.
  uint64_t opened_ = 0;
  // While kept lines are read again: what they would warn of was told
  // when they were first read.
  bool reopening_ = false;
  std::string side_text_;
};
