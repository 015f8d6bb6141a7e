/*
 * Checks the look-up of IP addresses found among summary names and the storing of the answers as
 * aliases in a kind. A table or a lambda plays the reverse resolver, so the answers are fixed by
 * the test. A run needs its names, resolver and alias kind in place first, then Reset and Run; the
 * tests afterwards read the actions, counts, synopsis and kind. The workers call the resolver from
 * their own threads, so what it records is locked or atomic.
 */
#include "app/imports/ResolveActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/modules/ResolveModules.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/support/AdvNetworks.h"
#include "model/selection/StringAliases.h"
#include "model/summaries/SummaryHashes.h"
#include "tests/app/modules/ModuleTesting.h"
#include "tests/model/selection/AliasTesting.h"

namespace {

using TAnswers = std::map<std::string, std::string>;

// Answers from a table of dotted addresses, records what it was asked and
// on which thread.
class TTableResolver {
 public:
  explicit TTableResolver(TAnswers answers) : answers_(std::move(answers)) {}

  // The returned function holds a bare pointer to this table, so the table must outlive the runs
  // that use it. The address is turned to host order before it is printed. An address without a
  // row is still recorded as asked and gives an empty string, which stands for no answer.
  TReverseResolver Bind() {
    return [this](uint32_t network_order) {
      const std::string dotted = IPToString(NetToHostLong(network_order));
      std::lock_guard<std::mutex> lock(mutex_);
      asked_.insert(dotted);
      threads_.insert(std::this_thread::get_id());
      const auto found = answers_.find(dotted);
      return found != answers_.end() ? found->second : std::string();
    };
  }
  std::set<std::string> Asked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }
  std::size_t Threads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_.size();
  }

 private:
  std::map<std::string, std::string> answers_;
  mutable std::mutex mutex_;
  std::set<std::string> asked_;
  std::set<std::thread::id> threads_;
};

class ResolveEngineTest : public ::testing::Test {
 protected:
  // The kind's name contains angle brackets so that the synopsis checks also prove the escaping,
  // as in "Hosts &lt;lab&gt;". The callback raises the guard on true and lowers it on false, so
  // one complete store leaves guard at 0 and guard_calls at 2.
  ResolveEngineTest() {
    kind_->SetName("Hosts <lab>");
    module_->Engine().SetOnSharedFilesUpdating([this](bool updating) {
      context_.guard += updating ? 1 : -1;
      ++context_.guard_calls;
      // The kind is stored only after every worker has ended.
      if (updating) workers_done_at_guard_ = resolver_calls_.load();
    });
    module_->SetSummaries(names_.get());
  }

  void Names(const std::vector<std::string>& names) {
    names_->Reset();
    for (const std::string& name : names) names_->Force(name);
  }
  // Wraps the table so that each look-up is counted before it is answered. resolver_calls_ is not
  // set back here, so it adds up over several runs in one test.
  bool Run(TTableResolver& resolver) {
    module_->Engine().SetResolver([this, bound = resolver.Bind()](uint32_t address) {
      ++resolver_calls_;
      return bound(address);
    });
    module_->SetAliases(kind_.get());
    module_->Reset();
    return module_->Run();
  }
  std::vector<int32_t> EntriesPerAction() const {
    std::vector<int32_t> counts;
    TResolveEngine& engine = module_->Engine();
    for (int32_t i = 0; i < engine.Actions()->Count(); ++i) {
      counts.push_back(engine.GetResolveAction(i)->List().Count());
    }
    return counts;
  }

  // Context, kind and names are declared before the module and so are destroyed after it, which
  // matters because the module is handed plain pointers to them.
  TGuardedContext context_;
  TRef<TStringAliases> kind_ = MakeRef<TStringAliases>();
  TRef<THashSummaries> names_ = MakeRef<THashSummaries>();
  TRef<TResolveModule> module_ = MakeRef<TResolveModule>();
  std::atomic<int> resolver_calls_{0};
  // Stays at -1 until the guard is first raised, then holds how many look-ups had begun by that
  // moment.
  int workers_done_at_guard_ = -1;
};

