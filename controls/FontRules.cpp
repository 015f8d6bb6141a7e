/*
 * Chooses a font face and spreads it through a tree of widgets. ApplyFont asks the installed
 * provider for the wanted name, ChooseFontFace tests it and the fallbacks with the look-up, and
 * Visit then walks down from the control. The provider and look-up are shared by the whole
 * program, so replacing one affects later calls but not widgets already visited.
 */
#include "controls/FontRules.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QMetaProperty>
#include <QWidget>

#include "foundation/widgets/QtStrings.h"

namespace {

// The function-local static is built on first use, so a caller need not care about the order of
// static initialisation; it starts empty.
TFontInstalled& Lookup() {
  static TFontInstalled lookup;
  return lookup;
}

TFontFaceProvider& Provider() {
  static TFontFaceProvider provider;
  return provider;
}

bool InstalledInDatabase(const std::string& family) {
  return !family.empty() && QFontDatabase::families().contains(ToQString(family), Qt::CaseInsensitive);
}

bool KeepsItsFont(const QWidget* control) {
  static const std::array<QString, 3> kSymbolFonts = {
      QStringLiteral("Wingdings"), QStringLiteral("Webdings"), QStringLiteral("Marlett")};
  const QString family = control->font().family();
  if (std::any_of(kSymbolFonts.begin(), kSymbolFonts.end(), [&](const QString& symbol) {
        return family.compare(symbol, Qt::CaseInsensitive) == 0;
      })) {
    return true;
  }
  const QVariant tag = control->property(kTagProperty);
  return tag.isValid() && tag.toInt() == kKeepFontTag;
}

// A label keeps its bounds unless the new font needs more room.
void GrowLabel(QLabel* label, const QRect& noted) {
  // Each side is taken separately: noted bounds of 100 x 13 and a hint of 80 x 16 give 100 x 16.
  const QSize needed = label->sizeHint();
  if (needed.width() <= noted.width() && needed.height() <= noted.height()) return;
  label->resize(std::max(needed.width(), noted.width()), std::max(needed.height(), noted.height()));
}

void SetFontProperty(QWidget* control, const char* name, const QString& face) {
  const QMetaObject* meta = control->metaObject();
  const int index = meta->indexOfProperty(name);
  // A property that is missing or of another type is left alone; without this check setProperty
  // would create a dynamic property on widgets that declare none.
  if (index < 0 || meta->property(index).metaType().id() != QMetaType::QFont) return;
  QFont font = control->property(name).value<QFont>();
  font.setFamily(face);
  control->setProperty(name, font);
}

void Visit(QWidget* control, const QString& face) {
  // Returning before the loop over the children is what keeps the whole subtree's fonts.
  if (KeepsItsFont(control)) return;
  // Taken before the font changes, so that GrowLabel compares with the old bounds.
  const QRect noted = control->geometry();
  QFont font = control->font();
  font.setFamily(face);
  control->setFont(font);
  if (auto* label = qobject_cast<QLabel*>(control)) GrowLabel(label, noted);
  SetFontProperty(control, "HeaderFont", face);
  SetFontProperty(control, "BodyFont", face);
  for (QObject* child : control->children()) {
    // Child windows, such as dialogs owned by this control, are not entered.
    if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) {
      Visit(widget, face);
    }
  }
}

}  // namespace

TFontInstalled SetFontLookup(TFontInstalled installed) {
  return std::exchange(Lookup(), std::move(installed));
}

TFontFaceProvider SetFontFaceProvider(TFontFaceProvider provider) {
  return std::exchange(Provider(), std::move(provider));
}

std::string ChooseFontFace(const std::string& wanted, const TFontInstalled& installed) {
  // An empty wanted name is skipped without a look-up. The look-up itself must not be empty, as
  // calling an empty std::function throws.
  for (const std::string& face : {wanted, std::string("Verdana"), std::string("Tahoma")}) {
    if (!face.empty() && installed(face)) return face;
  }
  // Where Windows falls back to "MS Sans Serif": the system's general font.
  return ToStdString(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

void SetDesignFont(QWidget* control) {
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(11);
  control->setFont(font);
}

void ApplyFontFace(QWidget* control, const std::string& face) {
  if (control) Visit(control, ToQString(face));
}

void ApplyFont(QWidget* control) {
  const std::string wanted = Provider() ? Provider()() : std::string();
  const TFontInstalled installed = Lookup() ? Lookup() : TFontInstalled(InstalledInDatabase);
  ApplyFontFace(control, ChooseFontFace(wanted, installed));
}
