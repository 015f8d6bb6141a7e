/*
 * Builds the error texts of the library's controls and sets up their painting. An error's method
 * name is prefixed with the control's Qt class name when there is a control.
 */
#include "controls/QelControls.h"

#include <QMetaObject>

#include "foundation/support/AdvFileRoutines.h"

namespace {

std::string QualifiedMethod(const QWidget* control, const std::string& method) {
  return control ? QelControlClassName(control) + "." + method : method;
}

}  // namespace

std::string QelControlClassName(const QWidget* control) {
  return control ? control->metaObject()->className() : std::string();
}

std::string QelErrorMessage(const std::string& message) {
  // The system error is read only here, so other system calls made before this point can change
  // the text.
  return message.empty() ? SystemLastErrorText() : message;
}

EQelControl::EQelControl(const QWidget* control, const std::string& method, std::string message)
    : EAdvanced(QualifiedMethod(control, method), std::move(message)), control_(control) {}

TQelControl::TQelControl(QWidget* parent) : TQelControlOf<QWidget>(parent) {
  // Controls paint every pixel themselves.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TQelScrollControl::TQelScrollControl(QWidget* parent) : TQelControlOf<QAbstractScrollArea>(parent) {
  // A scroll area's content is painted on its viewport, so the attribute is set there.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}
