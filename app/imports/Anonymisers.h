#pragma once

// Anonymising of the people an import names: a user's name (and a mail hit's
// recipient) is replaced by the MD5 digest of its bytes, as 32 lower-case
// hexadecimal digits, so that reports still tell people apart without naming
// them.
//
// Any thread: each call makes its own digest context.

#include <string>
#include <string_view>

class THit;

inline constexpr int kAnonymousLength = 32;

// Writes the digest of the text's bytes into `hex` as 32 lower-case
// hexadecimal digits and answers true; false, `hex` untouched, when the
// digest cannot be computed.
bool AnonymousDigest(std::string_view text, char (&hex)[kAnonymousLength]);
// The same as a text; empty when the digest cannot be computed.
std::string AnonymousText(std::string_view text);

// The hit's user (Source) replaced by its digest; for a mail hit the site
// (Destination, the recipient) too. A text whose digest cannot be computed
// becomes empty.
void AnonymiseHit(THit& hit);
