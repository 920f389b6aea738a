#pragma once
// The selection label of the status bar (Toolbar3Maj): what is selected,
// with its number, point, heading or frequency, in the language asked for.

#include <QString>
#include <functional>
#include <string>

#include "model/scenery.h"
#include "model/selection.h"
#include "settings/settings.h"
#include "text/language.h"

namespace brv {

// The display name of a 3D object type in the current language, or "" when
// the catalogue has no entry of that name.
using ObjectNameLookup = std::function<std::string(const std::string& type)>;

// The label's text for the selection; empty when nothing is selected (and
// for a station while the stations are hidden).
QString selectionLabelText(const Scenery& model, const Selection& sel, const Settings& settings, Language language,
                           const ObjectNameLookup& objectName = {});

}  // namespace brv
