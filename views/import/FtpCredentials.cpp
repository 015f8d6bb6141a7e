#include "views/import/FtpCredentials.h"

#include "foundation/support/AdvEncodings.h"

namespace {

constexpr std::string_view kFtpScheme = "ftp://";

// The text after "ftp://"; the whole text when it holds none.
std::string_view AfterFtpScheme(std::string_view location) {
  const std::size_t at = location.find(kFtpScheme);
  return at == std::string_view::npos ? location : location.substr(at + kFtpScheme.size());
}

// The position of the "@" that ends the credentials: the last one before
// the path (as the folder input reads its location, so that an "@" a
// password was stored with unencoded stays in it); npos when there is none.
std::size_t CredentialsEnd(std::string_view rest) {
  const std::size_t path = rest.find('/');
  const std::string_view host_part = rest.substr(0, path);
  return host_part.rfind('@');
}

bool IsAsciiAlphanumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool IsFtpLocation(std::string_view location) {
  return location.find(kFtpScheme) != std::string_view::npos;
}

TFtpCredentials ReadFtpCredentials(std::string_view location) {
  TFtpCredentials credentials;
  if (!IsFtpLocation(location)) return credentials;
  const std::string_view rest = AfterFtpScheme(location);
  const std::size_t end = CredentialsEnd(rest);
  if (end == std::string_view::npos) return credentials;
  const std::string_view both = rest.substr(0, end);
  const std::size_t colon = both.find(':');
  credentials.user = DecodeURL(both.substr(0, colon));
  if (colon != std::string_view::npos) credentials.password = DecodeURL(both.substr(colon + 1));
  return credentials;
}

std::string FtpLocationWithoutCredentials(std::string_view location) {
  const std::string_view rest = AfterFtpScheme(location);
  const std::size_t end = CredentialsEnd(rest);
  return std::string(end == std::string_view::npos ? rest : rest.substr(end + 1));
}

std::string EncodeFtpCredential(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsAsciiAlphanumeric(c)) {
      encoded += ch;
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

std::string ComposeFtpLocation(std::string_view place, const TFtpCredentials& credentials) {
  std::string location(kFtpScheme);
  if (!credentials.user.empty() || !credentials.password.empty()) {
    location += EncodeFtpCredential(credentials.user);
    location += ':';
    location += EncodeFtpCredential(credentials.password);
    location += '@';
  }
  location += place;
  return location;
}
