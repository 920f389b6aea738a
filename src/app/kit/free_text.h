#pragma once
// Free texts (names, comments, ATIS messages) are written into the project
// file as single tokens; a few characters would not come back from it as
// typed. A dialog's check refuses them with a message that names the
// character, before anything is stored.

#include <initializer_list>

class QWidget;

namespace brv {

class DesignerDialog;

// Checks the texts of the given fields (QLineEdit or QPlainTextEdit; null
// fields are skipped) in order. On the first field that holds a character the
// project file cannot keep: the error box, the focus on that field, false.
bool checkFreeTexts(DesignerDialog& dialog, std::initializer_list<QWidget*> fields);

}  // namespace brv
