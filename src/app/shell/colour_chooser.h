#pragma once
// The colour chooser frmColor: the 128 colour codes of the simulator as
// boxes of their screen colours; a click picks a code.

#include <QString>

#include "text/language.h"

class QWidget;

namespace brv {

class HelpService;

// Shows frmColor modally, preset to `code` (two hexadecimal digits);
// returns the code of the clicked box, or `code` when the user cancels.
QString ChooseColour(QWidget* parent, Language language, HelpService* help, const QString& code);

}  // namespace brv
