#pragma once

// TBrowseModule: how the views open web pages and compose mail. Addresses
// open in the desktop's browser through the shell (which refuses anything
// but web, mail and local file targets); mail is composed in the user's
// mail client through the Simple MAPI layer, whose compose window lets the
// user edit and send it. It runs no engine.
//
// The main thread only.

#include <functional>
#include <string>

#include "foundation/application/AdvShells.h"
#include "reports/tasks/Modules.h"

// The maker's pages and support mailbox.
inline constexpr char kHomePageAddress[] = "https://www.vorlex.example/";
inline constexpr char kLinksPageAddress[] = "https://www.vorlex.example/links/";
inline constexpr char kSupportAddress[] = "support@vorlex.example";

class TBrowseModule : public TModule {
  ADV_CLASS(TBrowseModule, TModule)

  // Fills a support mail's subject prefix and body (the program's support
  // information); bound by the application.
  using TSupportInfoEvent =
      std::function<void(TAdvObject* sender, std::string& subject_prefix, std::string& body)>;

  TBrowseModule() = default;

  const std::string& HomePage() const { return home_page_; }
  const std::string& LinksPage() const { return links_page_; }
  const std::string& SupportAddress() const { return support_address_; }
  const TSupportInfoEvent& OnSupportInfo() const { return on_support_info_; }
  void SetOnSupportInfo(TSupportInfoEvent event) { on_support_info_ = std::move(event); }

  // Composes a mail to the one address with the subject and body (lines
  // separated by CR LF or LF) in the mail client, which shows it for the
  // user to edit and send. True when it was handed over; false when the user
  // cancelled or there is no mail client. Other failures raise EAdvMAPI.
  virtual bool SendMail(const std::string& address, const std::string& subject,
                        const std::string& body);
  // Opens the address in the browser, "http://" put in front unless it
  // begins with "http" (ignoring case). True when the shell accepted it;
  // false for a target the shell refuses or when the opener cannot start.
  // `on_failed` (when set) is told, on the opener's waiting thread, when the
  // opener ends with a failure (no browser, say).
  virtual bool OpenUrl(const std::string& address, TShellOpenFailed on_failed = {});
  virtual bool OpenLinksPage();
  virtual bool OpenHomePage();
  // SendMail to the address (the support address when empty) with the
  // support information's subject prefix before the subject and its text
  // before the body.
  virtual bool MailSupport(const std::string& address, const std::string& subject,
                           const std::string& body);

  // The address OpenUrl opens for `address`.
  static std::string BrowserAddress(const std::string& address);

 protected:
  ~TBrowseModule() override = default;

 private:
  std::string home_page_ = kHomePageAddress;
  std::string links_page_ = kLinksPageAddress;
  std::string support_address_ = kSupportAddress;
  TSupportInfoEvent on_support_info_;
};
