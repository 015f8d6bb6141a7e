#include "app/imports/Anonymisers.h"

#include <memory>

#include <openssl/evp.h>

#include "model/hits/Hits.h"

bool AnonymousDigest(std::string_view text, char (&hex)[kAnonymousLength]) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                   &EVP_MD_CTX_free);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest, &length) != 1 || length * 2 != kAnonymousLength) {
    return false;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  for (unsigned int i = 0; i < length; ++i) {
    hex[2 * i] = kDigits[digest[i] >> 4];
    hex[2 * i + 1] = kDigits[digest[i] & 15];
  }
  return true;
}

std::string AnonymousText(std::string_view text) {
  char hex[kAnonymousLength];
  return AnonymousDigest(text, hex) ? std::string(hex, kAnonymousLength) : std::string();
}

namespace {

// The text's digest, or empty; no allocation.
std::string_view Anonymous(std::string_view text, char (&hex)[kAnonymousLength]) {
  return AnonymousDigest(text, hex) ? std::string_view(hex, kAnonymousLength) : std::string_view();
}

}  // namespace

void AnonymiseHit(THit& hit) {
  char hex[kAnonymousLength];
  hit.SetSource(Anonymous(hit.Source(), hex));
  if (hit.Protocol() == kProtocolSMTP) hit.SetDestination(Anonymous(hit.Destination(), hex));
}
