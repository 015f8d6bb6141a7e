#pragma once

// Shared by the report tests: the classes registered, and objects written to
// and read from the XML form in memory.

#include <string>

#include "foundation/FoundationClasses.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/streams/AdvMemories.h"
#include "model/ModelClasses.h"
#include "reports/ReportClasses.h"

inline void RegisterAllClasses() {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterReportClasses();
}

// The XML text of `object` written as a root object.
inline std::string XmlOf(TAdvPersistent& object) {
  auto memory = MakeRef<TAdvStretchMemory>();
  object.SaveToStreamWith(memory.get(), &TAdvXMLWriter::ClassInfo());
  return {reinterpret_cast<const char*>(memory->GetData()),
          static_cast<std::size_t>(memory->GetSize())};
}

// Reads XML text into `object`.
inline void ReadXml(const std::string& text, TAdvPersistent& object) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write(text.data(), static_cast<int32_t>(text.size()));
  memory->SetPosition(0);
  object.LoadFromStreamWith(memory.get(), &TAdvXMLReader::ClassInfo());
}
