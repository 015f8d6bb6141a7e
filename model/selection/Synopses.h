#pragma once

// The synopsis: the tree of short lines in which every long operation
// (import, check, report, e-mail, upgrade) reports what it did, shown in the
// synopsis dialog and kept with task results.
//
// A line is HTML: the views show its bold and italic tags and turn it into
// links. Text that comes from outside (exception messages, names read from
// logs) goes in through AddText, which escapes it.
//
// Stored form (Define), in the node's group: "Name" String, "Style"
// Enumerated, "Collapsed" Boolean, then the children as the list's items.
//
// One thread at a time.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"

class TSynopsis : public TAdvList {
  ADV_CLASS(TSynopsis, TAdvList)

  TSynopsis() = default;
  ~TSynopsis() override;

  // A node with that line and style.
  static TRef<TSynopsis> CreateNamed(std::string_view line, uint8_t style);

  // The node that holds this one (borrowed), or none for a root.
  TSynopsis* Parent() const { return parent_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string_view line) { name_ = line; }
  // The reporting module's choice, shown as the line's icon (1, 7, 17 used).
  uint8_t Style() const { return style_; }
  void SetStyle(uint8_t style) { style_ = style; }
  bool Collapsed() const { return collapsed_; }
  void SetCollapsed(bool collapsed) { collapsed_ = collapsed; }

  const TAdvClassInfo& ItemClass() const override { return TSynopsis::ClassInfo(); }

  // Puts the node here and makes this node its parent.
  void Insert(int32_t index, TAdvObject* object) override;
  // Makes this node the parent of every child.
  void AdoptChildren();
  // Adds a child with an HTML line; answers its index.
  int32_t AddLine(std::string_view line, uint8_t style);
  // Adds a child with plain text, escaped for HTML; answers its index.
  int32_t AddText(std::string_view text, uint8_t style);
  // Adds a child with an HTML line and answers it (borrowed), so that lines
  // can be added under it in turn.
  TSynopsis* AddNode(std::string_view line, uint8_t style);
  // Adds every child of `other` here, shared (one more reference each).
  void AddAll(const TSynopsis& other);
  // The number of ancestors.
  int32_t GetDepth() const;
  // The child at `index`, borrowed.
  TSynopsis* GetChild(int32_t index) const { return static_cast<TSynopsis*>(GetObject(index)); }

  // The list, the line, the style and the collapsed state.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
  // Children keep their parent also when the load fails part way; places
  // the failed load left without a node are dropped.
  void Load(TAdvFiler& filer) override;

 private:
  TSynopsis* parent_ = nullptr;
  std::string name_;
  uint8_t style_ = 0;
  bool collapsed_ = false;
};

// A plain list of synopses.
class TSynopses : public TAdvList {
  ADV_CLASS(TSynopses, TAdvList)

  TSynopses() = default;

  const TAdvClassInfo& ItemClass() const override { return TSynopsis::ClassInfo(); }
  TSynopsis* GetSynopsis(int32_t index) const {
    return static_cast<TSynopsis*>(GetObject(index));
  }
};
