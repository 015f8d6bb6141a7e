/*
 * Finds the logon domain's controller through service records and tells which network-management
 * calls have a counterpart here.
 */
#include "app/users/UserAccounts.h"

#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvNetworks.h"

std::string GetDomainControllerName(const platform::TServiceQuery& query) {
  std::string name = platform::DomainControllerOf(GetLogonDomain(), query);
  // Strips the leading backslashes of a name such as "\\DC1", giving "DC1". An empty name, or one
  // of backslashes only, finds no other character and yields an empty string.
  const size_t start = name.find_first_not_of('\\');
  return start == std::string::npos ? std::string() : name.substr(start);
}

std::string GetDomainControllerName() {
  return GetDomainControllerName(
      [](const std::string& name) { return platform::QueryServiceRecords(name); });
}

bool IsNetApiFunctionSupported(const std::string& name) {
  return name == "NetGetDCName" || name == "NetGroupGetUsers" || name == "NetApiBufferFree";
}

void CheckNetApiFunction(const std::string& name) {
  if (!IsNetApiFunctionSupported(name)) throw EUnsupportedAPI(name);
}
