#pragma once

// The logon domain and its domain controller, asked on a thread of their
// own when the users wizard opens: both may wait on DNS for many seconds.
// The wizard polls Done and takes the answers; destroying the look-up
// abandons one still waiting, which ends by itself later and is then
// forgotten. Qt-free.
//
// Threads: the questions run on the look-up's thread; the rest on the
// owner's.

#include <functional>
#include <memory>
#include <string>

class TDomainLookUp {
 public:
  using TQuestion = std::function<std::string()>;

  // Starts asking `logon_domain`, then `controller`; an unset question
  // answers empty. Each must be safe to call on another thread and must not
  // borrow from the owner (it may outlive it).
  TDomainLookUp(TQuestion logon_domain, TQuestion controller);
  // Never waits.
  ~TDomainLookUp();
  TDomainLookUp(const TDomainLookUp&) = delete;
  TDomainLookUp& operator=(const TDomainLookUp&) = delete;

  bool Done() const;
  // After Done; empty before.
  std::string LogonDomain() const;
  std::string Controller() const;

 private:
  struct TAnswers;
  std::shared_ptr<TAnswers> answers_;
};
