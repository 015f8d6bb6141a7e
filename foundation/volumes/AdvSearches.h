#pragma once

// TAdvSearch: a search that collects what it finds. Descendants find items
// and offer each to Found; OnMatch may refuse one; the accepted ones go to
// Results.
//
// Threads: a search runs on one thread; IsActive may be asked from another.

#include <functional>
#include <string>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/objects/AdvObjects.h"

class TAdvSearch : public TAdvObject {
  ADV_CLASS(TAdvSearch, TAdvObject)
  ADV_RAISES(EAdvSearch)

  // Answers whether `item` is accepted.
  using TMatchEvent = std::function<bool(TAdvSearch& sender, const std::string& item)>;

  TAdvSearch();

  // The accepted items, in the order found; owned.
  TAdvStrings* Results() const { return results_.get(); }
  const TMatchEvent& OnMatch() const { return on_match_; }
  void SetOnMatch(TMatchEvent on_match) { on_match_ = std::move(on_match); }

  // Accepted when OnMatch is not set or answers true; an accepted item is
  // added to Results.
  virtual bool Found(const std::string& item);
  // Do nothing in the base.
  virtual void Open() {}
  virtual void Execute() {}
  // Clears Results.
  virtual void Close();
  // False in the base.
  virtual bool IsActive() const { return false; }

 private:
  TRef<TAdvStrings> results_;
  TMatchEvent on_match_;
};
