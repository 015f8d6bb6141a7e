#pragma once

// Mail through the user's mail client (the Simple MAPI stand-in of
// platform/SimpleMapi.h): one message with recipients, subject, body and
// attachments. Failures other than success and "cancelled" raise EAdvMAPI
// with the method ("Logon", "Logoff", "Send") and MAPIErrorText of the code.
//
// On this system there are no MAPI profiles or sessions: Logon answers the
// code of a system without the service and keeps no session; the mail
// client always shows its compose window (ShowDialog cannot suppress it);
// From and ParentWindow are not passed. Profile and Password are kept for
// the settings' sake and never passed, logged or shown.

#include <cstdint>
#include <string>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/objects/AdvObjects.h"

// The text of a Simple MAPI result code; "Unspecified error [%d]" for a code
// the table does not hold.
std::string MAPIErrorText(uint32_t code);

class TAdvMAPI : public TAdvObject {
  ADV_CLASS(TAdvMAPI, TAdvObject)
  ADV_RAISES(EAdvMAPI)

  // Body, To, Cc, Bcc (these three with the delimiter ','), Attachments.
  TAdvMAPI();

  // The session handle, 0 when none.
  uintptr_t Session() const { return session_; }
  const std::string& Profile() const { return profile_; }
  void SetProfile(const std::string& value) { profile_ = value; }
  const std::string& Password() const { return password_; }
  void SetPassword(const std::string& value) { password_ = value; }
  // The sender's display name; none when empty.
  const std::string& From() const { return from_; }
  void SetFrom(const std::string& value) { from_ = value; }
  const std::string& Subject() const { return subject_; }
  void SetSubject(const std::string& value) { subject_ = value; }
  // The lines of the message text.
  TAdvStrings& Body() const { return *body_; }
  TAdvStrings& To() const { return *to_; }
  TAdvStrings& Cc() const { return *cc_; }
  TAdvStrings& Bcc() const { return *bcc_; }
  // File paths.
  TAdvStrings& Attachments() const { return *attachments_; }
  bool ShowDialog() const { return show_dialog_; }
  void SetShowDialog(bool value) { show_dialog_ = value; }
  // The window the client's dialogs belong to.
  uintptr_t ParentWindow() const { return parent_window_; }
  void SetParentWindow(uintptr_t value) { parent_window_ = value; }

  // Logs on to Profile with Password as a new session, without a dialog.
  virtual void Logon();
  // Logs off the session held, if any.
  virtual void Logoff();
  // Sends the message. Recipients are To's entries, then Cc's and Bcc's,
  // each trimmed (the lists keep the trimmed texts); with To empty no
  // recipients are passed at all. True when the message was sent; false
  // when the user cancelled or the system has no mail service.
  virtual bool Send();

  // Codes 0 and 1 pass; any other raises Error(method, MAPIErrorText(code)).
  void Check(const std::string& method, uint32_t code) const;

 protected:
  // Logs off first.
  ~TAdvMAPI() override;

 private:
  uintptr_t session_ = 0;
  std::string profile_;
  std::string password_;
  std::string from_;
  std::string subject_;
  TRef<TAdvStrings> body_;
  TRef<TAdvStrings> to_;
  TRef<TAdvStrings> cc_;
  TRef<TAdvStrings> bcc_;
  TRef<TAdvStrings> attachments_;
  bool show_dialog_ = false;
  uintptr_t parent_window_ = 0;
};
