#pragma once

// The unassigned list of an alias: the names seen in the open storages or
// in the open analysis that no group of the alias takes, optionally
// narrowed by the filter (TUnassignedFilter). The builder works on its own
// copies of the alias and of the alias it is based upon, so it may run on a
// worker while the dock is busy; the names come from a source that reads
// the storages' dictionaries or the analysis' first level, which nothing
// else touches meanwhile. Qt-free.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TCatalogue;
class TGroupAccess;
class TGroupAliases;

// Hands each name the summary contributes to `take`, in order, until `take`
// answers false.
using TUnassignedSource = std::function<void(std::string_view summary,
                                             const std::function<bool(std::string_view)>& take)>;

// How many names the source hands over for a summary.
using TUnassignedSourceSize = std::function<int64_t(std::string_view summary)>;
// `done` of `total` names read.
using TUnassignedProgress = std::function<void(int64_t done, int64_t total)>;

// The top-level domain of a host name: the last run of letters after its
// last dot ("www.example.com" com); "" when there is none.
std::string TopLevelDomainOf(std::string_view host);

struct TUnassignedList {
  std::vector<std::string> names;  // sorted ignoring case, each once
  bool cancelled = false;
};

class TUnassignedBuilder {
 public:
  // Copies `alias` and, when its relation names one in `catalogue`, that
  // alias (the parent); opens their matchers. Main thread. An invalid mask
  // of either raises.
  TUnassignedBuilder(const TGroupAliases& alias, const TCatalogue& catalogue);
  ~TUnassignedBuilder();
  TUnassignedBuilder(const TUnassignedBuilder&) = delete;
  TUnassignedBuilder& operator=(const TUnassignedBuilder&) = delete;

  // The masks the alias's matcher holds (the question before a long build).
  int32_t MaskCount() const;
  bool HasParent() const { return parent_ != nullptr; }

  // Before Build: the sizes of the summaries, asked once at the start, and
  // where the names read so far are told: at the start, at every poll and
  // after each summary; never more than the total.
  void SetProgress(TUnassignedSourceSize size, TUnassignedProgress progress);

  // The summaries read and, per name read, a status text "Building from
  // <summary>..." told to `status`. From the storages ("Domain Suffixes"
  // read as top-level domains) or from the analysis (where "Recipients" and
  // "Senders" are skipped when the alias also applies to "Emails" or
  // "Internet Users"). `stop` is looked at every 100 names; a stop answers
  // a cancelled list. Any thread, once.
  TUnassignedList Build(const TUnassignedSource& source, bool from_analysis,
                        std::string_view filter,
                        const std::function<void(const std::string&)>& status,
                        const std::atomic<bool>& stop);

 private:
  // The summaries of the alias in the order read, without the skipped ones.
  std::vector<std::string> SummariesToRead(bool from_analysis) const;
  // Maps through the parent (when asked and there is one), then the
  // unassigned test; adds the candidate.
  void Consider(std::string_view name, bool through_parent, std::vector<std::string>& candidates);

  // Tells the progress of `done` names, held to the total.
  void Report(int64_t done) const;

  TUnassignedSourceSize size_;
  TUnassignedProgress progress_;
  int64_t total_ = 0;
  TRef<TGroupAliases> alias_;
  TRef<TGroupAliases> parent_;
  TRef<TCatalogue> catalogue_;
  TRef<TGroupAccess> access_;
  TRef<TGroupAccess> parent_access_;
  std::string mapped_;  // reused by Consider
};

// The storage dictionary an unassigned list reads for a summary.
enum class TUnassignedDictionary : uint8_t {
  None,
  Extensions,
  Sources,
  Destinations,
  Agents,
  SourceIPs,
  DestinationIPs
};
TUnassignedDictionary UnassignedDictionaryOf(std::string_view summary);
