/*
 * Drives the program's life cycle on a replaceable platform application. The constructor of
 * TAdvApplication picks the platform once, from the installed factory or else the headless class,
 * so a factory has to be installed before the application object is made. Execute prepares that
 * platform, routes its events back to the virtual handlers and then runs Initialise, Run and
 * Finalise. Initialise stores the object in one process-wide pointer, which AdvApplication reads
 * and the destructor clears.
 */
#include "foundation/application/AdvApplications.h"

#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvSystem.h"
#include "foundation/support/AdvVersions.h"
#include "platform/Programs.h"

namespace {

// Returns the static pointer by reference, so that Initialise and the destructor can assign
// through the same function that AdvApplication reads.
TAdvApplication*& GlobalApplication() {
  static TAdvApplication* application = nullptr;
  return application;
}

TPlatformApplicationFactory& InstalledFactory() {
  static TPlatformApplicationFactory factory;
  return factory;
}

std::unique_ptr<TPlatformApplication> MakePlatformApplication() {
  if (InstalledFactory()) {
    // The first call fetches the factory and the second runs it. A factory that yields null falls
    // through to the headless application, so platform_ is not null after construction.
    if (auto platform = InstalledFactory()()) return platform;
  }
  return std::make_unique<THeadlessPlatformApplication>();
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

THeadlessPlatformApplication::THeadlessPlatformApplication() {
  title_ = FileNameOf(platform::RunningProgramPath());
  const std::size_t dot = title_.rfind('.');
  // The test for dot > 0 keeps a name whose only dot comes first: "tool.bin" becomes "tool", while
  // ".tool" stays whole instead of becoming empty.
  if (dot != std::string::npos && dot > 0) title_.resize(dot);
}

void THeadlessPlatformApplication::Initialise(const TAdvParameters& /*parameters*/) {
  terminated_ = false;
}

// The event is dropped because this class has no loop to report from. Exceptions then reach
// HandleException through the catch in Execute.
void THeadlessPlatformApplication::SetExceptionEvent(TPlatformExceptionEvent /*event*/) {}

void THeadlessPlatformApplication::SetHelpEvent(TPlatformHelpEvent /*event*/) {}

void THeadlessPlatformApplication::Run() {}

void THeadlessPlatformApplication::ProcessMessages() { UiServices().Idle(); }

void THeadlessPlatformApplication::Terminate() { terminated_ = true; }

bool THeadlessPlatformApplication::Terminated() const { return terminated_; }

std::string THeadlessPlatformApplication::Title() const { return title_; }

void THeadlessPlatformApplication::SetTitle(const std::string& title) { title_ = title; }

TWindowHandle THeadlessPlatformApplication::Handle() const { return 0; }

void THeadlessPlatformApplication::SetShowMainForm(bool show) { show_main_form_ = show; }

TPlatformApplicationFactory SetPlatformApplicationFactory(TPlatformApplicationFactory factory) {
  return std::exchange(InstalledFactory(), std::move(factory));
}

TAdvApplication::TAdvApplication()
    : parameters_(MakeRef<TAdvParameters>()), platform_(MakePlatformApplication()) {}

TAdvApplication::~TAdvApplication() {
  // Only the registered object clears the pointer, so destroying another application object leaves
  // the current one in place.
  if (GlobalApplication() == this) GlobalApplication() = nullptr;
}

void TAdvApplication::Initialise() { GlobalApplication() = this; }

void TAdvApplication::Run() { platform_->Run(); }

void TAdvApplication::HandleException(TAdvObject* /*sender*/, const std::exception& error) {
  ShowException(error);
}

bool TAdvApplication::HandleHelp(uint32_t /*command*/, intptr_t /*data*/, bool& /*call_help*/) {
  return true;
}

void TAdvApplication::Execute() {
  platform_->Initialise(*parameters_);
  // GetTitle is virtual, so a derived title takes effect here. The base version reads the
  // platform's own title, which makes this call change nothing.
  platform_->SetTitle(GetTitle());
  platform_->SetExceptionEvent([this](const std::exception* error) {
    if (error) {
      HandleException(this, *error);
    } else {
      HandleException(this, EAdvanced("", "Unknown exception."));
    }
  });
  platform_->SetHelpEvent([this](uint32_t command, intptr_t data, bool& call_help) {
    return HandleHelp(command, data, call_help);
  });
  try {
    Initialise();
    try {
      Run();
    } catch (...) {
      // Finalise runs before the rethrow, so shut-down work is done by the time the outer catch
      // shows the error.
      Finalise();
      throw;
    }
    // Kept outside the inner try, so that an exception from Finalise itself does not make it run a
    // second time.
    Finalise();
  } catch (const std::exception& error) {
    HandleException(this, error);
  }
}

void TAdvApplication::ProcessMessages() { platform_->ProcessMessages(); }

void TAdvApplication::Terminate() { platform_->Terminate(); }

bool TAdvApplication::Terminated() { return platform_->Terminated(); }

std::string TAdvApplication::GetTitle() { return platform_->Title(); }

std::string TAdvApplication::GetExeName() { return FileNameOf(platform::RunningProgramPath()); }

std::string TAdvApplication::GetVersion() {
  return VersionToString(FileVersion(platform::RunningProgramPath()));
}

uint32_t TAdvApplication::GetProcessID() { return SystemProcessID(); }

TWindowHandle TAdvApplication::GetHandle() { return platform_->Handle(); }

void TAdvApplication::SetShowMainForm(bool show) { platform_->SetShowMainForm(show); }

TAdvApplication* AdvApplication() { return GlobalApplication(); }
