/*
 * Opens web pages through the shell and composes mail through Simple MAPI. The fixed pages go
 * through OpenUrl and support mail through SendMail, both virtual, so an override of either also
 * serves those callers.
 */
#include "app/modules/BrowseModules.h"

#include <utility>

#include "foundation/application/AdvShells.h"
#include "foundation/net/AdvMAPIs.h"
#include "foundation/objects/AsciiCase.h"

bool TBrowseModule::SendMail(const std::string& address, const std::string& subject,
                             const std::string& body) {
  auto mapi = MakeRef<TAdvMAPI>();
  mapi->To().Add(address);
  mapi->SetSubject(subject);
  mapi->Body().Add(body);
  mapi->SetShowDialog(true);
  return mapi->Send();
}

std::string TBrowseModule::BrowserAddress(const std::string& address) {
  const std::string_view scheme = std::string_view(address).substr(0, 4);
  if (AsciiEqualsIgnoreCase(scheme, "http")) return address;
  return "http://" + address;
}

bool TBrowseModule::OpenUrl(const std::string& address, TShellOpenFailed on_failed) {
  return ShellOpen(BrowserAddress(address), std::move(on_failed));
}

bool TBrowseModule::OpenLinksPage() { return OpenUrl(links_page_); }

bool TBrowseModule::OpenHomePage() { return OpenUrl(home_page_); }

bool TBrowseModule::MailSupport(const std::string& address, const std::string& subject,
                                const std::string& body) {
  std::string prefix;
  std::string support;
  // Without a handler both texts stay empty, and the subject and body go out as given.
  if (on_support_info_) on_support_info_(this, prefix, support);
  return SendMail(address.empty() ? support_address_ : address, prefix + subject, support + body);
}
