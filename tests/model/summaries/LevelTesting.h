#pragma once

// Helpers of the level tests: a storage of a few hundred hits over three
// days (web, mail, file transfer and a damaged protocol code) written through
// the storage classes, the analysis of a storage into a level or path
// through one reused storage-bound hit, the drill-in the report module
// does, and a level printed as indented text.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "model/summaries/PageSummaries.h"
#include "model/summaries/Times.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/model/storage/StoredHits.h"
#include "tests/model/summaries/SummaryPrinter.h"

namespace level_testing {

inline constexpr int32_t kFirstDay = 45000;
inline constexpr int32_t kLastDay = 45002;

// Hit `n` of the sample log. Every tenth hit is mail, every tenth (offset
// 9) a file transfer, every fiftieth a damaged protocol code 12; the rest
// web, some of it secure. Four users, five sites, times spread over the day
// in runs so that sessions and page views form.
inline void FillSampleHit(THit& hit, int n) {
  hit.Clear();
  const int kind = n % 10;
  uint8_t protocol = kind == 6 ? kProtocolHTTPS : kProtocolHTTP;
  if (kind == 7 || kind == 8) protocol = kProtocolSMTP;
  if (kind == 9) protocol = kProtocolFTP;
  if (n % 50 == 49) protocol = 12;
  hit.SetProtocol(protocol);
  const int day = n % 3;
  const int second = 8 * 3600 + (n / 3) * 7 + (n / 30) * 900;
  hit.SetDateTime(kFirstDay + day + second / 86400.0);
  const std::string user = "user" + std::to_string(n % 4);
  if (protocol == kProtocolSMTP) {
    hit.SetSource(user + "@mail.example");
    hit.SetDestination(n % 3 ? "boss@corp.example" : "friend@home.example");
    hit.SetResource(n % 2 ? "RE: plans" : "lunch");
  } else {
    hit.SetSource(user);
    hit.ApplyURL("http://www.site" + std::to_string(n % 5) + ".example/p" + std::to_string(n % 7) +
                 (n % 3 ? ".html" : ".gif") + (n % 8 == 0 ? "?q=word" + std::to_string(n % 3) : ""));
  }
  hit.SetAgent("Browser/" + std::to_string(n % 3));
  hit.SetReferer(n % 2 ? "http://www.site0.example/" : "");
  hit.SetMethod(n % 6 ? "GET" : "POST");
  hit.SetStatus(n % 11 == 0 ? kStatusFailed : (n % 13 == 0 ? kStatusCached : kStatusSuccessful));
  hit.SetStatusCode(static_cast<int16_t>(n % 11 == 0 ? 404 : 200));
  hit.SetSourceAddress(0x0A000001u + static_cast<uint32_t>(n % 4));
  hit.SetDestinationAddress(0xC0A80001u + static_cast<uint32_t>(n % 5));
  hit.SetSourcePort(static_cast<uint16_t>(1024 + n % 3));
  hit.SetDestinationPort(protocol == kProtocolSMTP ? 25 : 80);
  hit.SetBytesIn(static_cast<uint32_t>(100 + n));
  hit.SetBytesOut(static_cast<uint32_t>(1000 + 10 * n));
  hit.SetDuration(static_cast<uint32_t>(n % 5));
  if (n % 40 == 0) hit.SetContentOffset(4 * n);
}

inline constexpr int kSampleHits = 300;

// A storage file of its own, closed after writing, holding the sample hits
// `n` with (n / 3) % `of` == `part`: parts share every day and user.
inline TRef<TStorage> WriteSampleStorage(const std::string& path, int part = 0, int of = 1) {
  return stored_hits::WriteStorage(path, kSampleHits, [&](THit& hit, int64_t n) {
    FillSampleHit(hit, static_cast<int>(n));
    if ((n / 3) % of != part) hit.SetProtocol(255);
  });
}

// The analysis of one storage into `root` (a level or path, prepared here):
// every hit store read into one reused hit bound to the storage; then
// Complete. The storage is opened and closed around it.
inline void Analyse(TSummary& root, TStorage& storage) {
  storage.Open();
  root.SetFirstDay(kFirstDay);
  root.SetLastDay(kLastDay);
  root.SetStorage(&storage);
  root.Prepare();
  auto hit = MakeRef<TTalladorHit>();
  stored_hits::ReadStoredHits(storage, *hit, [&](THit& read) { root.AddHit(read); });
  root.Complete();
  storage.Close();
}

// The drill-in of the report module: a level for `item` of `collection`
// (a collection of `current`), with the drilldowns `manager` offers once the
// user entered that dimension.
inline TRef<TLevel> DrillIn(TLevel& current, TSummaries& collection, TSummary& item,
                            TDrilldownManager& manager, bool show_hits = false) {
  auto level = MakeRef<TLevel>();
  level->SetName(item.Name());
  level->Selected().Add(TRef<TSummary>::Linked(&item).release());
  level->SetProtocolMask(collection.Class().ProtocolMask() & current.ProtocolMask());
  level->Selects().Inherit(current.Selects());
  level->Selects().Add(*collection.Filter(item));
  manager.EnterByInstance(&collection);
  for (int32_t i = 0; i < manager.Offered().Count(); ++i) {
    level->AddSummaries(*manager.Offered().GetDrilldown(i)->CreateSummaries());
  }
  level->SetShowSummaries(level->GetSummaryCount() > 0);
  level->SetShowHits(show_hits || level->GetSummaryCount() == 0);
  return level;
}

// A collection as SummaryPrinter prints it, each line of an item with a
// browsing time followed by " browsing=" and the milliseconds.
inline std::string PrintWithTimes(TSummaries& collection) {
  std::string out = "  " + collection.GetCaption() + " hits=" + std::to_string(collection.Hits()) + "\n";
  std::vector<std::pair<std::string, std::string>> lines;
  collection.First();
  while (collection.More()) {
    TSummary* item = collection.Next();
    std::string line = PrintSummary(*item, 2);
    if (const auto* time = AdvCast<const TTime>(item); time && !line.empty()) {
      line.insert(line.find('\n'), " browsing=" + std::to_string(time->GetBrowsingTime()));
    }
    lines.emplace_back(item->Name(), line);
  }
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    const int order = StringCompareInsensitive(a.first, b.first);
    return order != 0 ? order < 0 : a.second < b.second;
  });
  for (const auto& line : lines) out += line.second;
  return out;
}

