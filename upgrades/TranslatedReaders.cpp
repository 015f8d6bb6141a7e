/*
 * Swaps stored class names for registered ones while a tagged reader runs: DefineClass lets the
 * base read the name, then looks it up.
 */
#include "upgrades/TranslatedReaders.h"

TTranslatedReader::TTranslatedReader() : translations_(MakeRef<TAdvStringMatch>()) {
  translations_->SetForced(true);
}

void TTranslatedReader::AddTranslation(std::string_view stored_name, std::string_view class_name) {
  translations_->SetMatch(stored_name, class_name);
}

void TTranslatedReader::DefineClass(std::string& name) {
  inherited::DefineClass(name);
  const std::string& translated = translations_->GetMatch(name);
  // An empty match means no translation, and the stored name stays.
  if (!translated.empty()) name = translated;
}
