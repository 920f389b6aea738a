#pragma once
// The catalogue's part in loading a project: the hooks that FillDefaults and
// the project reader call for 3D objects. The core shows no message boxes:
// the hooks append what the user must be told to a list that the caller
// shows once loading is done.

#include <functional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/macro_file.h"
#include "model/defaults.h"
#include "text/language.h"

namespace brv {

struct CatalogueMessage {
    enum class Severity { Warning, Error };
    Severity severity = Severity::Warning;
    std::string text;
};

// resolveObject runs ResolveObjectType (unknown keys become user macros, with
// a warning); deriveShape runs SetCatalogueFootprint. The catalogue, and the
// message list when given, must outlive the hooks.
CatalogueHooks MakeCatalogueHooks(const Catalogue& cat, Language language,
                                  std::vector<CatalogueMessage>* messages = nullptr);

// The project reader's onUserMacro hook: ParseMacroFile for the object (a
// missing file gives an error message). outlines must outlive the hook.
std::function<void(Scenery&, int)> MakeUserMacroHook(MacroOutlines& outlines, Language language,
                                                     std::vector<CatalogueMessage>* messages = nullptr);

}  // namespace brv
