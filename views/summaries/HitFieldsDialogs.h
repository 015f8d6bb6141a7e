#pragma once

// TdlgHits ("Fields"): which hit fields the individual hits table shows, and
// in which order. It works on a copy of the caller's list, completed with the
// fields the list lacks (unticked, at the end); rows are ticked with the
// mouse or the space key and reordered by dragging (THitFields Move) or by
// Ctrl+Up and Ctrl+Down; after OK the caller's list takes the copy. Rules
// in HitFieldChoices.h. Main thread only.

#include <cstdint>
#include <memory>

#include <QPoint>

#include "controls/Dialogs.h"
#include "foundation/objects/AdvObjects.h"

class THitFields;
class TQelImageList;
class TQelItem;
class TQelView;

class TdlgHits : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgHits(QWidget* parent = nullptr);
  ~TdlgHits() override;

  // The caller's list; borrowed, must outlive the dialog's run.
  void SetFields(THitFields* fields) { fields_ = fields; }
  // The working copy; owned.
  THitFields& WorkingCopy() const { return *copy_; }

  // The client height fits every field, then the run.
  bool Execute() override;
  void LoadControls() override;
  void SaveControls() override;
  // OK needs a ticked field; the row count.
  void UpdateControls() override;

  // The drag of row `dragged` over row `target` of the list: accepted when
  // both rows exist and differ; the drop moves the field there.
  bool vewFieldsDragOver(int32_t dragged, int32_t target) const;
  void vewFieldsDragDrop(int32_t dragged, int32_t target);
  void vewFieldsCheckClick(int32_t row);

  TQelView* vewFields;

 protected:
  void Initialise() override;

 private:
  void vewFieldsData(int32_t row, TQelItem& item);

  THitFields* fields_ = nullptr;
  TRef<THitFields> copy_;
  std::unique_ptr<TQelImageList> states_;
};
