#pragma once

// The dock guides: one introductory text per dock, read at start from the
// guides file of the help folder and shown in each dock's guide pane. The
// program reads this file and never writes it.
//
// Stored form (XML filer): TGuides "Default" Boolean, "Prevent" Boolean,
// then "Item[n]" { "Object" TGuide } in list order; TGuide "Name", "Title"
// String, "Text" String (HTML, CR LF for line breaks), "Help" Integer,
// "Show" Boolean.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvNamedLists.h"

class TGuide : public TAdvNamed {
  ADV_CLASS(TGuide, TAdvNamed)
  TGuide() = default;

  std::string Title;
  std::string Text;
  int32_t Help = 0;
  bool Show = true;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

class TGuides : public TAdvNamedList {
  ADV_CLASS(TGuides, TAdvNamedList)
  TGuides();

  // The "Show" value of guides made on demand.
  bool Default = true;
  // Stored and read only.
  bool Prevent = false;

  TGuide* GetGuide(int32_t index) const { return static_cast<TGuide*>(GetObject(index)); }
  // The guide of that dock; a missing one is made (title = name, "Show" =
  // Default), kept for later look-ups and returned. Never none; borrowed.
  TGuide* Find(std::string_view name);
  // Reads the guides file (raises on a file that cannot be read).
  void LoadFromGuidesFile(const std::string& file);

  const TAdvClassInfo& ItemClass() const override { return TGuide::ClassInfo(); }
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

// The HTML a guide pane shows: the text with every CR LF as "<br>", then the
// link that hides all guides.
std::string GuidePaneHtml(const TGuide& guide);
