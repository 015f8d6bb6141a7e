#pragma once

// TMailFieldFormat: the base of the field formats whose logs spread a mail
// message over several lines. It owns the messages being assembled (capped,
// each one dropped for want of room an issue of the input) and the cache of
// finished recipients, and reads as the mail assembly does: one line per
// call, then the cache's hits one per call (ReadMailHit).

#include <cstdint>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/MailAssembly.h"

class TMailFieldFormat : public TFieldFormat {
  ADV_CLASS(TMailFieldFormat, TFieldFormat)

  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;

  TSMTPHitManager& Messages() { return *messages_; }
  TSMTPHitCache& Cache() { return *cache_; }

 protected:
  // Plain messages when `messages` is none.
  explicit TMailFieldFormat(TRef<TSMTPHitManager> messages = nullptr);
  ~TMailFieldFormat() override;

  // The message is done: with `distribute` and recipients, its bytes are
  // shared among them and they go to the cache; then it is ended and removed
  // under `id`.
  void Complete(TSMTPHit& message, std::string_view id, bool distribute);

 private:
  TRef<TSMTPHitManager> messages_;
  TRef<TSMTPHitCache> cache_;
};
