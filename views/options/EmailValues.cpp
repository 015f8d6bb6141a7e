/*
 * Copies the mail settings to and from plain values and derives which controls take input. Both
 * transports' fields are copied whichever is chosen, so switching transport loses no entries.
 */
#include "views/options/EmailValues.h"

#include "foundation/support/AdvConversions.h"
#include "reports/tasks/EmailSettings.h"

namespace {

constexpr int32_t kEmailDefaultPort = 25;
constexpr uint8_t kEmailTransportSmtp = 0;
constexpr uint8_t kEmailTransportClient = 1;

}  // namespace

void LoadEmailValues(const TEmailSettings& settings, TEmailValues& values) {
  // Every other stored transport loads as the mail client and is saved back as 1.
  values.smtp = settings.Transport == kEmailTransportSmtp;
  values.server = settings.Server;
  values.port = IntegerToString(settings.Port);
  values.sender = settings.Sender;
  values.active = settings.UseActiveSession;
  values.username = settings.MapiProfile;
  values.password = settings.Password;
}

void SaveEmailValues(const TEmailValues& values, TEmailSettings& settings) {
  settings.Transport = values.smtp ? kEmailTransportSmtp : kEmailTransportClient;
  settings.Server = values.server;
  settings.Port = StringToIntegerDefault(values.port, kEmailDefaultPort);
  settings.Sender = values.sender;
  settings.UseActiveSession = values.active;
  settings.MapiProfile = values.username;
  settings.Password = values.password;
}

TEmailEnabling EmailEnabling(const TEmailValues& values) {
  TEmailEnabling enabling;
  enabling.server_port_sender = values.smtp;
  enabling.active = !values.smtp;
  // With the mail client, active = true leaves only the active account choice enabled; active =
  // false opens the user name and password too.
  enabling.username_password = !values.smtp && !values.active;
  return enabling;
}
