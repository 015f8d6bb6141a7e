#pragma once

// DNS service (SRV) records: the query, the reading of the answer message
// and the choice of a server, and the domain controller of a domain found
// through "_ldap._tcp.dc._msdcs.<domain>".
//
// The answer is outside bytes: the reader checks every length against the
// message, follows at most a few compression pointers per name and keeps
// only targets fit to stand as host names.
//
// Threads: any.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TServiceRecord {
  uint16_t priority = 0;
  uint16_t weight = 0;
  uint16_t port = 0;
  std::string target;  // without the final '.'
};

// The SRV records of a DNS answer message; false when the message is
// damaged (what was read before the damage is kept). Records of other types,
// and targets that are no host names (the root "." among them), are passed
// over.
bool ParseServiceAnswer(std::string_view message, std::vector<TServiceRecord>& records);

// The target of the record of the lowest priority and, among those, the
// highest weight (the first on ties); empty for none.
std::string PreferredServiceTarget(const std::vector<TServiceRecord>& records);

// The raw answer to an SRV query for `name`; empty when there is none.
using TServiceQuery = std::function<std::string(const std::string& name)>;

// The system resolver's answer, each try waiting at most `timeout`.
std::string QueryServiceRecords(const std::string& name,
                                std::chrono::seconds timeout = std::chrono::seconds(3));

// The domain controller of the DNS domain by its SRV records, asked through
// `query`; empty when the domain is empty or has none.
std::string DomainControllerOf(const std::string& domain, const TServiceQuery& query);

}  // namespace platform
