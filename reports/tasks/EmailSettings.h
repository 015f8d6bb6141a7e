#pragma once

// TEmailSettings: how reports and notifications are mailed.
//
// Stored form (Define): "Style" Enumerated (0 SMTP, 1 the user's mail
// client), "Server" String, "Port" Integer, "Sender" String, "Username"
// String (the mail client's profile), "Password" String (scrambled under
// kMailPasswordScrambleKey; the field holds it plain), "Active" Boolean.
// A file holding this object holds a password: save it with mode 0600.

#include <cstdint>
#include <string>

#include "foundation/persistence/AdvPersistents.h"

class TEmailSettings : public TAdvPersistent {
  ADV_CLASS(TEmailSettings, TAdvPersistent)

  TEmailSettings() { Clear(); }

  uint8_t Transport = 1;
  std::string Server;
  int32_t Port = 25;
  std::string Sender;
  std::string MapiProfile;
  std::string Password;
  bool UseActiveSession = true;

  // The defaults: the mail client, server "server" port 25, no sender, the
  // profile "MS Exchange Settings", no password, the active session.
  void Clear();
  // SMTP: a server, a port and a sender; the mail client: its active
  // session, or a profile and a password.
  bool IsValid() const;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};
