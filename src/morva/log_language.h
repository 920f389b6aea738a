#pragma once
// The language of the log. The designer that runs the assembler says which
// through the environment variable MORVA_LANGUAGE ("fr" French, anything
// else English), since the assembler's arguments are fixed. Messages are
// made in English where they arise; a French log gets them translated as a
// whole, the words the designer's reader looks for included: "erreur : ",
// "avertissement : " and a status prefix of the same 26 characters, so that
// the status ("OK" or the failure) keeps its place.

#include <string>
#include <string_view>

namespace morva {

enum class LogLanguage { English, French };

// The language named by MORVA_LANGUAGE (English when unset).
LogLanguage logLanguageFromEnvironment();
// The language a value of MORVA_LANGUAGE names: "fr" (any case, possibly
// followed by "_" and a country) is French, anything else English.
LogLanguage logLanguageNamed(std::string_view value);

// The French of one English diagnostic text; a text that has no French yet
// comes back as it is.
std::string frenchMessage(const std::string& english);

// The 26 characters before the status on the last log line.
std::string_view statusPrefix(LogLanguage language);
// The words that open a diagnostic's text.
std::string_view errorWord(LogLanguage language);
std::string_view warningWord(LogLanguage language);
// "FAILED - 2 error(s) and 1 warning(s)" in the language ("OK" is "OK" in both).
std::string failedStatus(int errors, int warnings, LogLanguage language);

}  // namespace morva
