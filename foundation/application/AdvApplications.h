#pragma once

// The base of the program's application object, and the platform
// application it runs on.
//
// TAdvApplication holds the command line, runs the start-up, run and
// shut-down steps (Execute) and routes what the platform application reports
// (exceptions that leave an event handler, help requests) to its own
// handlers. The platform application is the user interface's own
// application object and message loop: the Qt one of the widgets layer
// (QtApplications.h) for the GUI, or the headless one here, which has no
// loop. Which one a new TAdvApplication gets is decided by the factory
// installed with SetPlatformApplicationFactory (the headless one when none).
//
// Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "foundation/persistence/AdvPersistents.h"
#include "foundation/support/AdvParameters.h"
#include "foundation/support/UiServices.h"

// The help commands of the platform's help event (the older command set).
inline constexpr uint32_t kHelpContext = 1;   // data: the context number (0: none)
inline constexpr uint32_t kHelpContents = 3;  // data: unused

// The name of the integer property (on a widget or one of its parents) that
// holds the help context F1 asks for.
inline constexpr char kHelpContextProperty[] = "helpContext";

// Receives an exception that left an event handler of the platform
// application; none when what was thrown is not a std::exception.
using TPlatformExceptionEvent = std::function<void(const std::exception* error)>;
// Receives a help request: command, data, and whether the platform should go
// on to its own help (it has none here); answers whether it was handled.
using TPlatformHelpEvent = std::function<bool(uint32_t command, intptr_t data, bool& call_help)>;

class TPlatformApplication {
 public:
  TPlatformApplication() = default;
  TPlatformApplication(const TPlatformApplication&) = delete;
  TPlatformApplication& operator=(const TPlatformApplication&) = delete;
  virtual ~TPlatformApplication() = default;

  // Makes the platform's application object for the program's arguments.
  virtual void Initialise(const TAdvParameters& parameters) = 0;
  virtual void SetExceptionEvent(TPlatformExceptionEvent event) = 0;
  virtual void SetHelpEvent(TPlatformHelpEvent event) = 0;
  // The message loop, until the application is terminated.
  virtual void Run() = 0;
  virtual void ProcessMessages() = 0;
  virtual void Terminate() = 0;
  virtual bool Terminated() const = 0;
  virtual std::string Title() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // The application's main window; 0 when it has none.
  virtual TWindowHandle Handle() const = 0;
  // Whether the main window is shown when the loop starts.
  virtual void SetShowMainForm(bool show) = 0;
};

// No display and no message loop: Run returns at once, ProcessMessages lets
// the installed user-interface services idle, Terminate sets a flag, there is
// no window. The title starts as the program's file name without its
// extension.
class THeadlessPlatformApplication final : public TPlatformApplication {
 public:
  THeadlessPlatformApplication();

  void Initialise(const TAdvParameters& parameters) override;
  void SetExceptionEvent(TPlatformExceptionEvent event) override;
  void SetHelpEvent(TPlatformHelpEvent event) override;
  void Run() override;
  void ProcessMessages() override;
  void Terminate() override;
  bool Terminated() const override;
  std::string Title() const override;
  void SetTitle(const std::string& title) override;
  TWindowHandle Handle() const override;
  void SetShowMainForm(bool show) override;

  bool ShowMainForm() const { return show_main_form_; }

 private:
  std::string title_;
  bool terminated_ = false;
  bool show_main_form_ = true;
};

using TPlatformApplicationFactory = std::function<std::unique_ptr<TPlatformApplication>()>;

// Installs the factory that each new TAdvApplication takes its platform
// application from; an empty one restores the headless default. Answers the
// previous one.
TPlatformApplicationFactory SetPlatformApplicationFactory(TPlatformApplicationFactory factory);

class TAdvApplication : public TAdvPersistent {
  ADV_CLASS(TAdvApplication, TAdvPersistent)

  // Makes the command-line list and the platform application. The platform
  // title is set to GetTitle when Execute starts (a derived class's title is
  // not known while this constructor runs).
  TAdvApplication();

  TAdvParameters* Parameters() const { return parameters_.get(); }
  TPlatformApplication& Platform() const { return *platform_; }

  // Makes this object the program's application object.
  virtual void Initialise();
  // The platform's message loop.
  virtual void Run();
  // Nothing in the base.
  virtual void Finalise() {}
  // Shows the exception (ShowException: the reason alone).
  virtual void HandleException(TAdvObject* sender, const std::exception& error);
  // True in the base.
  virtual bool HandleHelp(uint32_t command, intptr_t data, bool& call_help);

  // What the program's entry calls:
  // 1. initialises the platform application (with GetTitle as its title);
  // 2. routes its exception event to HandleException and its help event to
  //    HandleHelp;
  // 3. Initialise, then Run, with Finalise after Run whether it returns or
  //    raises (an exception in Initialise skips Finalise). A std::exception
  //    that leaves these steps goes to HandleException, so the program ends
  //    normally after it; anything else thrown goes on to the caller.
  virtual void Execute();

  virtual void ProcessMessages();
  virtual void Terminate();
  virtual bool Terminated();
  // The platform application's title.
  virtual std::string GetTitle();
  // The running program's file name, without its folder.
  virtual std::string GetExeName();

  // "%d.%d.%d.%d" of the running program's file version.
  std::string GetVersion();
  uint32_t GetProcessID();
  // The platform application's main window.
  TWindowHandle GetHandle();
  void SetShowMainForm(bool show);

 protected:
  // Stops being the program's application object.
  ~TAdvApplication() override;

 private:
  TRef<TAdvParameters> parameters_;
  std::unique_ptr<TPlatformApplication> platform_;
};

// The program's application object (set by TAdvApplication::Initialise);
// none before. Not linked: the application outlives everything that asks.
TAdvApplication* AdvApplication();
