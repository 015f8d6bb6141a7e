/*
 * Checks which hits each kind of selection criterion lets through, how criteria describe
 * themselves, and how a list of them is stored. The fixture fills a small catalogue of aliases and
 * puts it in a recording context; most tests then build a criterion, prepare it, offer it hits and
 * unprepare it. Patterns and aliases are read during Prepare, so a criterion has to be prepared
 * again after its includes, its alias group or the catalogue change. Hits are built field by
 * field, because different kinds of criterion read different fields of the same hit.
 */
#include "model/selection/Criteria.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "model/hits/Hits.h"
#include "model/selection/Catalogues.h"
#include "model/selection/CriterionKinds.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profiles.h"
#include "model/selection/StringAliases.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/SelectionTesting.h"

namespace {

// ForceByName gives back the alias if the group has it and makes it otherwise, so repeated calls
// with one name gather several patterns under it: two calls for "Sales" leave one alias with alice
// and Bobby. The cast holds only for groups whose items are string aliases.
void AddCriterionAlias(TAliases& group, std::string_view name, std::string_view pattern) {
  static_cast<TStringAlias*>(group.ForceByName(name))->AddPattern(pattern);
}

template <class Kind>
TRef<Kind> NewCriterion(std::vector<std::string_view> includes,
                        TCriterionStyle style = TCriterionStyle::Include) {
  TRef<Kind> criterion = MakeRef<Kind>();
  criterion->SetEnabled(true);
  criterion->SetStyle(style);
  for (std::string_view text : includes) criterion->Includes().Add(text);
  return criterion;
}

// Clear runs before the setters; the other way round it would wipe the source just stored.
TRef<THit> UserHit(std::string_view source) {
  TRef<THit> hit = MakeRef<THit>();
  hit->Clear();
  hit->SetSource(source);
  return hit;
}

// The sender goes into the hit's source and the recipient into its destination, the same fields
// that hold the user and the site of a web hit.
TRef<THit> Mail(std::string_view from, std::string_view to) {
  TRef<THit> hit = UserHit(from);
  hit->SetProtocol(kProtocolSMTP);
  hit->SetDestination(to);
  return hit;
}

// The catalogue of the department cases: Departments (relation Usernames,
// unknown "Miscellaneous") with Sales {alice, Bobby} and Support {Carl};
// Usernames maps bob to Bobby and carol to Carl. Neither uses wildcards, so
// criteria expand their aliases into patterns.
class Criteria : public ::testing::Test {
 protected:
  // Nothing here sets the relation or the unknown name of Departments; the tests below rely on
  // both being there already. Wildcards are switched off explicitly because they decide which way
  // a criterion works: without them aliases become patterns at Prepare, with them each value is
  // first mapped to an alias name.
  Criteria() {
    context_.catalogue = catalogue_.get();
    TAliases* departments = catalogue_->ForceGroup("Departments");
    AddCriterionAlias(*departments, "Sales", "alice");
    AddCriterionAlias(*departments, "Sales", "Bobby");
    AddCriterionAlias(*departments, "Support", "Carl");
    TAliases* users = catalogue_->ForceGroup("Usernames");
    AddCriterionAlias(*users, "Bobby", "bob");
    AddCriterionAlias(*users, "Carl", "carol");
    static_cast<TGroupAliases*>(departments)->SetWildcards(false);
    static_cast<TGroupAliases*>(users)->SetWildcards(false);
  }

  // Each user's result through a prepared criterion.
  std::string Passing(TCriterion& criterion, std::vector<std::string_view> users) {
    // Every accepted user is followed by a space, so an accepted empty user still shows up, as a
    // lone extra space. Unprepare at the end lets a test change the same criterion and run it
    // again.
    criterion.Prepare();
    std::string passing;
    for (std::string_view user : users) {
      if (criterion.Accepts(*UserHit(user))) passing += std::string(user) + " ";
    }
    criterion.Unprepare();
    return passing;
  }

