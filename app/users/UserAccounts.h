#pragma once

// The domain controller and the network-management calls the users import
// was designed around, as this system offers them: the domain controller is
// found through the DNS service records of the logon domain; the members of
// a group come from the name service (TMemberIterator); the other calls
// raise EUnsupportedAPI "Not supported on this platform." with their name.

#include <string>

#include "platform/ServiceRecords.h"

// The domain controller of the logon domain (GetLogonDomain), asked through
// `query`, without leading backslashes; empty when none is found.
std::string GetDomainControllerName(const platform::TServiceQuery& query);
// The same through the system's resolver.
std::string GetDomainControllerName();

// The eleven network-management functions by name.
inline constexpr const char* kNetApiFunctionNames[] = {
    "NetUserEnum",       "NetUserGetInfo",          "NetUserGetGroups",   "NetUserGetLocalGroups",
    "NetGroupEnum",      "NetLocalGroupEnum",       "NetGroupGetUsers",   "NetLocalGroupGetMembers",
    "NetGetDCName",      "NetApiBufferFree",        "NetQueryDisplayInformation"};

// The calls that have a stand-in here: NetGetDCName (GetDomainControllerName),
// NetGroupGetUsers (TMemberIterator) and NetApiBufferFree (nothing to free).
bool IsNetApiFunctionSupported(const std::string& name);
// Raises EUnsupportedAPI for a call without a stand-in; nothing otherwise.
void CheckNetApiFunction(const std::string& name);
