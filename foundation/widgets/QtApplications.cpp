/*
 * Runs the application object on Qt. Initialise makes a QApplication or borrows the existing one,
 * then hooks in the user-interface services and an F1 filter. Exceptions caught in notify and in
 * guarded calls meet in one Qt handler, which SetExceptionEvent points at the application's event.
 * Run shows the main form and blocks in the event loop until it quits. The destructor undoes the
 * hooks while the QApplication still lives.
 */
#include "foundation/widgets/QtApplications.h"

#include <QKeyEvent>
#include <QVariant>

#include "foundation/widgets/QtStrings.h"
#include "foundation/widgets/QtUiServices.h"
#include "platform/Programs.h"

namespace {

// The help context of a widget: its "helpContext" property or its nearest
// parent's; 0 when none has one.
int32_t HelpContextOf(const QObject* object) {
  // A value of 0 or one that is no integer does not end the search: a button with 0 inside a panel
  // with 12 answers 12.
  for (; object; object = object->parent()) {
    const QVariant context = object->property(kHelpContextProperty);
    bool valid = false;
    const int value = context.toInt(&valid);
    if (context.isValid() && valid && value != 0) return value;
  }
  return 0;
}

}  // namespace

// Turns F1 into a context-help request.
class TQtPlatformApplication::THelpFilter final : public QObject {
 public:
  explicit THelpFilter(TQtPlatformApplication& platform) : platform_(platform) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !platform_.help_event_) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    // Qt gives a key press to the native window object first and then to the focused widget, and
    // an application-wide filter sees both. Letting the first pass avoids two help requests for
    // one press.
    if (!watched->isWidgetType()) return false;
    const intptr_t context = HelpContextOf(watched);
    GuardQtCall("TAdvApplication.HandleHelp", [&] {
      bool call_help = true;
      platform_.help_event_(kHelpContext, context, call_help);
    });
    return true;
  }

 private:
  TQtPlatformApplication& platform_;
};

TAdvQApplication::TAdvQApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAdvQApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportQtException("QApplication.notify");
    return false;
  }
}

TQtPlatformApplication::TQtPlatformApplication() = default;

TQtPlatformApplication::~TQtPlatformApplication() {
  // Widgets need a living QApplication, so the forms go first. A form destroyed elsewhere has left
  // its QPointer null, and deleting null does nothing.
  for (QPointer<QWidget>& form : forms_) delete form.data();
  forms_.clear();
  if (help_filter_ && QCoreApplication::instance()) {
    QCoreApplication::instance()->removeEventFilter(help_filter_.get());
  }
  help_filter_.reset();
  // Services installed by someone else in the meantime stay in place; only our own are replaced by
  // the previous ones.
  if (ui_services_ && &UiServices() == ui_services_.get()) SetUiServices(previous_services_);
  ui_services_.reset();
  // The installed handler captures this object, so it must be gone before the object is.
  if (handler_installed_) SetQtExceptionHandler(std::move(previous_handler_));
  own_application_.reset();
}

void TQtPlatformApplication::Initialise(const TAdvParameters& parameters) {
  terminated_ = false;
  if (!QCoreApplication::instance()) {
    arguments_.clear();
    // All strings are stored before their addresses are taken, because a growing vector moves them
    // and would leave argv_ dangling. With two parameters argc_ is 3 and argv_ has four entries,
    // the last one null.
    arguments_.push_back(platform::RunningProgramPath());
    for (int32_t i = 0; i < parameters.GetCount(); ++i) {
      arguments_.push_back(parameters.GetParameter(i));
    }
    argv_.clear();
    for (std::string& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    argc_ = static_cast<int>(arguments_.size());
    own_application_ = std::make_unique<TAdvQApplication>(argc_, argv_.data());
  }
  if (!title_.empty()) QGuiApplication::setApplicationDisplayName(ToQString(title_));
  // On a repeated call these tests keep the first hooks; otherwise previous_services_ would end up
  // naming our own services.
  if (!ui_services_) {
    ui_services_ = std::make_unique<TQtUiServices>();
    previous_services_ = SetUiServices(ui_services_.get());
  }
  if (!help_filter_) {
    help_filter_ = std::make_unique<THelpFilter>(*this);
    QCoreApplication::instance()->installEventFilter(help_filter_.get());
  }
}

void TQtPlatformApplication::SetExceptionEvent(TPlatformExceptionEvent event) {
  exception_event_ = std::move(event);
  TQtExceptionHandler handler;
  // An empty event leaves the handler empty too, which brings back the default warning.
  if (exception_event_) {
    handler = [this](const char* /*where*/, const std::exception* error) {
      exception_event_(error);
    };
  }
  TQtExceptionHandler previous = SetQtExceptionHandler(std::move(handler));
  // Only the first call meets a foreign handler; later calls get back our own, which must not
  // overwrite the one kept for the destructor.
  if (!handler_installed_) {
    previous_handler_ = std::move(previous);
    handler_installed_ = true;
  }
}

void TQtPlatformApplication::SetHelpEvent(TPlatformHelpEvent event) {
  help_event_ = std::move(event);
}

void TQtPlatformApplication::Run() {
  // Quitting before exec() has no effect on the loop, so an earlier Terminate is honoured through
  // the flag.
  if (terminated_ || !QCoreApplication::instance()) return;
  if (QWidget* main_form = MainForm(); main_form && show_main_form_) main_form->show();
  QApplication::exec();
  // The loop may also end without Terminate, as when the last window closes.
  terminated_ = true;
}

void TQtPlatformApplication::ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void TQtPlatformApplication::Terminate() {
  terminated_ = true;
  if (QCoreApplication::instance()) QCoreApplication::quit();
}

bool TQtPlatformApplication::Terminated() const { return terminated_; }

std::string TQtPlatformApplication::Title() const {
  if (!title_.empty() || !QCoreApplication::instance()) return title_;
  return ToStdString(QGuiApplication::applicationDisplayName());
}

void TQtPlatformApplication::SetTitle(const std::string& title) {
  title_ = title;
  if (QCoreApplication::instance()) QGuiApplication::setApplicationDisplayName(ToQString(title));
}

TWindowHandle TQtPlatformApplication::Handle() const { return HandleOf(MainForm()); }

void TQtPlatformApplication::SetShowMainForm(bool show) { show_main_form_ = show; }

QWidget* TQtPlatformApplication::MainForm() const {
  // When the first form has been destroyed, the next living one takes its place as main form.
  for (const QPointer<QWidget>& form : forms_) {
    if (form) return form.data();
  }
  return nullptr;
}

void TQtPlatformApplication::AdoptForm(QWidget* form) { forms_.emplace_back(form); }

void InstallQtPlatformApplication() {
  SetPlatformApplicationFactory([]() -> std::unique_ptr<TPlatformApplication> {
    return std::make_unique<TQtPlatformApplication>();
  });
}

TQtPlatformApplication* QtPlatformOf(const TAdvApplication& application) {
  return dynamic_cast<TQtPlatformApplication*>(&application.Platform());
}
