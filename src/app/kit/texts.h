#pragma once
// The English or French text of a window, by the language in force.

#include <QString>

#include "text/language.h"

namespace brv {

inline QString pick(Language language, const char* en, const char* fr) {
    return QString::fromUtf8(choose(language, en, fr));
}

}  // namespace brv
