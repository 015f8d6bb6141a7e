#pragma once

// Process-wide memory barriers, for a pair of threads of which one runs a
// hot path and the other comes rarely: the hot thread orders its own store
// before its own load with a compiler barrier only, and the rare thread calls
// HeavyBarrier between its store and its load, which makes every running
// thread of the process pass a full memory barrier before it returns. Either
// the hot thread's store is then visible to the rare thread's load, or the
// hot thread's load sees the rare thread's store.
//
// Where the system has no such call, HasHeavyBarrier is false and both
// threads must use sequentially consistent read-modify-writes instead.

namespace platform {

// Whether HeavyBarrier works in this process; decided on the first call
// (which registers the process for it), the same for every thread after.
bool HasHeavyBarrier();
// Every running thread of the process passes a full memory barrier; costs a
// system call and an interrupt of each processor running one of them. Only
// when HasHeavyBarrier.
void HeavyBarrier();

}  // namespace platform