// The level's name and hits, each collection, the kept hits (each one when
// `each_hit`) and the page views.
inline std::string PrintLevel(TLevel& level, bool each_hit = false) {
  std::string out = "Level " + std::string(level.Name()) + " hits=" + std::to_string(level.Hits()) + "\n";
  for (int32_t i = 0; i < level.GetSummaryCount(); ++i) out += PrintWithTimes(*level.GetSummary(i));
  const TKeptHits& kept = level.GetHits();
  out += "  Individual hits " + std::to_string(kept.Count()) +
         (kept.HasContent() ? " with content\n" : "\n");
  if (each_hit) {
    auto hit = MakeRef<THit>();
    for (int32_t i = 0; i < kept.Count(); ++i) {
      kept.Load(i, *hit);
      out += "    " + std::to_string(hit->GetDayNumber()) + " " + std::string(hit->Source()) + " " +
             std::string(hit->Destination()) + std::string(hit->Resource()) + " p" +
             std::to_string(hit->Protocol()) + " out=" + std::to_string(hit->BytesOut()) + "\n";
    }
  }
  TRef<TPageViews> views = level.BuildPageViews();
  out += "  Page views " + std::to_string(views->Count()) + "\n";
  // The users come in their hash's order: sorted, so that merged copies
  // print alike.
  std::vector<std::string> lines;
  for (int32_t i = 0; i < views->Count(); ++i) {
    const TPageView& view = *views->GetPageView(i);
    lines.push_back("    " + view.User + " " + view.Address + " hits=" + std::to_string(view.Hits) +
                    "\n");
  }
  std::sort(lines.begin(), lines.end());
  for (const std::string& line : lines) out += line;
  return out;
}

}  // namespace level_testing
