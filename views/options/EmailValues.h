#pragma once

// The mail controls as texts and ticks, apart from the widgets that show
// them (the options dialog's Email page and the mail frame of the e-mail
// dialog share them): loading from and saving to TEmailSettings, and which
// controls the chosen transport enables. Qt-free.

#include <string>

class TEmailSettings;

struct TEmailValues {
  bool smtp = false;  // "SMTP"; else the user's mail client
  std::string server;
  std::string port;  // as typed
  std::string sender;
  bool active = true;    // "Use active account."
  std::string username;  // the mail client's profile
  std::string password;  // never shown: the edit masks it
};

// Which mail controls take input.
struct TEmailEnabling {
  bool server_port_sender = false;  // with SMTP
  bool active = false;              // with the mail client
  bool username_password = false;   // with the mail client and no active account
};

void LoadEmailValues(const TEmailSettings& settings, TEmailValues& values);
// The port is 25 when its text is not a whole number.
void SaveEmailValues(const TEmailValues& values, TEmailSettings& settings);
TEmailEnabling EmailEnabling(const TEmailValues& values);
