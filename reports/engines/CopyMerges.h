#pragma once

// The per-worker copies of an engine's target, completed and merged on
// threads of their own instead of one after another on the engine's thread.
//
// First every copy completes, the copies of one storage on one thread in
// copy order (a storage's dictionaries are read by one thread at a time),
// the others each on a thread of its own. Then the copies merge pairwise in
// rounds: in round s (1, 2, 4, ...) copy i + s merges into copy i for every i
// that is a multiple of 2s, until copy 0 holds them all. Copy i then holds
// copies i to i + 2s - 1 merged in copy order, so whatever the first copy to
// name an item decides (its spelling) is decided as a serial merge in copy
// order decides it. A pair's merge is split into parts that touch no common
// object (a list's members, one part each); every part of a round runs on a
// thread of its own, at most `threads` at a time. The copies merged in a
// round free their items side by side during the next round, after its
// merges (no later round touches them); those of the last round after it.
// A copy's freeing waits for no round but the one that merged it, and the
// largest collection's merge is all the rounds wait for.
//
// Threads: called on the engine's thread while no worker runs; it only
// starts the threads and waits for them. A failed step fails the whole:
// the round ends, then the failure of the lowest step goes on; the copies
// are then partly merged.

#include <cstdint>
#include <functional>
#include <vector>

// What a merge of copies needs of the engine that owns them.
struct TCopyMerge {
  using TParts = std::vector<std::function<void()>>;

  // The copies, numbered 0 to count - 1; copy 0 receives the others.
  int32_t count = 0;
  // At most this many threads at a time (the engine's workers).
  int32_t threads = 1;
  // Completes the copy.
  std::function<void(int32_t copy)> complete;
  // Copies with one key complete on one thread (their storage).
  std::function<const void*(int32_t copy)> complete_key;
  // Appends the steps that merge copy `from` into copy `into`; steps of one
  // pair run side by side, so they must share nothing.
  std::function<void(int32_t into, int32_t from, TParts& parts)> merge_parts;
  // Appends the steps that free what a copy merged into another holds,
  // sharing nothing with one another or with other copies; none when empty.
  std::function<void(int32_t copy, TParts& parts)> release_parts;
};

// Completes the copies, merges them into copy 0, and frees the merged
// copies' items (see above).
void CompleteAndMergeCopies(const TCopyMerge& merge);

// Runs every step, up to `threads` at a time on threads of their own; the
// calling thread only waits (it runs the steps left itself when the system
// gives no more threads). The failure of the lowest failed step is raised
// again once every thread has ended.
void RunSideBySide(const TCopyMerge::TParts& steps, int32_t threads);
