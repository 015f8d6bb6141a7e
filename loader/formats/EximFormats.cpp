#include "loader/formats/EximFormats.h"

#include <cmath>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

constexpr std::string_view kEximServer = "Server";

bool IsEximIdChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void EximRemoveFirst(std::string_view& text, char c) {
  if (!text.empty() && text.front() == c) text.remove_prefix(1);
}

void EximRemoveLast(std::string_view& text, char c) {
  if (!text.empty() && text.back() == c) text.remove_suffix(1);
}

// "'" at both ends, then "<" and ">", then one trailing ";" and ":".
std::string_view EximTrimRecipient(std::string_view text) {
  static const TCharSet kEximQuotes("'");
  static const TCharSet kEximAngles("<>");
  text = TrimChars(TrimChars(text, kEximQuotes), kEximAngles);
  EximRemoveLast(text, ';');
  EximRemoveLast(text, ':');
  return text;
}

}  // namespace

TEximFormat::TEximFormat() : messages_(MakeRef<THitTable>()) {
  SetSeparator(" ");
  on_drop_ = [this](const std::string& id) {
    Warning("Mail message '" + id + "' dropped unfinished: more than " +
                std::to_string(capacity_) + " messages were open",
            2);
  };
}

TEximFormat::~TEximFormat() = default;

bool TEximFormat::IsMessageId(std::string_view text) {
  // Six, six and two characters up to Exim 4.96; six, eleven and four from
  // 4.97 on. One log may hold both across an upgrade.
  std::size_t second_dash = 0;
  if (text.size() == 16) {
    second_dash = 13;
  } else if (text.size() == 23) {
    second_dash = 18;
  } else {
    return false;
  }
  if (text[6] != '-' || text[second_dash] != '-') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != 6 && i != second_dash && !IsEximIdChar(text[i])) return false;
  }
  return true;
}

bool TEximFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  if (pending_.Next(hit, bytes)) return true;
  const bool given = inherited::ReadHitCounted(hit, bytes);
  if (given && pending_.HasPending()) pending_.HoldAfterFirst(hit, bytes);
  return given;
}

bool TEximFormat::More() { return pending_.HasPending() || inherited::More(); }

THitMessage& TEximFormat::MessageOf(std::string_view id) {
  if (auto* found = static_cast<THitMessage*>(messages_->Find(id))) return *found;
  arrivals_.MakeRoom(
      capacity_, [this] { return messages_->Count(); },
      [this](const std::string& key) { return messages_->Find(key) != nullptr; },
      [this](const std::string& oldest) {
        if (on_drop_) on_drop_(oldest);
        messages_->Delete(oldest);
      });
  arrivals_.Opened(id);
  return *messages_->GetMessage(id);
}

TDateTime TEximFormat::LineDateTime() {
  const TDateTime date = ParseDate(Field(0));
  const TDateTime time = StrToTimeOfDay(Field(1));
  // The offset is taken off, where AdjustDateTime would add it.
  return std::trunc(date) + (time - std::floor(time)) - AdjustDateTime(0);
}

void TEximFormat::AddRecipient(THitMessage& message, std::string_view text) {
  message.Recipients.emplace_back(text);
}

void TEximFormat::AddRecipients(THitMessage& message, int first) {
  const int last = FieldCount() - 1;
  int a = first;
  while (a < last) {
    std::string_view field = Field(a);
    if (field == ">") {
      AddRecipient(message, "No Recipients");
      return;
    }
    if (ContainsChar(field, '@')) {
      const bool more = ContainsChar(field, ',');
      EximRemoveFirst(field, '>');
      EximRemoveFirst(field, '"');
      EximRemoveLast(field, '"');
      field = EximTrimRecipient(field);
      EximRemoveLast(field, ',');
      AddRecipient(message, field);
      if (!more) return;
      ++a;
      continue;
    }
    // A quoted name (its words joined with blanks) or a word without "@".
    recipient_.assign(field);
    if (ContainsChar(field, '"')) {
      std::string_view start = recipient_;
      EximRemoveFirst(start, '>');
      EximRemoveFirst(start, '"');
      recipient_.assign(start);
      while (!ContainsChar(recipient_, '"') && a + 1 < FieldCount()) {
        recipient_ += ' ';
        recipient_.append(Field(++a));
      }
      if (!recipient_.empty() && recipient_.back() == '"') recipient_.pop_back();
    }
    std::string_view text = EximTrimRecipient(recipient_);
    const bool more = a + 1 < last && ContainsChar(Field(a + 1), ',');
    EximRemoveLast(text, ',');
    AddRecipient(message, text);
    if (!more) return;
    ++a;
  }
}

