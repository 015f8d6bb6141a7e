/*
 * Holds the mail settings, checks them for completeness, and copies and files them. The
 * constructor starts from Clear, and one Define serves both reading and writing.
 */
#include "reports/tasks/EmailSettings.h"

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvScramble.h"

void TEmailSettings::Clear() {
  Transport = 1;
  Server = "server";
  Port = 25;
  Sender.clear();
  MapiProfile = "MS Exchange Settings";
  Password.clear();
  UseActiveSession = true;
}

bool TEmailSettings::IsValid() const {
  // After Clear the mail client is valid through its active session; switching Transport to 0 then
  // fails only on the empty sender.
  if (Transport == 0) return !Server.empty() && Port != 0 && !Sender.empty();
  return UseActiveSession || (!MapiProfile.empty() && !Password.empty());
}

void TEmailSettings::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TEmailSettings*>(source);
  Transport = other->Transport;
  Server = other->Server;
  Port = other->Port;
  Sender = other->Sender;
  MapiProfile = other->MapiProfile;
  Password = other->Password;
  UseActiveSession = other->UseActiveSession;
}

void TEmailSettings::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Style").DefineEnumerated(Transport);
  filer.Field("Server").DefineString(Server);
  filer.Field("Port").DefineInteger(Port);
  filer.Field("Sender").DefineString(Sender);
  filer.Field("Username").DefineString(MapiProfile);
  // Only the scrambled copy passes through the filer. When reading, the filer replaces it and the
  // next step restores the plain text; when writing, Password simply gets its own value back.
  std::string stored = ScrambleString(Password, kMailPasswordScrambleKey);
  filer.Field("Password").DefineString(stored);
  Password = UnscrambleString(stored, kMailPasswordScrambleKey);
  filer.Field("Active").DefineBoolean(UseActiveSession);
}
