#pragma once

// TSharedDocumentModule: the base of the aliases and profiles modules, whose
// documents are also kept in the shared alias and profile files that other
// running instances read. Every bulk change runs with the shared files'
// update guard raised, so that a reload from the shared files cannot
// interleave and the change is published once, after the guard is lowered.
//
// The guard belongs to the shared-files object; the application binds it
// here as a hook. Without a binding the work simply runs unguarded.
//
// The main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "reports/tasks/DocumentModules.h"

class TAliases;

class TSharedDocumentModule : public TDocumentModule {
  ADV_CLASS(TSharedDocumentModule, TDocumentModule)

  // Raises (true) or lowers (false) the shared files' update guard. Must
  // not raise.
  using TUpdatingEvent = std::function<void(bool updating)>;

  TSharedDocumentModule() = default;

  const TUpdatingEvent& OnUpdating() const { return on_updating_; }
  void SetOnUpdating(TUpdatingEvent event) { on_updating_ = std::move(event); }

 protected:
  // Runs `work` with the guard raised; the guard is lowered also when the
  // work raises, and the exception goes on.
  void Guarded(const std::function<void()>& work);
  // Guarded `work`; when it raises, `failure` (HTML) becomes a synopsis line
  // of style 7 with the reason in italics. True when it did not raise.
  bool Attempt(const std::string& failure, const std::function<void()>& work);
  // `text`, a blank and the file HTML-escaped in bold with a final point:
  // the failure lines' form.
  static std::string FileLine(const char* text, const std::string& file);
  // The aliases of `source` copied in place of those of `target`, which
  // keeps its name, description and settings; published once.
  static void ReplaceAliases(TAliases& target, const TAliases& source);

 private:
  TUpdatingEvent on_updating_;
};
