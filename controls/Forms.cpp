/*
 * Gives a window its default colour and font, runs the life cycle from the creation and
 * destruction handlers, and on initialising applies the chosen font face and switches on
 * AlwaysSelected in the views below the window. The life cycle reaches the window through
 * FormWidget(), so one implementation serves main windows and dialogs.
 */
#include "controls/Forms.h"

#include <QMetaProperty>
#include <QPalette>

#include "controls/FontRules.h"
#include "controls/QelView.h"

namespace {

void SetAlwaysSelected(QWidget* root) {
  const auto widgets = root->findChildren<QWidget*>();
  for (QWidget* widget : widgets) {
    if (auto* view = qobject_cast<TQelView*>(widget)) {
      view->AlwaysSelected = true;
      continue;
    }
    const int index = widget->metaObject()->indexOfProperty("AlwaysSelected");
    // Only a declared bool is written; setProperty on an undeclared name would add a dynamic
    // property.
    if (index >= 0 && widget->metaObject()->property(index).metaType().id() == QMetaType::Bool) {
      widget->setProperty("AlwaysSelected", true);
    }
  }
}

}  // namespace

void SetFormDefaults(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  widget->setPalette(palette);
  SetDesignFont(widget);
}

void TFormLife::FormCreate(QObject* /*sender*/) { RunInitialise(); }

void TFormLife::FormDestroy(QObject* /*sender*/) { RunFinalise(); }

void TFormLife::Error(const std::string& method, const std::string& message) const {
  // The meta-object is virtual, so the message names the derived form's class when that class has
  // Q_OBJECT.
  throw EForm(std::string(FormWidget()->metaObject()->className()) + "." + method, message);
}

void TFormLife::Initialise() {
  ApplyFont(FormWidget());
  SetAlwaysSelected(FormWidget());
}

TfrmParent::TfrmParent(QWidget* parent) : TfrmParentOf<QMainWindow>(parent) {}
