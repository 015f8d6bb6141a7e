#pragma once

// Texts that may quote a location with credentials (an FTP folder's name, an
// error that names it) pass through here before they are shown or stored as
// an issue.

#include <string>
#include <string_view>

// `text` with the password of every "scheme://user:password@" in it shown as
// "***"; a text without one comes back as it is.
std::string RedactSecrets(std::string_view text);
