#pragma once

// The Schedule Wizard's two tick lists: TfmeDays, the seven weekdays
// (Sunday first), and TfmeMonths, the twelve months. Each shows one ticked
// row per flag of the array it is given; a click on a tick flips that flag
// and raises OnClick, so that the wizard refreshes its buttons. Main thread
// only.

#include <array>
#include <functional>
#include <string_view>

#include <QFrame>

class QTreeWidget;

class TfmeScheduleTicks : public QFrame {
  Q_OBJECT
 public:
  TfmeScheduleTicks(QWidget* parent, const char* column, const std::string_view* names, int count);

  // The rows show the flags again; sizes the column to the view.
  void Refresh();
  bool Flag(int index) const;
  void SetFlag(int index, bool value);
  int Count() const { return count_; }

  // After a click flipped a flag.
  std::function<void()> OnClick;

  QTreeWidget* vewTicks;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RowChanged(int row);

  const std::string_view* names_;
  int count_;
  std::array<bool, 12> flags_{};
  bool refreshing_ = false;
};

class TfmeDays : public TfmeScheduleTicks {
  Q_OBJECT
 public:
  explicit TfmeDays(QWidget* parent = nullptr);
  std::array<bool, 7> Days() const;
  void SetDays(const std::array<bool, 7>& days);
};

class TfmeMonths : public TfmeScheduleTicks {
  Q_OBJECT
 public:
  explicit TfmeMonths(QWidget* parent = nullptr);
  std::array<bool, 12> Months() const;
  void SetMonths(const std::array<bool, 12>& months);
};