TEST_F(ResolveEngineTest, LooksUpOnlyIPv4AddressesOneActionEachUpToFive) {
  TTableResolver resolver{TAnswers()};
  Names({"10.0.0.1", "10.0.0.2", "www.example.test", "0.0.0.0", "10.0.0", "10.0.0.256",
         "192.168.1.9"});
  EXPECT_TRUE(Run(resolver));
  EXPECT_EQ(resolver.Asked(), (std::set<std::string>{"10.0.0.1", "10.0.0.2", "192.168.1.9"}));
  // One action per name; the three addresses went to the first three.
  EXPECT_EQ(EntriesPerAction(), (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0}));

  Names({"10.0.1.1", "10.0.1.2", "10.0.1.3", "10.0.1.4", "10.0.1.5"});
  EXPECT_TRUE(Run(resolver));
  EXPECT_EQ(EntriesPerAction(), (std::vector<int32_t>(5, 1)));
  EXPECT_EQ(module_->Engine().GetDoneCount(), 5);
  EXPECT_EQ(module_->Progress(), 1.0);
}

TEST_F(ResolveEngineTest, SpreadsAHundredAddressesOverThirtyTwoWorkers) {
  TAnswers answers;
  std::vector<std::string> names;
  for (int i = 1; i <= 100; ++i) {
    names.push_back("10.0.2." + std::to_string(i));
    answers[names.back()] = "host" + std::to_string(i) + ".example";
  }
  TTableResolver resolver(answers);
  Names(names);
  EXPECT_TRUE(Run(resolver));
  // 100 addresses over 32 actions make 3 each with 4 left over, and the first four actions take
  // those: 4 × 4 + 28 × 3 = 100.
  std::vector<int32_t> expected(32, 3);
  std::fill(expected.begin(), expected.begin() + 4, 4);
  EXPECT_EQ(EntriesPerAction(), expected);
  EXPECT_EQ(resolver.Asked().size(), 100u);
  // Only more than one thread is demanded, since the id of an ended thread may be given to a later
  // one and the set can then hold fewer ids than there were workers.
  EXPECT_GT(resolver.Threads(), 1u);
  EXPECT_EQ(module_->Engine().GetResolvedCount(), 100);
  EXPECT_EQ(kind_->GetCount(), 100);
  EXPECT_EQ(SynopsisText(*module_), "12:<b>100</b> addresses were resolved into <b>Hosts &lt;lab&gt;.</b>\n");
}

TEST_F(ResolveEngineTest, RecordsHostNamesOnlyWhereTheyChangeTheKind) {
  AppendAlias(*kind_, "mail.example", {"10.0.3.1"});
  // Taken after the alias is set up, so that only publications made by the run are compared.
  const int publications_before = context_.publications;
  TTableResolver resolver(TAnswers{
      {"10.0.3.1", "other.example"},          // covered exactly already
      {"10.0.3.2", "mail.example"},           // joins the alias
      {"10.0.3.4", "<script>.example"},       // not a host name
      {"10.0.3.5", std::string(254, 'a')},    // too long for one
      {"10.0.3.6", "two words.example"},
  });                                         // 10.0.3.3: no answer
  Names({"10.0.3.1", "10.0.3.2", "10.0.3.3", "10.0.3.4", "10.0.3.5", "10.0.3.6"});
  EXPECT_TRUE(Run(resolver));
  EXPECT_EQ(AliasLines(*kind_), "mail.example: 10.0.3.1, 10.0.3.2\n");
  EXPECT_EQ(module_->Engine().GetResolvedCount(), 1);
  EXPECT_EQ(SynopsisText(*module_), "12:<b>1</b> address was resolved into <b>Hosts &lt;lab&gt;.</b>\n");
  // Stored with the notifications held back, after the workers, and
  // announced once when they were let through.
  EXPECT_EQ(context_.guard_calls, 2);
  EXPECT_EQ(context_.guard, 0);
  // All six look-ups had been made when the guard went up, so nothing was stored while a worker
  // could still be asking.
  EXPECT_EQ(workers_done_at_guard_, 6);
  EXPECT_EQ(context_.publications, publications_before + 1);

  TTableResolver two(TAnswers{{"10.0.4.1", "a.example"}, {"10.0.4.2", "b.example"}});
  Names({"10.0.4.1", "10.0.4.2"});
  EXPECT_TRUE(Run(two));
  EXPECT_EQ(SynopsisText(*module_), "12:<b>2</b> addresses were resolved into <b>Hosts &lt;lab&gt;.</b>\n");

  // Asked again, nothing changes.
  EXPECT_TRUE(Run(two));
  EXPECT_EQ(SynopsisText(*module_), "12:<b>No addresses were resolved.</b>\n");
}

