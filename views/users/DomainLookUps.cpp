#include "views/users/DomainLookUps.h"

#include <atomic>
#include <exception>
#include <thread>
#include <utility>

// Shared by the owner and the thread, so that either may go first.
struct TDomainLookUp::TAnswers {
  std::string logon_domain;
  std::string controller;
  std::atomic<bool> done{false};
};

namespace {

// A question's answer; a failure counts as no answer.
std::string AskDomainQuestion(const TDomainLookUp::TQuestion& question) {
  if (!question) return {};
  try {
    return question();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

TDomainLookUp::TDomainLookUp(TQuestion logon_domain, TQuestion controller)
    : answers_(std::make_shared<TAnswers>()) {
  std::thread([answers = answers_, domain = std::move(logon_domain),
               dc = std::move(controller)] {
    answers->logon_domain = AskDomainQuestion(domain);
    answers->controller = AskDomainQuestion(dc);
    answers->done = true;
  }).detach();
}

TDomainLookUp::~TDomainLookUp() = default;

bool TDomainLookUp::Done() const { return answers_->done.load(); }

std::string TDomainLookUp::LogonDomain() const {
  return Done() ? answers_->logon_domain : std::string();
}

std::string TDomainLookUp::Controller() const {
  return Done() ? answers_->controller : std::string();
}
