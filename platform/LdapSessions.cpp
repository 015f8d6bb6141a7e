/*
 * Runs an LDAP session over the system's client library, opening the connection on first use.
 * Operations reach the library through Session(), which calls Connect() when there is no live
 * connection, so callers need no explicit open but must bind before searches that need rights.
 * Search results are copied out of the library's messages into plain entries, so nothing handed to
 * a caller points into library memory. Most failures become LdapError, while BindGssapi and
 * SearchObject report theirs as false.
 */
#include "platform/LdapSessions.h"

#include <strings.h>
#include <sys/time.h>

#include <memory>
#include <utility>

// Must stand before ldap.h: it hides the library's deprecated calls, so that using one fails to
// compile.
#define LDAP_DEPRECATED 0
#include <lber.h>
#include <ldap.h>

namespace platform {

namespace {

[[noreturn]] void ThrowLdapFailure(const char* operation, int code) {
  throw LdapError(std::string(operation) + ": " + ::ldap_err2string(code));
}

timeval TimevalOf(std::chrono::seconds seconds) {
  timeval value{};
  value.tv_sec = static_cast<time_t>(seconds.count());
  return value;
}

// The GSSAPI mechanism asks nothing: the user's ticket answers for them.
int LdapQuietInteraction(LDAP*, unsigned, void*, void*) { return LDAP_SUCCESS; }

struct LdapMessageFree {
  void operator()(LDAPMessage* message) const { ::ldap_msgfree(message); }
};
using LdapMessagePtr = std::unique_ptr<LDAPMessage, LdapMessageFree>;

struct LdapControlFree {
  void operator()(LDAPControl* control) const { ::ldap_control_free(control); }
};

// The values of each attribute of the entry, within `max_values` each.
TLdapEntry ReadLdapEntry(LDAP* ld, LDAPMessage* message, int64_t max_values) {
  TLdapEntry entry;
  if (char* dn = ::ldap_get_dn(ld, message)) {
    entry.dn = dn;
    ::ldap_memfree(dn);
  }
  // The library allocates this cursor in ldap_first_attribute and advances it with each next call.
  // It is freed with 0 because its buffer belongs to the message, which the caller still owns.
  BerElement* ber = nullptr;
  for (char* name = ::ldap_first_attribute(ld, message, &ber); name != nullptr;
       name = ::ldap_next_attribute(ld, message, ber)) {
    TLdapAttribute attribute;
    attribute.name = name;
    ::ldap_memfree(name);
    if (berval** values = ::ldap_get_values_len(ld, message, attribute.name.c_str())) {
      const int count = ::ldap_count_values_len(values);
      if (count > max_values) {
        ::ldap_value_free_len(values);
        if (ber != nullptr) ::ber_free(ber, 0);
        throw LdapError("The directory sent more than " + std::to_string(max_values) +
                        " values of one attribute.");
      }
      // Built from pointer and length, so a binary value with zero bytes inside arrives whole.
      for (int i = 0; i < count; ++i) attribute.values.emplace_back(values[i]->bv_val, values[i]->bv_len);
      ::ldap_value_free_len(values);
    }
    // An attribute without values is kept with an empty list, so readers must check `values`
    // before taking the first one.
    entry.attributes.push_back(std::move(attribute));
  }
  if (ber != nullptr) ::ber_free(ber, 0);
  return entry;
}

// NULL-terminated C strings of the attribute names; they point into `names`.
std::vector<char*> LdapAttributeList(const std::vector<std::string>& names) {
  std::vector<char*> list;
  for (const std::string& name : names) list.push_back(const_cast<char*>(name.c_str()));
  // With no names the list holds just this terminator, which asks the server for all user
  // attributes.
  list.push_back(nullptr);
  return list;
}

}  // namespace

// Defined here so that the header needs no LDAP types. `ld` is null between a dropped connection
// and the next successful Connect().
struct LdapSession::Handle {
  LDAP* ld = nullptr;
};

std::string LdapUrl(bool secure, const std::string& host, uint16_t port) {
  LDAPURLDesc desc{};
  // The URL description takes non-const pointers, so scheme and host are local copies that must
  // live until the library has written the URL.
  std::string scheme = secure ? "ldaps" : "ldap";
  desc.lud_scheme = scheme.data();
  std::string host_copy = host;
  desc.lud_host = host_copy.data();
  desc.lud_port = port;
  desc.lud_scope = LDAP_SCOPE_DEFAULT;
  char* url = ::ldap_url_desc2str(&desc);
  if (url == nullptr) throw LdapError("The directory server's address cannot be written as a URL.");
  std::string result = url;
  ::ldap_memfree(url);
  return result;
}

// Sizes are compared first because strncasecmp looks at name.size() characters alone: without that
// test "member" would also match "member;range=0-1499". The answer points into `attributes` and is
// good until that vector changes or goes away.
const TLdapAttribute* TLdapEntry::Find(std::string_view name) const {
  for (const TLdapAttribute& attribute : attributes) {
    if (attribute.name.size() == name.size() &&
        ::strncasecmp(attribute.name.data(), name.data(), name.size()) == 0) {
      return &attribute;
    }
  }
  return nullptr;
}

LdapSession::LdapSession(const std::string& url, const TLdapSessionLimits& limits)
    : url_(url), limits_(limits) {}

LdapSession::~LdapSession() {
  if (handle_ != nullptr) {
    if (handle_->ld != nullptr) ::ldap_unbind_ext_s(handle_->ld, nullptr, nullptr);
    delete handle_;
  }
}

void LdapSession::Connect() {
  if (handle_ != nullptr && handle_->ld != nullptr) ::ldap_unbind_ext_s(handle_->ld, nullptr, nullptr);
  if (handle_ == nullptr) handle_ = new Handle();
  // Cleared before the new attempt: if ldap_initialize fails, the destructor must not unbind the
  // old connection again, and the next Session() call tries afresh.
  handle_->ld = nullptr;
  // The colon is part of the test, so "ldaps:" at the start gives true and "ldap:" gives false.
  tls_ = url_.rfind("ldaps:", 0) == 0;
  LDAP* ld = nullptr;
  const int rc = ::ldap_initialize(&ld, url_.c_str());
  if (rc != LDAP_SUCCESS || ld == nullptr) ThrowLdapFailure("Connecting to the directory server", rc);
  handle_->ld = ld;
  // StartTLS, SASL binds and the paging control are all version 3 features, so the version has to
  // be set before any of them is used.
  const int version = LDAP_VERSION3;
  ::ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
  ::ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
  const timeval network = TimevalOf(limits_.network_timeout);
  ::ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &network);
  const timeval operation = TimevalOf(limits_.operation_timeout);
  ::ldap_set_option(ld, LDAP_OPT_TIMEOUT, &operation);
}