// Sets the module up by hand because Run would give it the kind. The refusal comes before any
// look-up and before the guard is raised.
TEST_F(ResolveEngineTest, WithoutAnAliasKindLooksNothingUp) {
  TTableResolver resolver(TAnswers{{"10.0.5.1", "a.example"}});
  Names({"10.0.5.1"});
  module_->Engine().SetResolver(resolver.Bind());
  module_->SetAliases(nullptr);
  module_->Reset();
  EXPECT_FALSE(module_->Run());
  EXPECT_EQ(SynopsisText(*module_),
            "10:<b>You must choose which alias to resolve IP addresses into.</b>\n");
  EXPECT_TRUE(resolver.Asked().empty());
  EXPECT_EQ(context_.guard_calls, 0);
}

TEST_F(ResolveEngineTest, AStopEndsEachWorkerAfterItsLookUpAndKeepsWhatWasFound) {
  std::vector<std::string> names;
  TAnswers answers;
  // Shared among 32 workers, 96 addresses are three each, so a worker that ignored the stop would
  // have more to ask.
  for (int i = 1; i <= 96; ++i) {
    names.push_back("10.0.6." + std::to_string(i));
    answers[names.back()] = "slow" + std::to_string(i) + ".example";
  }
  TTableResolver table(answers);
  Names(names);
  TReverseResolver bound = table.Bind();
  // Each look-up lasts until the user has stopped (bounded), however slowly
  // the machine runs: a worker that begins another one after it ignored the stop.
  auto stopped = std::make_shared<std::atomic<bool>>(false);
  // The call is counted before the wait, as the idle handler stops the run only once it sees a
  // look-up begun. The ten seconds keep the test from hanging if no stop comes.
  module_->Engine().SetResolver([this, bound, stopped](uint32_t address) {
    ++resolver_calls_;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stopped->load() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bound(address);
  });
  // A look-up has begun: the user stops.
  module_->SetOnIdle([this, stopped] {
    if (resolver_calls_.load() > 0 && !stopped->load()) {
      // Stop must come before the flag: set the other way round, a look-up could return before the
      // stop was known and its worker could rightly begin another.
      module_->Stop();
      stopped->store(true);
    }
  });
  module_->SetAliases(kind_.get());
  module_->Reset();
  EXPECT_FALSE(module_->Run());
  const int asked = resolver_calls_.load();
  EXPECT_GT(asked, 0);
  // No worker began a second look-up after the stop.
  EXPECT_LE(asked, TResolveModule::kMaxResolveActions);
  EXPECT_LT(asked, 96);
  // Look-ups already begun are finished and their answers stored, so the interrupted run, though
  // it returns false, resolves exactly as many as were asked.
  EXPECT_EQ(module_->Engine().GetResolvedCount(), asked);
  EXPECT_EQ(kind_->GetCount(), asked);
  const std::string text = SynopsisText(*module_);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "10:Resolution was interrupted by the user.\n");
  // How many were resolved depends on timing, so only the part of the line common to one and to
  // several addresses is sought.
  EXPECT_NE(text.find("resolved into <b>Hosts &lt;lab&gt;.</b>"), std::string::npos) << text;
}

TEST_F(ResolveEngineTest, AFailingLookUpFindsNothingAndTheOthersGoOn) {
  Names({"10.0.7.1", "10.0.7.2"});
  module_->Engine().SetResolver([](uint32_t address) -> std::string {
    // The exception must end neither the worker's run nor the other look-up: it counts as no
    // answer, and Run still returns true.
    if (IPToString(NetToHostLong(address)) == "10.0.7.1") throw std::runtime_error("resolver");
    return "fine.example";
  });
  module_->SetAliases(kind_.get());
  module_->Reset();
  EXPECT_TRUE(module_->Run());
  EXPECT_EQ(AliasLines(*kind_), "fine.example: 10.0.7.2\n");
}

}  // namespace