void TEximFormat::Complete(THitMessage& message, THit& hit) {
  hit.Clear();
  hit.SetDateTime(message.DateTime);
  hit.SetProtocol(kProtocolSMTP);
  hit.SetSourceAddress(message.SourceIP);
  hit.SetDestinationAddress(message.DestinationIP);
  hit.SetSource(message.Host);
  hit.SetStatus(message.Status);
  const auto size = static_cast<uint32_t>(message.Size < 0 ? 0 : message.Size);
  if (message.Incoming) {
    hit.SetBytesIn(size);
  } else {
    hit.SetBytesOut(size);
  }
  pending_.Clear();
  if (message.Recipients.empty()) {
    std::string unspecified;
    GetUnspecified(unspecified);
    hit.SetDestination(unspecified);
  } else {
    // Every recipient is counted, each with the message's status.
    hit.SetDestination(message.Recipients.front());
    for (std::size_t i = 1; i < message.Recipients.size(); ++i) {
      pending_.Add(message.Recipients[i]);
    }
  }
  if (continuing_ && pending_id_ == message.Name()) continuing_ = false;
  messages_->Delete(message.Name());
}

bool TEximFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  hit.Clear();
  // A line of a message of its own ends a recipient list gone on too long.
  if (continuing_ && FieldCount() > 2 && IsMessageId(Field(2))) continuing_ = false;
  if (continuing_ && FieldCount() >= 1) {
    continuing_ = !StringContains(Field(FieldCount() - 1), "T=");
    if (auto* message = static_cast<THitMessage*>(messages_->Find(pending_id_))) {
      AddRecipients(*message, 0);
    }
    return false;
  }
  if (FieldCount() < 4 || !IsMessageId(Field(2))) return false;
  const std::string_view id = Field(2);
  const std::string_view marker = Field(3);
  if (marker == "<=") {
    // The date is read first: a line whose date fails leaves the message
    // as it was.
    const TDateTime date_time = LineDateTime();
    THitMessage& message = MessageOf(id);
    if (Field(4) != "<>") {
      static const TCharSet kEximBrackets("[]");
      message.Host.assign(Field(4));
      message.SourceIP = StringToIP(TrimChars(Field(6), kEximBrackets));
    } else {
      message.Host.assign(kEximServer);
    }
    message.DateTime = date_time;
    message.Seen = true;
    // The size last: one that is no number is an issue of the line, and
    // the message keeps its sender and date, and the size it had.
    std::string_view size_field = Field(FieldCount() - 1);
    if (!StringContains(size_field, "S=")) size_field = Field(FieldCount() - 2);
    if (StringContains(size_field, "S=")) {
      if (size_field.substr(0, 2) == "S=") size_field.remove_prefix(2);
      message.Size = StringToInteger(size_field);
    }
    return false;
  }
  // A delivery; "->" names a further address of the same delivery (one
  // transport run to one host), ">>" a delivery made while the message was
  // still being received.
  if (marker == "=>" || marker == "->" || marker == ">>") {
    THitMessage& message = MessageOf(id);
    message.Incoming = StringContains(Field(6), "D=") || StringContains(Field(7), "D=");
    if (!message.Seen) message.DateTime = LineDateTime();
    if (message.Host == kEximServer) {
      message.DestinationIP = StringToIP(Field(FieldCount() - 1));
    }
    if (ContainsChar(Field(FieldCount() - 1), ',')) {
      continuing_ = true;
      pending_id_.assign(id);
    }
    AddRecipients(message, 4);
    return false;
  }
  if (EqualsText(marker, "Completed")) {
    auto* message = static_cast<THitMessage*>(messages_->Find(id));
    // A message known only from its end (a log cut before its arrival)
    // has no date: it gives no hit rather than one dated 1899.
    if (!message || message->DateTime == 0) {
      if (message) messages_->Delete(id);
      return false;
    }
    Complete(*message, hit);
    return true;
  }
  if (EqualsText(marker, "Cancelled") || StringContains(marker, "refused")) {
    MessageOf(id).Status = kStatusBlocked;
  } else if (EqualsText(marker, "Error") || StringContains(marker, "Failed") ||
             EqualsText(marker, "discarded") || marker == "**") {
    THitMessage& message = MessageOf(id);
    message.Status = kStatusFailed;
    if (marker == "**") AddRecipients(message, 4);
  }
  return false;
}
