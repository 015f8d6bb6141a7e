#pragma once

// The user the process runs as, and the domain the host belongs to.

#include <string>

namespace platform {

// The name of the process's real user; empty when the password database has
// no entry for it.
std::string UserName();

// The home folder of the process's real user in the password database; empty
// when there is none.
std::string PasswordHomeFolder();

// The DNS domain of this host: the part of its name after the first '.', of
// the host name itself or else of its canonical name; else the NIS domain.
// Empty when none is set. Looking up the canonical name asks the name service
// for this host's own name only.
std::string HostDomainName();

// The domain part of a host name: the text after its first '.', without a
// trailing '.'; empty when there is none.
std::string DomainOfHostName(const std::string& host_name);

}  // namespace platform
