#pragma once
// Qt's own texts (the buttons of message boxes, the file dialogs, the
// context menus of text fields) in the designer's language: French loads
// Qt's French translations, English takes them out again.

#include "text/language.h"

namespace brv {

// Installs or removes Qt's translations for the language, at once. Also
// makes the file dialogs Qt's own while the designer's language is not the
// system's (the platform's dialogs speak the system's language). Returns
// false when the French translations are not installed (Qt's texts then
// stay English).
bool applyQtTranslations(Language language);

// True while Qt's French translations are installed.
bool qtTranslationsInstalled();

}  // namespace brv
