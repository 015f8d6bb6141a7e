#pragma once

// TdckParent: the base of every dock, a form the main window shows as one
// page of its dock group; DockName names it. TDockOwner is what a dock needs
// of the main window beyond navigation, and TDockContext the references the
// main window hands every new dock before its LoadControls. Main thread
// only.

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/Forms.h"
#include "views/docks/DockNavigators.h"

class TAdvHTMLHelp;
class TQelImageList;
class TGuides;
class TSettings;
class TTallador;

class TDockOwner : public TDockNavigationHost {
 public:
  // The side bar and every top-level item of the main menu.
  virtual void SetChromeEnabled(bool enabled) = 0;
  // Refreshes the dock of that name when it was made.
  virtual void RefreshDockNamed(std::string_view name) = 0;
  // The side bar's pictures of the docks, by image index (none without).
  virtual TQelImageList* DockImages() const { return nullptr; }
};

// All borrowed; they outlive the dock.
struct TDockContext {
  TTallador* application = nullptr;  // the workspace modules and folders
  TSettings* settings = nullptr;
  TAdvHTMLHelp* help = nullptr;
  THistory* history = nullptr;
  TGuides* guides = nullptr;
  TDockOwner* owner = nullptr;
  // The settings' colours (Windows colour values).
  uint32_t colour_normal = 0;
  uint32_t colour_pale = 0;
  uint32_t colour_dark = 0;
  uint32_t colour_taskpad_back = 0;
  uint32_t colour_taskpad_header = 0;
};

class TdckParent : public TfrmParent {
  Q_OBJECT
 public:
  explicit TdckParent(QWidget* parent = nullptr);
  virtual std::string DockName() const { return "View"; }
};
