/*
 * Runs short lists of mail and web hits through the summary collections for addresses, senders,
 * recipients, subjects and internet users, and compares printed text with literals. Each TMail row
 * is turned into a hit by FillMail, and TMailDimensions passes that hit to the collections whose
 * protocol mask takes it. Destinations must be interned in the storage before hits are added,
 * because the hit carries the destination's index besides its text. Prepare comes before the first
 * hit and Complete after the last, and only then do the tests read names, counts, filters,
 * overview rows or views.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/storage/Storages.h"
#include "model/summaries/Emails.h"
#include "model/summaries/InternetUsers.h"
#include "model/summaries/MailViews.h"
#include "model/summaries/Senders.h"
#include "model/summaries/Subjects.h"
#include "tests/model/summaries/SummaryPrinter.h"
#include "tests/model/summaries/SummaryViewsTesting.h"

namespace {

// One hit in the order the tests' brace lists use. For mail, `resource` carries the subject. The
// pointers are not owned, and the tests pass string literals.
struct TMail {
  uint8_t protocol;
  const char* source;
  const char* destination;
  uint32_t bytes_in;
  uint32_t bytes_out;
  const char* resource = "";
};

// One hit object is refilled for mail after mail, so Clear comes first and nothing of the previous
// mail stays behind. The date is in days, the half being noon, and is the same for each mail.
void FillMail(THit& hit, const TMail& mail) {
  hit.Clear();
  hit.SetProtocol(mail.protocol);
  hit.SetSource(mail.source);
  hit.SetDestination(mail.destination);
  hit.SetResource(mail.resource);
  hit.SetBytesIn(mail.bytes_in);
  hit.SetBytesOut(mail.bytes_out);
  hit.SetDateTime(45000.5);
}

// Every address with its two directions, by name.
std::string PrintEmails(TEmails& emails) {
  std::vector<const TEmail*> items;
  // The walk uses the collection's own cursor, which is why `emails` is not const and First must
  // come before More and Next.
  emails.First();
  while (emails.More()) items.push_back(static_cast<const TEmail*>(emails.Next()));
  // Sorting makes the text independent of the order in which the collection hands out its items.
  std::sort(items.begin(), items.end(),
            [](const TEmail* a, const TEmail* b) { return a->Name() < b->Name(); });
  std::string out;
  for (const TEmail* email : items) {
    // Hits() and GetCountedHits() are printed side by side because they differ here: an address
    // that sent one message and received one shows hits=0 but counted=2.
    out += std::string(email->Name()) + " hits=" + std::to_string(email->Hits()) +
           " sent=" + std::to_string(email->Sent()) +
           " received=" + std::to_string(email->Received()) +
           " in=" + std::to_string(email->Incoming()) +
           " out=" + std::to_string(email->Outgoing()) +
           " counted=" + std::to_string(email->GetCountedHits()) + "\n";
  }
  return out;
}

// The five mail dimensions fed the same hits; recipients over the
// destinations of `storage`.
struct TMailDimensions {
  TRef<TEmails> emails = MakeRef<TEmails>();
  TRef<TSenders> senders = MakeRef<TSenders>();
  TRef<TRecipients> recipients = MakeRef<TRecipients>();
  TRef<TSubjects> subjects = MakeRef<TSubjects>();
  TRef<TInternetUsers> internet_users = MakeRef<TInternetUsers>();

  // Recipients alone need the storage, as they work over its destinations. The tests declare the
  // storage before this object, so it is destroyed later.
  explicit TMailDimensions(TStorage* storage) { recipients->SetStorage(storage); }

  // Runs one whole pass: intern, Prepare, add each hit, Complete. `storage` must be the one given
  // to the constructor, or the indices set here would point into another dictionary.
  void Feed(const std::vector<TMail>& mails, TStorage& storage) {
    std::vector<TSummaries*> all = {emails.get(), senders.get(), recipients.get(), subjects.get(),
                                    internet_users.get()};
    // The storage's texts are interned before an analysis reads them.
    std::vector<int32_t> destinations;
    // Entry i belongs to mails[i]; the loop below relies on the two lists running in step.
    for (const TMail& mail : mails) destinations.push_back(storage.Destinations()->Intern(mail.destination));
    for (TSummaries* collection : all) collection->Prepare();
    auto hit = MakeRef<THit>();
    for (std::size_t i = 0; i < mails.size(); ++i) {
      const TMail& mail = mails[i];
      FillMail(*hit, mail);
      // Set after FillMail, since that starts by clearing the hit.
      hit->Block().DestinationIndex = static_cast<uint32_t>(destinations[i]);
      // Bit p of a mask stands for protocol p: shifting the mask right by mail.protocol brings
      // that bit to the lowest place, where `& 1` tests it. A web hit thus skips a collection that
      // has only mail bits.
      for (TSummaries* collection : all) {
        // As a level does: only the collections whose mask takes the protocol.
        if ((collection->Class().ProtocolMask() >> mail.protocol) & 1) collection->AddHit(*hit);
      }
    }
    for (TSummaries* collection : all) collection->Complete();
  }
};

// BeginUpdate opens the destinations for the Intern calls that Feed makes later.
TRef<TStorage> StorageWithDestinations() {
  auto storage = MakeRef<TStorage>();
  storage->Destinations()->BeginUpdate();
  return storage;
}

}  // namespace

TEST(MailDimensions, OneMessageCountsForEachParty) {
  auto storage = StorageWithDestinations();
  TMailDimensions mail(storage.get());
  mail.Feed({{kProtocolSMTP, "a@x.org", "b@y.org", 1000, 200},
             {kProtocolHTTP, "c@x.org", "www.example.com", 50, 5},
             {kProtocolSMTP, "d@x.org", "D@x.org", 30, 3}},
            *storage);
  EXPECT_EQ(PrintEmails(*mail.emails),
            "a@x.org hits=0 sent=1 received=0 in=1000 out=200 counted=1\n"
            "b@y.org hits=0 sent=0 received=1 in=200 out=1000 counted=1\n"
            "d@x.org hits=0 sent=1 received=1 in=33 out=33 counted=2\n");
  EXPECT_EQ(PrintSummary(*mail.senders),
            "Senders hits=0\n"
            "  a@x.org hits=1 in=1000 out=200 time=0\n"
            "  d@x.org hits=1 in=30 out=3 time=0\n");
  EXPECT_EQ(PrintSummary(*mail.recipients),
            "Recipients hits=0\n"
            "  b@y.org hits=1 in=1000 out=200 time=0\n"
            "  D@x.org hits=1 in=30 out=3 time=0\n");
  // The web hit counts for its user only; each message for both parties.
  EXPECT_EQ(PrintSummary(*mail.internet_users),
            "Internet Users hits=0\n"
            "  a@x.org hits=1 in=1000 out=200 time=0\n"
            "  b@y.org hits=1 in=1000 out=200 time=0\n"
            "  c@x.org hits=1 in=50 out=5 time=0\n"
            "  d@x.org hits=2 in=60 out=6 time=0\n");
  // The full text is the address as a link, with the mail scheme put in front of the name.
  EXPECT_EQ(mail.senders->Get("a@x.org")->GetFullText(), "mailto:a@x.org");
}

TEST(MailDimensions, SubjectsDropReplyAndForwardMarks) {
  auto storage = StorageWithDestinations();
  TMailDimensions mail(storage.get());
  // The second subject carries two marks, "FW: " and "RE: ", and both must go for it to meet the
  // first one under "budget".
  mail.Feed({{kProtocolSMTP, "a", "b", 1, 1, "Re: budget"},
             {kProtocolSMTP, "b", "a", 1, 1, "FW: RE: budget"},
             {kProtocolSMTP, "a", "c", 1, 1, "lunch"}},
            *storage);
  // The two messages left with "budget" merge into one item, so hits, in and out are each 1 + 1 =
  // 2.
  EXPECT_EQ(PrintSummary(*mail.subjects),
            "Subjects hits=0\n"
            "  budget hits=2 in=2 out=2 time=0\n"
            "  lunch hits=1 in=1 out=1 time=0\n");
}

// Each filter is made from the same item "b" and tried on hits where "b" stands as source, as
// destination or not at all. The mail a_to_b spells it "B", so accepting that hit also shows that
// case is ignored.
TEST(MailDimensions, FiltersTestTheRolesTheirDimensionCounts) {
  auto hit = MakeRef<THit>();
  const TMail a_to_b = {kProtocolSMTP, "a", "B", 10, 1};
  const TMail b_to_c = {kProtocolSMTP, "b", "c", 10, 1};
  const TMail a_to_c = {kProtocolSMTP, "a", "c", 10, 1};
  const TMail web_of_b = {kProtocolHTTP, "b", "a", 10, 1};
  const TMail web_to_b = {kProtocolHTTP, "a", "b", 10, 1};

  // The filters are built from an item's name, so one TEmail serves the four collections, whatever
  // item type they hold themselves.
  auto b = MakeRef<TEmail>();
  b->SetName("b");
  struct Case {
    const char* what;
    TRef<TFilter> filter;
    // Each hit is paired with whether the filter should accept it.
    std::vector<std::pair<TMail, bool>> hits;
  } cases[] = {
      {"e-mail address: either role", MakeRef<TEmails>()->Filter(*b),
       {{a_to_b, true}, {b_to_c, true}, {a_to_c, false}}},
      {"internet user: mail either way, other hits by source",
       MakeRef<TInternetUsers>()->Filter(*b),
       {{a_to_b, true}, {b_to_c, true}, {web_of_b, true}, {web_to_b, false}}},
      {"sender", MakeRef<TSenders>()->Filter(*b), {{a_to_b, false}, {b_to_c, true}}},
      {"recipient", MakeRef<TRecipients>()->Filter(*b), {{a_to_b, true}, {b_to_c, false}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.filter->Enabled());
    // The same hit is refilled for each pair, so the filter must judge it before the next
    // FillMail.
    for (const auto& [mail, accepted] : c.hits) {
      FillMail(*hit, mail);
      EXPECT_EQ(c.filter->Accepts(*hit), accepted) << mail.source << " > " << mail.destination;
    }
  }
  // Keyed dispatch reads the text the filter tests; a mail belongs to two
  // internet users, so theirs gives none.
  FillMail(*hit, a_to_b);
  std::string text;
  MakeRef<TRecipients>()->Filter(*b)->GetHitText(*hit, text);
  // The text comes from the hit, in its own spelling "B", not from the filter's "b".
  EXPECT_EQ(text, "B");
  EXPECT_FALSE(MakeRef<TInternetUsers>()->Filter(*b)->HasHitText());
  // An address can match as sender or as recipient, so this filter has no single text to offer
  // either.
  EXPECT_FALSE(MakeRef<TEmails>()->Filter(*b)->HasHitText());
}

// Captions are read right after AddPrimaries, without building the rows, so the senders' captions
// still hold "%s" where the noun will go. The addresses' captions name their roles outright and
// have no such place.
TEST(MailDimensions, OverviewRows) {
  auto metrics = MakeRef<TMetrics>();
  // With unit 0 the sizes below are printed in plain bytes, as in "2,424 B".
  metrics->SizeUnit = 0;
  metrics->ShowTotal = true;
  auto storage = StorageWithDestinations();
  struct Case {
    // The last two fields are the expected captions in row order, each followed by "|".
    const char* what;
    std::vector<TMail> mails;
    const char* emails;
    const char* senders;
  } cases[] = {
      {"messages with sizes",
       {{kProtocolSMTP, "a", "b", 1000, 200}},
       "Highest sender by number of messages|Highest recipient by message size|"
       "Highest sender by message size|Highest address by size transferred|"
       "Highest recipient by number of messages|",
       "Most active %s by number of messages sent|Highest %s by size of received messages|"
       "Highest %s by size of sent messages|Highest %s by size of transferred messages|"},
      {"messages without sizes: the senders' size rows go, the addresses' stay",
       {{kProtocolSMTP, "a", "b", 0, 0}},
       "Highest sender by number of messages|Highest recipient by message size|"
       "Highest sender by message size|Highest address by size transferred|"
       "Highest recipient by number of messages|",
       "Most active %s by number of messages sent|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets new collections, so no counts carry over; only the storage is shared.
    TMailDimensions mail(storage.get());
    mail.Feed(c.mails, *storage);
    // Takes the base type, so that it serves addresses and senders alike. Each call starts with an
    // empty TPrimaries, or the rows of the first collection would show up in the second's text.
    auto captions = [&](TSummaries& collection) {
      auto primaries = MakeRef<TPrimaries>();
      // The metrics go in before AddPrimaries, as they have a say in which rows are taken.
      primaries->SetMetrics(metrics.get());
      collection.AddPrimaries(*primaries);
      std::string out;
      for (int32_t i = 0; i < primaries->GetCount(); ++i) out += primaries->GetPrimary(i)->Caption + "|";
      return out;
    };
    EXPECT_EQ(captions(*mail.emails), c.emails);
    EXPECT_EQ(captions(*mail.senders), c.senders);
  }
  TMailDimensions mail(storage.get());
  // The bytes add up to 1000 + 200 + 10 + 2 = 1,212. Each message counts for its sender and its
  // recipient, so the total size is 2,424 B, while the message total stays at 2 and a, b and c
  // make three addresses.
  mail.Feed({{kProtocolSMTP, "a", "b", 1000, 200}, {kProtocolSMTP, "a", "c", 10, 2}}, *storage);
  auto overalls = MakeRef<TOveralls>();
  overalls->SetMetrics(metrics.get());
  overalls->Build(*mail.emails);
  overalls->SetupColumns();
  EXPECT_EQ(PrintTable(*overalls),
            "Type | Value\n"
            "Number of email addresses | 3\n"
            "Total messages | 2\n"
            "Total size of messages | 2,424 B\n");
}

// One message makes two rows with mirrored bytes: "a" has 1,000 in and 200 out, "b" the reverse.
// The footer adds both rows, so its total of 2,400 is twice the message's 1,200 bytes.
TEST(MailDimensions, EmailViewShowsBothDirections) {
  auto metrics = MakeRef<TMetrics>();
  metrics->SizeUnit = 0;
  metrics->ShowTotal = true;
  auto storage = StorageWithDestinations();
  TMailDimensions mail(storage.get());
  mail.Feed({{kProtocolSMTP, "a", "b", 1000, 200}}, *storage);
  auto view = MakeRef<TEmailView>();
  view->SetMetrics(metrics.get());
  // Bind gives the view its collection; ShowAll and SetupColumns follow, so that rows and columns
  // are in place before sorting and printing.
  view->Bind(mail.emails.get());
  view->ShowAll();
  view->SetupColumns();
  view->Sort(TEmailView::kNameColumn, 1);
  // Sorted by name, the shares are of the default value column, Received.
  EXPECT_EQ(PrintTable(*view),
            "# | Emails | Received | Incoming (B) | Sent | Outgoing (B) | Total (B) | % of Received\n"
            "1 | a | 0 | 1,000 | 1 | 200 | 1,200 | 0.0%\n"
            "2 | b | 1 | 200 | 0 | 1,000 | 1,200 | 100.0%\n"
            " | Total: 2 | 1 | 1,200 | 1 | 1,200 | 2,400 | 100.0%\n");

  auto senders = MakeRef<TSenderView>();
  senders->SetMetrics(metrics.get());
  senders->Bind(mail.senders.get());
  senders->ShowAll();
  senders->SetupColumns();
  // The sender view gives the inherited hits column a title of its own.
  EXPECT_EQ(senders->Columns()->GetColumn(TTotalView::kHitsColumn)->Title(), "Messages");
}
