// A program for the application tests: runs a TAdvApplication on the Qt
// platform application with its own QApplication, throws from an event
// handler and asks for help with F1, and writes what reached the
// application's handlers to the file named by its first argument.

#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/widgets/QtApplications.h"

namespace {

// Throws from its event handler when it gets the probe's event.
class TThrowingWidget : public QWidget {
 public:
  static constexpr QEvent::Type kThrowEvent = static_cast<QEvent::Type>(QEvent::User + 1);
  static constexpr QEvent::Type kThrowOtherEvent = static_cast<QEvent::Type>(QEvent::User + 2);

 protected:
  bool event(QEvent* event) override {
    if (event->type() == kThrowEvent) throw EAdvanced(nullptr, "Open", "The storage is locked.");
    if (event->type() == kThrowOtherEvent) throw 42;
    return QWidget::event(event);
  }
};

class TProbeApplication : public TAdvApplication {
  ADV_CLASS(TProbeApplication, TAdvApplication)

  std::ofstream* out = nullptr;

  std::string GetTitle() override { return "Probe Title"; }

  void Initialise() override {
    inherited::Initialise();
    *out << "title: " << Platform().Title() << "\n";
    *out << "parameters:";
    for (int32_t i = 1; i < Parameters()->GetCount(); ++i)
      *out << " " << Parameters()->GetParameter(i);
    *out << "\ninitialise\n";
  }

  void Run() override {
    auto* widget = CreateForm<TThrowingWidget>(*this);
    widget->setProperty(kHelpContextProperty, 55);
    QCoreApplication::postEvent(widget, new QEvent(TThrowingWidget::kThrowEvent));
    QCoreApplication::postEvent(widget, new QEvent(TThrowingWidget::kThrowOtherEvent));
    QTimer::singleShot(0, widget, [this, widget] {
      QTest::keyClick(widget, Qt::Key_F1);
      *out << "still running\n";
      Terminate();
    });
    inherited::Run();
  }

  void Finalise() override { *out << "finalise\n"; }

  void HandleException(TAdvObject* /*sender*/, const std::exception& error) override {
    *out << "exception: " << ExceptionReason(error) << "\n";
  }

  bool HandleHelp(uint32_t command, intptr_t data, bool& /*call_help*/) override {
    *out << "help: " << command << " " << data << "\n";
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  }
  std::ofstream out(argv[1]);
  InstallQtPlatformApplication();
  {
    auto application = MakeRef<TProbeApplication>();
    application->out = &out;
    application->Execute();
    out << "terminated: " << application->Terminated() << "\n";
  }
  return 0;
}
