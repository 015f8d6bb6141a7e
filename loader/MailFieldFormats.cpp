/*
 * Ties the message manager and the recipient cache to the hit reader: reading and More go to the
 * mail assembly over this format and its cache, while Complete shares out one message and removes
 * it from the manager.
 */
#include "loader/MailFieldFormats.h"

TMailFieldFormat::TMailFieldFormat(TRef<TSMTPHitManager> messages)
    : messages_(messages ? std::move(messages) : MakeRef<TSMTPHitManager>()),
      cache_(MakeRef<TSMTPHitCache>()) {
  messages_->WarnOfDrops(*this);
}

TMailFieldFormat::~TMailFieldFormat() {
  // The drop handler refers to this format: the manager goes first.
  messages_ = nullptr;
  cache_ = nullptr;
}

bool TMailFieldFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  return ReadMailHit(*this, *cache_, hit, bytes);
}

bool TMailFieldFormat::More() { return MoreMailHits(*this, *cache_); }

void TMailFieldFormat::Complete(TSMTPHit& message, std::string_view id, bool distribute) {
  if (distribute && message.HasRecipients()) {
    // The division precedes Distribute: 900 bytes over three recipients become 300.
    message.BytesConsumed /= message.Count();
    message.Distribute(*cache_);
  }
  message.EndUpdate();
  messages_->Remove(id);
}
