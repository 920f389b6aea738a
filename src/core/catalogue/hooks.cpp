/*
 * Builds the closures that connect the catalogue to project loading. Each hook runs one catalogue
 * call for object p and appends any text that call returns to the caller's message list. The
 * lambdas capture the catalogue, the outlines and the list by reference or pointer, so these must
 * outlive the hooks.
 */
#include "catalogue/hooks.h"

namespace brv {

CatalogueHooks MakeCatalogueHooks(const Catalogue& cat, Language language,
                                  std::vector<CatalogueMessage>* messages) {
    CatalogueHooks hooks;
    hooks.resolveObject = [&cat, language, messages](Scenery& s, int p) {
        ObjectType t = ResolveObjectType(cat, s, p, language);
        if (!t.warning.empty() && messages) {
            messages->push_back({CatalogueMessage::Severity::Warning, std::move(t.warning)});
        }
    };
    hooks.deriveShape = [](Scenery& s, int p) { SetCatalogueFootprint(s, p); };
    return hooks;
}

std::function<void(Scenery&, int)> MakeUserMacroHook(MacroOutlines& outlines, Language language,
                                                     std::vector<CatalogueMessage>* messages) {
    return [&outlines, language, messages](Scenery& s, int p) {
        MacroParseResult r = ParseMacroFile(s, p, outlines, language);
        // Only a file that could not be opened produces a message; an opened file yields none,
        // even when the scan finds nothing in it.
        if (!r.opened && messages) {
            messages->push_back({CatalogueMessage::Severity::Error, std::move(r.error)});
        }
    };
}

}  // namespace brv