  // No test hands this context to a criterion, yet the department and profile criteria find their
  // catalogue and profiles through it.
  TRecordingContext context_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
};

// A pattern has to cover the whole value and ignores case: "B" matches "b", while "cb" matches
// neither pattern. Exclude style turns the answers round, so "cb" and the empty user pass, and the
// second space in "cb  " stands for the empty one.
TEST_F(Criteria, PatternsPassInIncludeStyleAndFailInExcludeStyle) {
  auto include = NewCriterion<TInputUsersCriterion>({"a*", "b"});
  EXPECT_EQ(Passing(*include, {"abc", "B", "cb", ""}), "abc B ");
  auto exclude = NewCriterion<TInputUsersCriterion>({"a*", "b"}, TCriterionStyle::Exclude);
  EXPECT_EQ(Passing(*exclude, {"abc", "B", "cb", ""}), "cb  ");
  // The unfinished set is accepted by Add and only raises an error in Prepare, where patterns are
  // compiled.
  auto bad = NewCriterion<TInputUsersCriterion>({"[z-"});
  EXPECT_ANY_THROW(bad->Prepare());
}

// Sales leads to alice and Bobby, and Bobby leads through Usernames to bob. The name carol leads
// to Carl, who belongs to Support, and dave belongs to nobody, so both are refused until the
// unknown name is chosen as well.
TEST_F(Criteria, AliasesExpandThroughRelationsAndUnknownInvertsTheSense) {
  auto sales = NewCriterion<TInputUsersCriterion>({"Sales"});
  sales->SetCatalogue(catalogue_.get());
  sales->SetAliases("Departments");
  // Sales' own name, its patterns, and Bobby's pattern through Usernames.
  EXPECT_EQ(Passing(*sales, {"alice", "bob", "Bobby", "Sales", "carol", "dave"}),
            "alice bob Bobby Sales ");

  // The unassigned values chosen too: everyone but the other departments.
  sales->Includes().Add("Miscellaneous");
  // With "Miscellaneous" included, dave passes because no department claims him, while carol, Carl
  // and Support stay out because Support does.
  EXPECT_EQ(Passing(*sales, {"alice", "bob", "carol", "Carl", "Support", "dave"}), "alice bob dave ");

  // A group name that the catalogue lacks leaves raw values.
  sales->SetAliases("Nowhere");
  // Without a group both includes are plain text, so alice no longer passes, but a user literally
  // called "Sales" or "Miscellaneous" does.
  EXPECT_EQ(Passing(*sales, {"alice", "Sales", "Miscellaneous"}), "Sales Miscellaneous ");
}

// Sales in Departments gives alice and Bobby, Bobby in Usernames gives bob and Sales, and that
// Sales leads back to Departments, where it has been expanded already. Expansion has to stop there
// or Prepare would never return.
TEST_F(Criteria, LoopingRelationsEndTheExpansion) {
  auto* users = static_cast<TGroupAliases*>(catalogue_->FindGroup("Usernames"));
  users->SetRelation("Departments");  // Departments -> Usernames -> Departments
  // This alias shares its name with the department but sits in the other group. Since zed is
  // refused below, a name is looked up in the group that the chain has reached, not in every group
  // that knows it.
  AddCriterionAlias(*users, "Sales", "zed");
  AddCriterionAlias(*users, "Bobby", "Sales");  // would expand Sales again, and again
  auto sales = NewCriterion<TInputUsersCriterion>({"Sales"});
  sales->SetCatalogue(catalogue_.get());
  sales->SetAliases("Departments");
  EXPECT_EQ(Passing(*sales, {"alice", "bob", "zed"}), "alice bob ");
}

// With 3 groups, A0 gives A1 and B1, and each of those gives A2 and B2, so the last group is
// reached along 4 paths. With 64 groups there would be 2 to the power 63 paths, which is why an
// alias already expanded in a group must not be expanded there again.
TEST_F(Criteria, ALongLadderOfRelationsExpandsEachAliasOncePerGroup) {
  // L0 -> L1 -> ... : in each group but the last, Ai and Bi both name the
  // next group's two aliases, so the paths through the chain double at every
  // link; the last group's aliases name the leaves. The longest chain an
  // accessor follows (64 groups) could not finish if each path were walked.
  for (int groups : {3, static_cast<int>(TGroupAccess::kMaxChain)}) {
    SCOPED_TRACE(groups);
    // Each round has a catalogue of its own, given to the criterion directly, so neither the
    // fixture's groups nor the previous ladder can take part.
    auto catalogue = MakeRef<TCatalogue>();
    for (int i = 0; i < groups; ++i) {
      auto* group = static_cast<TGroupAliases*>(catalogue->ForceGroup("L" + std::to_string(i)));
      group->SetWildcards(false);
      const std::string next = std::to_string(i + 1);
      // The last group gets no relation, which ends the chain; its patterns are plain leaf values.
      if (i + 1 < groups) group->SetRelation("L" + next);
      for (std::string_view name : {"A", "B"}) {
        const std::string alias = std::string(name) + std::to_string(i);
        if (i + 1 < groups) {
          static_cast<TStringAlias*>(group->ForceByName(alias))->AddPattern("A" + next);
          static_cast<TStringAlias*>(group->ForceByName(alias))->AddPattern("B" + next);
        } else {
          static_cast<TStringAlias*>(group->ForceByName(alias))->AddPattern("leaf-" + alias);
        }
      }
    }
    auto chosen = NewCriterion<TInputUsersCriterion>({"A0"});
    chosen->SetCatalogue(catalogue.get());
    chosen->SetAliases("L0");

    const std::string last = std::to_string(groups - 1);
    // One number past the last group, so no alias has this name and it must be refused. B0 must be
    // refused too: it stands beside the chosen A0 and nothing leads to it.
    const std::string beyond = "A" + std::to_string(groups);
    const std::string leaf_a = "leaf-A" + last;
    const std::string leaf_b = "leaf-B" + last;
    const std::string a_last = "A" + last;
    const std::string b_last = "B" + last;
    EXPECT_EQ(Passing(*chosen, {"A0", "B0", "A1", "B1", a_last, b_last, leaf_a, leaf_b, beyond}),
              "A0 A1 B1 A" + last + " B" + last + " leaf-A" + last + " leaf-B" + last + " ");
  }
}

TEST_F(Criteria, WildcardGroupsMapValuesThroughTheirChainFirst) {
  auto* sites = static_cast<TGroupAliases*>(catalogue_->ForceGroup("Sitenames"));
  sites->SetWildcards(true);
  AddCriterionAlias(*sites, "Search", "*.search.example");
  AddCriterionAlias(*sites, "Mail", "mail.example");
  auto search = NewCriterion<TInputSitesCriterion>({"Sea*"});
  search->SetCatalogue(catalogue_.get());
  search->SetAliases("Sitenames");
  search->Prepare();
  std::vector<std::string> passing;
  for (std::string_view site : {"www.search.example", "mail.example", "plain.example", "Seaside"}) {
    // Passing can't be used here, since it fills in the source while a sites criterion reads the
    // destination.
    TRef<THit> hit = MakeRef<THit>();
    hit->Clear();
    hit->SetDestination(site);
    if (search->Accepts(*hit)) passing.emplace_back(site);
  }
  search->Unprepare();
  EXPECT_EQ(passing, (std::vector<std::string>{"www.search.example", "Seaside"}));
}

// These criteria are given neither a catalogue nor an alias group; they take Departments from the
// context's catalogue. The source is mapped to its department before the includes are tested: bob
// becomes Sales, carol becomes Support and dave, who has none, becomes Miscellaneous.
TEST_F(Criteria, DepartmentsMapTheSourceAndNeedTheGroup) {
  for (bool input : {false, true}) {
    TRef<TCriterion> criterion;
    if (input) {
      criterion = NewCriterion<TInputDepartmentsCriterion>({"Sales", "Miscellaneous"});
    } else {
      criterion = NewCriterion<TDepartmentsCriterion>({"Sales", "Miscellaneous"});
    }
    EXPECT_EQ(Passing(*criterion, {"alice", "bob", "carol", "dave"}), "alice bob dave ") << input;
  }
  // The group made after the criterion reaches it at the next run.
  auto departments = NewCriterion<TDepartmentsCriterion>({"Sales"});
  TRef<TCatalogue> empty = MakeRef<TCatalogue>();
  // The context now points at a catalogue without a Departments group, and the criterion passes
  // nobody, not even alice. Once the group exists the next Prepare finds it, and dave passes
  // because this catalogue puts him in Sales.
  context_.catalogue = empty.get();
  EXPECT_EQ(Passing(*departments, {"alice", "dave"}), "");
  AddCriterionAlias(*empty->ForceGroup("Departments"), "Sales", "dave");
  EXPECT_EQ(Passing(*departments, {"alice", "dave"}), "dave ");
}

// Each criterion meets a mail from fred to mary and a web hit from mary to fred. That tells apart
// the kinds that look at both addresses of any hit from those that do so for mail only.
TEST_F(Criteria, InternetUsersAndEmailsTestBothAddressesOfAMail) {
  struct Case {
    TRef<TCriterion> criterion;
    bool fred_to_mary;
    bool mary_to_fred_web;
  };
  // Sets the style and moves the pointer into a reference to the base class, so that criteria of
  // different classes fit in one array.
  auto excluding = [](auto made) {
    made->SetStyle(TCriterionStyle::Exclude);
    return TRef<TCriterion>(made.release());
  };
  // Excluding fred, the analysis kinds refuse fred's mail because one address fails. On the web
  // hit TInternetUsersCriterion sees only mary and accepts, whereas TEmailsCriterion also sees
  // fred as destination and refuses. TInputEmailsCriterion accepts that same web hit, since mary
  // is an address that passes.
  Case cases[] = {
      // In exclude style the analysis side needs both addresses to pass...
      {excluding(NewCriterion<TInternetUsersCriterion>({"fred"})), false, true},
      {excluding(NewCriterion<TEmailsCriterion>({"fred"})), false, false},
      // ... the input side is content with the recipient.
      {excluding(NewCriterion<TInputInternetUsersCriterion>({"fred"})), true, true},
      {excluding(NewCriterion<TInputEmailsCriterion>({"fred"})), true, true},
      // In include style either address is enough; web hits test the source.
      {NewCriterion<TInternetUsersCriterion>({"fred"}), true, false},
      {NewCriterion<TInputInternetUsersCriterion>({"fred"}), true, false},
      {NewCriterion<TEmailsCriterion>({"fred"}), true, true},
  };
  for (Case& c : cases) {
    c.criterion->Prepare();
    EXPECT_EQ(c.criterion->Accepts(*Mail("fred", "mary")), c.fred_to_mary) << c.criterion->ClassName();
    // The addresses are swapped as well as the protocol, so fred is now found only in the
    // destination.
    TRef<THit> web = Mail("mary", "fred");
    web->SetProtocol(kProtocolHTTP);
    EXPECT_EQ(c.criterion->Accepts(*web), c.mary_to_fred_web) << c.criterion->ClassName();
    c.criterion->Unprepare();
  }
}

// The import's profiles criterion classifies hits that have no category
// with the application's profiles: News (news) and Shop (shop, except sale).
TEST_F(Criteria, InputProfilesClassifyHitsWithoutACategory) {
  // The criterion isn't handed these profiles; it reaches them through the context, which holds a
  // plain pointer. The local reference keeps them alive while the cases run.
  TRef<TProfiles> profiles = MakeRef<TProfiles>();
  profiles->AddInclude("News", "news");
  profiles->AddInclude("Shop", "shop");
  profiles->AddExclude("Shop", "sale");
  context_.profiles = profiles.get();
  auto web = [](std::string_view site, std::string_view path, std::string_view category = {}) {
    TRef<THit> hit = MakeRef<THit>();
    hit->Clear();
    hit->SetProtocol(kProtocolHTTP);
    hit->SetDestination(site);
    hit->SetResource(path);
    hit->SetCategory(category);
    return hit;
  };
  // "/sale" matches Shop's include and its exclude, and the exclude wins, which leaves it
  // Miscellaneous. The third hit would be Shop by its address, but a category already present is
  // kept.
  const TRef<THit> hits[] = {
      web("www.shop.example", "/cart"),             // Shop
      web("www.shop.example", "/sale"),             // Miscellaneous
      web("www.shop.example", "/cart", "Sport"),    // its own category
      Mail("fred", "mary"),                         // the subject: News
  };
  // A mail has its subject in the resource field, and that text is what matches the News profile.
  hits[3]->SetResource("news of the day");
  struct Case {
    TRef<TCriterion> criterion;
    std::string_view passing;  // one mark per hit
  };
  auto excluding = [](auto made) {
    made->SetStyle(TCriterionStyle::Exclude);
    return TRef<TCriterion>(made.release());
  };
  // The marks follow the order of the hits: "x-x-" accepts the first and third. In the last case
  // "S*" refuses both Shop and Sport and "News" refuses the mail, so only the Miscellaneous hit is
  // left.
  Case cases[] = {
      {NewCriterion<TInputProfilesCriterion>({"Shop", "Sport"}), "x-x-"},
      {NewCriterion<TInputProfilesCriterion>({"Miscellaneous"}), "-x--"},
      {excluding(NewCriterion<TInputProfilesCriterion>({"News", "S*"})), "-x--"},
  };
  for (Case& c : cases) {
    c.criterion->Prepare();
    std::string passing;
    for (const TRef<THit>& hit : hits) passing += c.criterion->Accepts(*hit) ? 'x' : '-';
    c.criterion->Unprepare();
    EXPECT_EQ(passing, c.passing) << "case " << &c - cases;
  }
}

// One hit carries a recognisable value in every field tested, and each criterion has to find its
// own. Several values are derived: the keywords have the plus sign turned into a space, the
// website domain keeps three labels because "co.uk" is a shared ending, and the sender domain is
// the part after the at sign.
TEST_F(Criteria, EachKindTestsItsField) {
  TRef<THit> hit = MakeRef<THit>();
  hit->Clear();
  hit->SetProtocol(kProtocolHTTP);
  hit->SetStatus(kStatusCached);
  // Read as 16 unsigned bits, -1 becomes 65535, the text the status code criteria are expected to
  // see.
  hit->SetStatusCode(-1);  // read unsigned
  hit->SetSource("fred@home.example");
  hit->ApplyURL("http://www.shop.example.co.uk/cart/list.php?q=red+shoes");
  hit->SetAgent("Browser/1");
  hit->SetReferer("http://ref.example/");
  hit->SetMethod("GET");
  hit->SetCategory("Shopping");
  hit->SetSourceAddress(0x0A000001u);
  hit->SetDestinationAddress(0xC0A80102u);
  hit->SetSourcePort(1234);
  hit->SetDestinationPort(80);
  struct Case {
    TRef<TCriterion> criterion;
    std::string_view value;
  };
  const Case cases[] = {
      {MakeRef<TUsersCriterion>(), "fred@home.example"},
      {MakeRef<TInputUsersCriterion>(), "fred@home.example"},
      {MakeRef<TSitesCriterion>(), "www.shop.example.co.uk"},
      {MakeRef<TInputSitesCriterion>(), "www.shop.example.co.uk"},
      {MakeRef<TProtocolsCriterion>(), "Web"},
      {MakeRef<TStatusesCriterion>(), "Cached"},
      {MakeRef<TProfilesCriterion>(), "Shopping"},
      {MakeRef<TUserAddressesCriterion>(), "10.0.0.1"},
      {MakeRef<TInputUserAddressesCriterion>(), "10.0.0.1"},
      {MakeRef<TUserPortsCriterion>(), "1234"},
      {MakeRef<TSiteAddressesCriterion>(), "192.168.1.2"},
      {MakeRef<TInputSiteAddressesCriterion>(), "192.168.1.2"},
      {MakeRef<TSitePortsCriterion>(), "80"},
      {MakeRef<TResourcesCriterion>(), "/cart/list.php"},
      {MakeRef<TInputResourcesCriterion>(), "/cart/list.php"},
      {MakeRef<TQueriesCriterion>(), "q=red+shoes"},
      {MakeRef<TInputQueriesCriterion>(), "q=red+shoes"},
      {MakeRef<TKeywordsCriterion>(), "red shoes"},
      {MakeRef<TInputKeywordsCriterion>(), "red shoes"},
      {MakeRef<TBrowsersCriterion>(), "Browser/1"},
      {MakeRef<TInputBrowsersCriterion>(), "Browser/1"},
      {MakeRef<TWebsiteDomainsCriterion>(), "example.co.uk"},
      {MakeRef<TInputWebsiteDomainsCriterion>(), "example.co.uk"},
      {MakeRef<TSenderDomainsCriterion>(), "home.example"},
      {MakeRef<TInputSenderDomainsCriterion>(), "home.example"},
      {MakeRef<TRecipientDomainsCriterion>(), "www.shop.example.co.uk"},
      {MakeRef<TInputRecipientDomainsCriterion>(), "www.shop.example.co.uk"},
      {MakeRef<TSuffixDomainsCriterion>(), "uk"},
      {MakeRef<TInputSuffixDomainsCriterion>(), "uk"},
      {MakeRef<TStatusCodesCriterion>(), "65535"},
      {MakeRef<TInputStatusCodesCriterion>(), "65535"},
      {MakeRef<TMethodsCriterion>(), "GET"},
      {MakeRef<TInputMethodsCriterion>(), "GET"},
      {MakeRef<TReferersCriterion>(), "http://ref.example/"},
      {MakeRef<TInputReferersCriterion>(), "http://ref.example/"},
      {MakeRef<TExtensionCriterion>(), ".php"},
      {MakeRef<TInputExtensionCriterion>(), ".php"},
      {MakeRef<TCachedCriterion>(), "Cached"},
      {MakeRef<TInputCachedCriterion>(), "Cached"},
      {MakeRef<TBlockedCriterion>(), "Not blocked"},
      {MakeRef<TInputBlockedCriterion>(), "Not blocked"},
      {MakeRef<TSuccessCriterion>(), "Successful"},
      {MakeRef<TInputSuccessCriterion>(), "Successful"},
  };
  // Accepting the exact value isn't proof enough, since a criterion that accepted everything would
  // pass too. The second run therefore adds an "x" to the value and expects a refusal. The
  // includes are cleared in between, or the first value would still match.
  for (const Case& c : cases) {
    c.criterion->Includes().Add(c.value);
    c.criterion->Prepare();
    EXPECT_TRUE(c.criterion->Accepts(*hit)) << c.criterion->ClassName();
    c.criterion->Unprepare();
    c.criterion->Includes().Clear();
    c.criterion->Includes().Add(std::string(c.value) + "x");
    c.criterion->Prepare();
    EXPECT_FALSE(c.criterion->Accepts(*hit)) << c.criterion->ClassName();
    c.criterion->Unprepare();
  }
}

TEST_F(Criteria, NamesTitlesAndDescriptions) {
  std::string name;
  MakeRef<TCriterion>()->GetName(name);
  EXPECT_EQ(name, "");
  MakeRef<TInputBrowsersCriterion>()->GetName(name);
  EXPECT_EQ(name, "Browsers");
  auto names = MakeRef<TAdvStrings>();
  MakeRef<TUsersCriterion>()->GetSummaryNames(*names);
  EXPECT_EQ(names->GetAsText(), "Users\r\nSenders");
  // GetSummaryNames replaces what the list held: the two names from the users criterion are gone
  // afterwards.
  MakeRef<TQueriesCriterion>()->GetSummaryNames(*names);
  EXPECT_EQ(names->GetAsText(), "Queries");

  // Includes are kept sorted and without duplicates, so three additions are described as two
  // values.
  auto users = NewCriterion<TUsersCriterion>({"mary", "fred", "fred"});
  EXPECT_EQ(users->GetDescription(), "include: fred, mary");
  // A value that is already included isn't added to the excludes. Only tom arrives there, and fred
  // still appears in the list's description further down.
  users->ExcludeValue("fred");
  users->ExcludeValue("tom");
  EXPECT_EQ(users->Excludes().GetAsText(), "tom");

  auto criteria = MakeRef<TCriteria>();
  criteria->SetCatalogue(catalogue_.get());
  // The list takes over the criterion, and users must not be used after release.
  criteria->Add(users.release());
  TCriterion* sites = criteria->ForceCriterion(TSitesCriterion::ClassInfo());
  EXPECT_EQ(sites->Catalogue(), catalogue_.get());
  EXPECT_FALSE(sites->IsActive());  // no includes
  // Asking again for a class that the list already holds returns the same criterion but empties
  // its offered values, while the criterion keeps its place at index 1.
  sites->Values().Add("offered");
  EXPECT_EQ(criteria->ForceCriterion(TSitesCriterion::ClassInfo()), sites);
  EXPECT_EQ(sites->Values().Count(), 0);
  EXPECT_EQ(criteria->IndexOfClass(TSitesCriterion::ClassInfo()), 1);
  // The search goes by exact class, so the input variant of the sites criterion isn't found.
  EXPECT_EQ(criteria->IndexOfClass(TInputSitesCriterion::ClassInfo()), -1);
  sites->SetEnabled(true);
  sites->SetStyle(TCriterionStyle::Exclude);
  sites->Includes().Add("*.example");
  EXPECT_EQ(criteria->GetDescription(),
            "Users / Senders include: fred, mary; Sites / Recipients exclude: *.example");
  EXPECT_EQ(criteria->GetNames(), "Users / Senders, Sites / Recipients");

  sites->SetAliases("Sitenames");
  // Clear drops the alias group and the includes but leaves the style as it was.
  sites->Clear();
  EXPECT_EQ(sites->Aliases(), "");
  EXPECT_EQ(sites->Includes().Count(), 0);
  EXPECT_EQ(sites->Style(), TCriterionStyle::Exclude);
}

// The first criterion has its fields set and the other two are left as the list made them, so both
// filled and default criteria pass through the binary and the XML format. Order, concrete class,
// style and excludes must survive, while the offered values are not stored.
TEST_F(Criteria, AListIsStoredAndReadBackWithItsCriteria) {
  auto criteria = MakeRef<TCriteria>();
  criteria->SetEnabled(true);
  auto users = NewCriterion<TInputUsersCriterion>({"fred", "a*"}, TCriterionStyle::Exclude);
  users->SetAliases("Usernames");
  users->Excludes().Add("tom");
  users->Values().Add("not stored");
  criteria->Add(users.release());
  criteria->ForceCriterion(TEmailsCriterion::ClassInfo());
  criteria->ForceCriterion(TInputProfilesCriterion::ClassInfo());
  const std::pair<TAdvClass, TAdvClass> filers[] = {
      {&TAdvWriter::ClassInfo(), &TAdvReader::ClassInfo()},
      {&TAdvXMLWriter::ClassInfo(), &TAdvXMLReader::ClassInfo()}};
  for (const auto& [writer, reader] : filers) {
    SCOPED_TRACE(writer->name);
    TRef<TCriteria> loaded = RoundTrip(*criteria, writer, reader);
    ASSERT_EQ(loaded->GetCount(), 3);
    TCriterion* read = loaded->GetCriterion(0);
    EXPECT_STREQ(read->ClassName(), "TInputUsersCriterion");
    EXPECT_TRUE(read->Enabled());
    EXPECT_EQ(read->Aliases(), "Usernames");
    EXPECT_EQ(read->Includes().GetAsText(), "a*, fred");
    EXPECT_EQ(read->Excludes().GetAsText(), "tom");
    EXPECT_EQ(read->Values().Count(), 0);
    EXPECT_EQ(read->Style(), TCriterionStyle::Exclude);
    EXPECT_STREQ(loaded->GetCriterion(1)->ClassName(), "TEmailsCriterion");
    EXPECT_STREQ(loaded->GetCriterion(2)->ClassName(), "TInputProfilesCriterion");
    // Had loading lost the sorted state, "b" would land at the end instead of between the other
    // two.
    read->Includes().Add("b");  // still sorted after loading
    EXPECT_EQ(read->Includes().GetAsText(), "a*, b, fred");
  }
}

}  // namespace
