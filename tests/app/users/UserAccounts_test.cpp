/*
 * Checks that the support query and the throwing check agree for each listed function name, and
 * that the domain controller look-up asks its resolver for the logon domain's service record.
 */
#include "app/users/UserAccounts.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvNetworks.h"

namespace {

TEST(UserAccounts, OnlyTheCallsWithAStandInAreSupported) {
  int unsupported = 0;
  for (const char* name : kNetApiFunctionNames) {
    SCOPED_TRACE(name);
    if (IsNetApiFunctionSupported(name)) {
      EXPECT_NO_THROW(CheckNetApiFunction(name));
      continue;
    }
    ++unsupported;
    try {
      CheckNetApiFunction(name);
      ADD_FAILURE() << "no failure";
    } catch (const EUnsupportedAPI& failure) {
      EXPECT_EQ(failure.Reason(), "Not supported on this platform.");
      EXPECT_EQ(failure.MethodName(), name);
    }
  }
  EXPECT_EQ(unsupported, 8);
}

TEST(UserAccounts, AsksTheLogonDomainsServiceRecordsOnly) {
  std::string asked;
  // The resolver's empty answer must come back unchanged as the result.
  const std::string found = GetDomainControllerName([&asked](const std::string& name) {
    asked = name;
    return std::string();
  });
  EXPECT_EQ(found, "");
  const std::string domain = GetLogonDomain();
  // Without a logon domain the expected name is empty, which also holds if the resolver is not
  // called.
  EXPECT_EQ(asked, domain.empty() ? "" : "_ldap._tcp.dc._msdcs." + domain);
}

}  // namespace
