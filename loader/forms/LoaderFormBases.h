#pragma once

// The bases of the loader settings forms, their frames and small dialogs.
// They live in their own namespace: the program's controls have bases of
// the same names that load and save models and apply the settings font,
// which these do not. Life cycle as LifeCycles.h: Initialise runs after
// construction, Finalise before destruction, each once; MakeInitialised
// makes an object whose destruction by Qt (its parent, or the loader dialog
// freeing the form) still finalises it. Main thread only.

#include <utility>

#include <QDialog>
#include <QFrame>
#include <QString>

#include "controls/LifeCycles.h"
#include "controls/LoaderSettingsForms.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace loader_forms {

// T whose own destructor runs Finalise while the object is still whole.
template <class T>
class TFinalisedOnDelete final : public T {
 public:
  using T::T;
  ~TFinalisedOnDelete() override {
    GuardQtCall("loader_forms.Finalise", [this] { this->RunFinalise(); });
  }
};

// A new T (owned by its Qt parent, or by the caller without one),
// initialised.
template <class T, class... Args>
T* MakeInitialised(Args&&... args) {
  T* made = new TFinalisedOnDelete<T>(std::forward<Args>(args)...);
  made->RunInitialise();
  return made;
}

// A frame: no busy cursor, no settings font.
class TfmeParent : public QFrame, public TLifeCycle {
 public:
  explicit TfmeParent(QWidget* parent = nullptr) : QFrame(parent) {}
};

// The row every setting frame shows: the title on the left, the
// description in the middle, the frame's controls in pnlClient on the
// right. Made on `frame` by MakeFrameRow.
struct TFrameRow {
  QLabel* lblTitle = nullptr;
  QLabel* lblDescription = nullptr;
  QWidget* lblGap = nullptr;
  QWidget* pnlClient = nullptr;
  QVBoxLayout* client = nullptr;  // pnlClient's layout, controls top to bottom
};
TFrameRow MakeFrameRow(QFrame& frame, const QString& title, const QString& description);

// A plain frame laid out as a TFrameRow.
class TfmeRow : public TfmeParent, public TFrameRow {
 public:
  TfmeRow(QWidget* parent, const QString& title, const QString& description);
};

// A setting frame: a TfmeParent laid out as a TFrameRow. SetTitle and
// SetDescription retitle it (forms reuse frames under other titles); the
// frame's main control is named for screen readers by the title.
class TfmeLoader : public TfmeRow {
 public:
  TfmeLoader(QWidget* parent, const QString& title, const QString& description)
      : TfmeRow(parent, title, description) {}

  void SetTitle(const QString& title);
  void SetDescription(const QString& description);
  QString Title() const;
  QString Description() const;

 protected:
  // Adds a control at the bottom of pnlClient.
  void AddControl(QWidget* control);
  // The control named by the title (none by default).
  virtual QWidget* TitledControl() const { return nullptr; }
  void NameTitledControl();
};

// A settings form: the loader's frames top to bottom. Saving checks every
// value first (CheckControls) and stores only when all are good
// (StoreControls), so a bad value leaves the loader as it was. Each level's
// LoadControls, CheckControls and StoreControls call their base's first.
class TfrmLoaderBase : public TfrmLoaderSettings, public TLifeCycle {
 public:
  explicit TfrmLoaderBase(QWidget* owner);

  void LoadControls() override {}
  void UpdateControls() override {}
  void SaveControls() final;
  QSize ClientSize() const override;

 protected:
  virtual void CheckControls() {}
  virtual void StoreControls() {}
  // Puts a frame at `position` from the top (-1: the bottom).
  void InsertFrame(int position, QWidget* frame);
  // The loader as the form's class expects it; raises EForm when the form
  // was given a loader of another class.
  template <class L>
  L& LoaderAs() const {
    auto* loader = dynamic_cast<L*>(Loader());
    if (!loader) ThrowWrongLoader();
    return *loader;
  }

 private:
  [[noreturn]] void ThrowWrongLoader() const;

  QVBoxLayout* frames_;
};

// A dialog: caption "Tallador", OK (default) and Cancel below pnlClient.
// It neither loads nor saves a model: the owner reads its controls after a
// true Execute.
class TdlgParent : public QDialog, public TLifeCycle {
 public:
  explicit TdlgParent(QWidget* parent = nullptr);

  virtual void UpdateControls() {}
  // UpdateControls, then shown modally; true on OK.
  virtual bool Execute();

  QWidget* pnlClient;
  QWidget* pnlBottom;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};

}  // namespace loader_forms
