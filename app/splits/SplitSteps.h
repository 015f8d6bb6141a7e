#pragma once

// The closing steps of a split, where each step must run whatever the one
// before it raised: Run keeps the first failure, Finish raises it.

#include <exception>

class TSplitSteps {
 public:
  template <class Work>
  void Run(Work&& work) {
    try {
      work();
    } catch (...) {
      if (!failure_) failure_ = std::current_exception();
    }
  }
  bool Failed() const { return failure_ != nullptr; }
  void Finish() {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::exception_ptr failure_;
};
