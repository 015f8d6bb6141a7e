#pragma once

// The font rule every form, frame and wizard applies from its Initialise
// (the settings' ApplyFont forwards here). The face is the settings' font
// when installed, else "Verdana", else "Tahoma", else the system's general
// font. The control and its children get that face, except symbol fonts
// ("Wingdings", "Webdings", "Marlett") and controls whose "tag" property is
// -8000, which keep theirs together with all their children. A label grows
// when the new font needs more room, never shrinks. A task pad's two fonts
// (properties "HeaderFont" and "BodyFont") and any other QFont property of
// those names get the face too. Main thread only.

#include <functional>
#include <string>

class QWidget;

// The dynamic property holding a control's tag, and the tag that keeps a
// control's font (with its children's).
inline constexpr char kTagProperty[] = "tag";
inline constexpr int kKeepFontTag = -8000;

// Answers whether a font family is installed.
using TFontInstalled = std::function<bool(const std::string& family)>;
// Answers the font name the user chose in the settings.
using TFontFaceProvider = std::function<std::string()>;

// Installs the look-up of installed fonts (empty: the font database's) and
// the provider of the settings' font (empty: none chosen); answer the
// previous ones.
TFontInstalled SetFontLookup(TFontInstalled installed);
TFontFaceProvider SetFontFaceProvider(TFontFaceProvider provider);

// The face for the wanted font name under the rule's fallbacks.
std::string ChooseFontFace(const std::string& wanted, const TFontInstalled& installed);

// The design-time font of forms and frames: "Verdana" of 11 pixels.
void SetDesignFont(QWidget* control);

// Applies the face to the control tree.
void ApplyFontFace(QWidget* control, const std::string& face);
// Applies the face chosen from the installed provider and look-up.
void ApplyFont(QWidget* control);
