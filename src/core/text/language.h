#pragma once
// The language of every text the user sees: English or French. Every text
// exists in both; the language in force at the moment a text is shown picks
// it.

namespace brv {

enum class Language { English = 0, French = 1 };

// The language of a stored language flag (the settings file's value):
// 1 is French, anything else English.
constexpr Language languageFromFlag(int flag) { return flag == 1 ? Language::French : Language::English; }
constexpr int languageFlag(Language language) { return language == Language::French ? 1 : 0; }

// The English or the French text, by the language.
constexpr const char* choose(Language language, const char* en, const char* fr) {
    return language == Language::French ? fr : en;
}

}  // namespace brv
