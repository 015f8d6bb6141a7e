#pragma once

// TfrmGroup: a host of docks. It keeps a registry of dock classes (the
// position of a class is its dock index), makes each dock on its first use,
// shows one dock at a time as a page of a stack, and lists the docks in the
// side bar band "Views" and in the Views menu. The active dock takes the
// form base's steps (UpdateControls, Activate, Deactivate); SaveControls
// reaches every dock made. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Forms.h"
#include "views/docks/DockParents.h"
#include "views/docks/DockRegistries.h"

class QAction;
class QMenu;
class QSplitter;
class QStackedWidget;
class TQelImageList;
class TQelSideBar;

// A dock class: its name and how a dock of it is made (owned by `owner`).
struct TDockClass {
  std::string name;
  std::function<TdckParent*(QWidget* owner)> create;
};

class TfrmGroup : public TfrmParent {
  Q_OBJECT
 public:
  explicit TfrmGroup(QWidget* parent = nullptr);
  ~TfrmGroup() override;

  // Registers the class; answers its dock index.
  virtual int32_t AddDock(const TDockClass& dock_class);
  // A new dock of the class, initialised, owned by this window.
  virtual TdckParent* CreateDock(const TDockClass& dock_class);
  // The image of a dock index: the index itself here.
  virtual int32_t GetDockImage(int32_t index) const { return index; }
  int32_t IndexOfDock(const TdckParent* dock) const;
  int32_t IndexOfDockName(std::string_view name) const { return registry_.IndexOfDockName(name); }
  // A click on a Views item, side-bar button or strip button.
  virtual void SelectDock(int32_t index);
  virtual void ShowWindow();
  // The dock made for the index, or none.
  TdckParent* GetDock(int32_t index) const { return created_.Get(index); }
  TdckParent* GetOrCreateDock(int32_t index);
  // Made on first use; none when not registered.
  TdckParent* FindDockByName(std::string_view name);
  // Raises "Unable to switch to a unregistered dock." for an index with no
  // class.
  void SwitchToDock(int32_t index);
  // Nothing for a name that is not registered.
  void SwitchToDockName(std::string_view name);
  bool IsDockIndex(int32_t index) const { return registry_.IsDockIndex(index); }
  int32_t DockCount() const { return registry_.DockCount(); }
  int32_t ActiveDockIndex() const;
  TdckParent* ActiveDock() const { return active_; }

  bool GetSidebarVisible() const;
  void SetSidebarVisible(bool visible);

  void UpdateControls() override;
  void Activate() override;
  void Deactivate() override;
  void SaveControls() override;

  // Published handlers.
  void mnuShowSidebarClick();
  void mnuCloseClick();

  QStackedWidget* pcViews;
  TQelSideBar* sbViews;
  QSplitter* splViews;
  QMenu* mnuFile;
  QAction* mnuClose;
  QMenu* mnuViews;
  QAction* N1;
  QAction* mnuShowSidebar;
  QMenu* mnuTools;
  QAction* mnuOptions;
  QMenu* mnuHelp;
  QAction* mnuAbout;

 protected:
  void Finalise() override;
  // The images of the side bar and the Views items, by image index.
  virtual QIcon DockIcon(int32_t image) const;
  TDockRegistry& Registry() { return registry_; }
  const TDockRegistry& Registry() const { return registry_; }
  const TCreatedDocks<TdckParent>& CreatedDocks() const { return created_; }
  TQelImageList* SidebarImages() const { return ilSidebar_.get(); }

 private:
  TDockRegistry registry_;
  std::vector<TDockClass> classes_;
  TCreatedDocks<TdckParent> created_;
  TdckParent* active_ = nullptr;
  std::unique_ptr<TQelImageList> ilSidebar_;
};