LdapSession::Handle& LdapSession::Session() {
  if (handle_ == nullptr || handle_->ld == nullptr) Connect();
  return *handle_;
}

void LdapSession::StartTls() {
  if (tls_) return;
  const int rc = ::ldap_start_tls_s(Session().ld, nullptr, nullptr);
  if (rc != LDAP_SUCCESS) ThrowLdapFailure("Encrypting the connection (StartTLS)", rc);
  tls_ = true;
}

bool LdapSession::Encrypted() const { return tls_; }

bool LdapSession::BindGssapi() {
  const int rc = ::ldap_sasl_interactive_bind_s(Session().ld, nullptr, "GSSAPI", nullptr, nullptr,
                                                LDAP_SASL_QUIET, &LdapQuietInteraction, nullptr);
  if (rc == LDAP_SUCCESS) return true;
  // A failed SASL exchange may leave the connection half-negotiated.
  Connect();
  return false;
}

void LdapSession::BindSimple(const std::string& dn, std::string_view password) {
  berval credentials{};
  // The library's struct wants a non-const pointer. The length goes along, so the password needs
  // no terminating zero.
  credentials.bv_val = const_cast<char*>(password.data());
  credentials.bv_len = password.size();
  const int rc = ::ldap_sasl_bind_s(Session().ld, dn.c_str(), LDAP_SASL_SIMPLE, &credentials,
                                    nullptr, nullptr, nullptr);
  if (rc != LDAP_SUCCESS) ThrowLdapFailure("Binding to the directory server", rc);
}

void LdapSession::BindAnonymous() {
  berval none{};
  const int rc =
      ::ldap_sasl_bind_s(Session().ld, "", LDAP_SASL_SIMPLE, &none, nullptr, nullptr, nullptr);
  if (rc != LDAP_SUCCESS) ThrowLdapFailure("Binding to the directory server", rc);
}

// Reads the root entry, whose name is empty, with a base-only search. The loop order sets the
// preference: a server giving both attributes is answered from "defaultNamingContext", and one
// giving only "namingContexts" with two values is answered with the first. An empty string also
// stands for a failed search.
std::string LdapSession::DefaultBase() {
  TLdapEntry root;
  if (!SearchObject("", "(objectClass=*)", {"defaultNamingContext", "namingContexts"}, root)) {
    return {};
  }
  for (const char* name : {"defaultNamingContext", "namingContexts"}) {
    const TLdapAttribute* attribute = root.Find(name);
    if (attribute != nullptr && !attribute->values.empty()) return attribute->values.front();
  }
  return {};
}

// Each turn of the loop asks for one page, passes its entries to `visit`, then takes from the
// answer the cookie that names the next page. With a page size of 10000, a search matching 25000
// entries takes three requests if the server fills its pages: 10000, 10000 and 5000. The cookie is
// library memory held across turns, so every way out of the loop frees it first.
void LdapSession::Search(const std::string& base, const std::string& filter,
                         const std::vector<std::string>& attributes,
                         const TLdapEntryVisitor& visit) {
  LDAP* ld = Session().ld;
  std::vector<char*> names = LdapAttributeList(attributes);
  timeval timeout = TimevalOf(limits_.operation_timeout);
  berval cookie{};
  int64_t entries = 0;
  auto free_cookie = [&cookie] {
    if (cookie.bv_val != nullptr) ::ber_memfree(cookie.bv_val);
    cookie = berval{};
  };
  for (;;) {
    LDAPControl* page = nullptr;
    // No cookie asks for the first page. The 0 marks the control as not critical, so a server that
    // does not know it may ignore it and still answer the search.
    int rc = ::ldap_create_page_control(ld, limits_.page_size, cookie.bv_len ? &cookie : nullptr,
                                        0, &page);
    if (rc != LDAP_SUCCESS) {
      free_cookie();
      ThrowLdapFailure("Asking for pages of the search", rc);
    }
    std::unique_ptr<LDAPControl, LdapControlFree> page_owner(page);
    LDAPControl* server_controls[] = {page, nullptr};
    LDAPMessage* raw = nullptr;
    rc = ::ldap_search_ext_s(ld, base.c_str(), LDAP_SCOPE_SUBTREE, filter.c_str(), names.data(), 0,
                             server_controls, nullptr, &timeout, LDAP_NO_LIMIT, &raw);
    // Takes ownership before the result code is looked at, since the library may hand back a
    // message even when the search fails.
    LdapMessagePtr result(raw);
    if (rc != LDAP_SUCCESS) {
      free_cookie();
      ThrowLdapFailure("Searching the directory", rc);
    }
    for (LDAPMessage* e = ::ldap_first_entry(ld, raw); e != nullptr; e = ::ldap_next_entry(ld, e)) {
      // The count runs across pages and is checked before the visit. With a bound of 1000000, the
      // visitor sees that many entries and the next one throws.
      if (++entries > limits_.max_entries) {
        free_cookie();
        throw LdapError("The directory sent more than " + std::to_string(limits_.max_entries) +
                        " entries.");
      }
      bool go_on = false;
      // Both the visitor and the reading of the entry can throw. The cookie has no owner object,
      // so it is freed here and the exception passes on unchanged.
      try {
        go_on = visit(ReadLdapEntry(ld, e, limits_.max_values));
      } catch (...) {
        free_cookie();
        throw;
      }
      if (!go_on) {
        free_cookie();
        return;
      }
    }
    LDAPControl** returned = nullptr;
    int code = LDAP_SUCCESS;
    // `rc` tells whether the answer could be parsed, `code` what the server said of the search;
    // either one ends it with an error. The last 0 leaves the message alone, because `result`
    // frees it.
    rc = ::ldap_parse_result(ld, raw, &code, nullptr, nullptr, nullptr, &returned, 0);
    // The cookie just sent is spent, and must be freed before the response below overwrites it.
    free_cookie();
    if (rc == LDAP_SUCCESS && code != LDAP_SUCCESS) rc = code;
    if (rc != LDAP_SUCCESS) {
      if (returned != nullptr) ::ldap_controls_free(returned);
      ThrowLdapFailure("Searching the directory", rc);
    }
    // A server without the paged-results control sends everything at once.
    LDAPControl* response =
        returned != nullptr ? ::ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, returned, nullptr)
                            : nullptr;
    ber_int_t estimate = 0;
    if (response != nullptr) ::ldap_parse_pageresponse_control(ld, response, &estimate, &cookie);
    if (returned != nullptr) ::ldap_controls_free(returned);
    // An empty cookie marks the last page. It is also what remains when the answer carried no
    // paging control.
    if (cookie.bv_val == nullptr || cookie.bv_len == 0) {
      free_cookie();
      return;
    }
  }
}

// `entry` is written only when an object was found, so it keeps its old contents on false. Too
// many values in one attribute still throws, as in a paged search.
bool LdapSession::SearchObject(const std::string& dn, const std::string& filter,
                               const std::vector<std::string>& attributes, TLdapEntry& entry) {
  LDAP* ld = Session().ld;
  std::vector<char*> names = LdapAttributeList(attributes);
  timeval timeout = TimevalOf(limits_.operation_timeout);
  LDAPMessage* raw = nullptr;
  const int rc = ::ldap_search_ext_s(ld, dn.c_str(), LDAP_SCOPE_BASE, filter.c_str(), names.data(),
                                     0, nullptr, nullptr, &timeout, LDAP_NO_LIMIT, &raw);
  LdapMessagePtr result(raw);
  if (rc != LDAP_SUCCESS) return false;
  LDAPMessage* first = ::ldap_first_entry(ld, raw);
  if (first == nullptr) return false;
  entry = ReadLdapEntry(ld, first, limits_.max_values);
  return true;
}

}  // namespace platform
