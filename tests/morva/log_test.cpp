// The log as the designer reads it: fields separated by commas or line
// ends, quoted fields keeping their commas; the status is the last field
// from its 27th character on.

#include <gtest/gtest.h>

#include "helpers.h"
#include "morva.h"

namespace {

// Splits the log into fields the way the designer does: leading spaces are skipped, a field ends
// at a comma or a line end, and an empty log gives no fields; for example `a, "b,c" x,d\r\n`
// yields "a", "b,c" and "d".
std::vector<std::string> readFields(const std::string& log) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < log.size()) {
        while (i < log.size() && log[i] == ' ') ++i;
        std::string f;
        if (i < log.size() && log[i] == '"') {
            // A quoted field runs to the next quote, so its commas stay inside it; an unclosed
            // quote takes the rest of the log.
            std::size_t close = log.find('"', i + 1);
            if (close == std::string::npos) close = log.size();
            f = log.substr(i + 1, close - i - 1);
            // Text between the closing quote and the next separator is dropped. After an unclosed
            // quote, i lands past the end, and every later i < size check stops there.
            i = close + 1;
            while (i < log.size() && log[i] != ',' && log[i] != '\r' && log[i] != '\n') ++i;
        } else {
            while (i < log.size() && log[i] != ',' && log[i] != '\r' && log[i] != '\n') f += log[i++];
            while (!f.empty() && f.back() == ' ') f.pop_back();
        }
        // A comma, or one line end written as CR, LF or CR LF, ends a field. CR LF counts as one
        // separator, so no empty field appears between the two characters, and a final line end
        // adds no empty field.
        if (i < log.size() && log[i] == ',') ++i;
        else {
            if (i < log.size() && log[i] == '\r') ++i;
            if (i < log.size() && log[i] == '\n') ++i;
        }
        fields.push_back(f);
    }
    return fields;
}

// The status is the last field with its 26-character prefix cut off: "Morva compilation status:
// OK" is 28 characters, so substr(26) gives "OK". A last field of 26 characters or fewer gives an
// empty status.
std::string statusOf(const std::string& log) {
    auto f = readFields(log);
    if (f.empty()) return "<no field>";
    return f.back().size() > 26 ? f.back().substr(26) : "";
}

TEST(MorvaLog, CleanBuildIsOneStatusLineReadingOk) {
    // No diagnostics and a success flag of true must give exactly the single status line.
    const std::string log = morva::formatLog({}, true);
    EXPECT_EQ(log, "Morva compilation status: OK\r\n");
    EXPECT_EQ(statusOf(log), "OK");
}

TEST(MorvaLog, EveryDiagnosticIsOneLineAndTheStatusStaysTheLastField) {
    const std::vector<morva::Diagnostic> diags = {
        {morva::Severity::Warning, "demo.mrv", 4, "Macro: file \"a,b.api\" not found"},
        {morva::Severity::Error, "demo.mrv", 12, "Vor: wrong number of arguments (9 given, at least 10 expected)"},
        {morva::Severity::Error, "", 0, "cannot write the BGL file"},
    };
    const std::string failed = morva::formatLog(diags, false);
    // formatLog writes the message's double quotes as single quotes, as the next expectation
    // shows, so readFields never joins lines across a quote.
    EXPECT_EQ(failed.find('"'), std::string::npos) << "a quote would join lines into one field";
    EXPECT_NE(failed.find("demo.mrv(4): warning: Macro: file 'a,b.api' not found\r\n"), std::string::npos);
    EXPECT_NE(failed.find("demo.mrv(12): error: Vor: wrong number"), std::string::npos);
    EXPECT_NE(failed.find("\r\nerror: cannot write the BGL file\r\n"), std::string::npos);
    // The two Error entries and one Warning entry are counted into the status text.
    EXPECT_EQ(statusOf(failed), "FAILED - 2 error(s) and 1 warning(s)");

    // Warnings alone leave the status OK.
    const std::string warned = morva::formatLog({diags[0]}, true);
    // With one warning and a success flag of true, the status still reads OK.
    EXPECT_EQ(statusOf(warned), "OK");
}

// Accented letters are single-byte escapes, so some literals are split, as in "\xE9" "e", because
// a hex escape would otherwise also take the following e or f as a hex digit.
TEST(MorvaLog, FrenchMessagesOfEveryFamily) {
    const struct {
        const char* english;
        const char* french;
    } cases[] = {
        {"unknown command \"Bogus\"", "commande inconnue \"Bogus\""},
        {"Vor: frequency 1142 is out of range (10800 to 11795)", "Vor : fr\xE9quence 1142 hors limites (10800 \xE0 11795)"},
        {"Vor: range 300 NM does not fit its field (0 to 282 NM in 2048 m units)",
         "Vor : la port\xE9" "e 300 NM ne tient pas dans son champ (0 \xE0 282 NM en unit\xE9s de 2048 m)"},
        {"Building: floor count 300 does not fit its field (0 to 255)",
         "Building : nombre d'\xE9tages 300 ne tient pas dans son champ (0 \xE0 255)"},
        {"RunwayData: altitude does not fit its field", "RunwayData : altitude ne tient pas dans son champ"},
        {"Ils: identifier \"ABCDEFG\" is longer than its field (5 characters)",
         "Ils : identifiant \"ABCDEFG\" d\xE9passe son champ (5 caract\xE8res)"},
        {"Vor: wrong number of arguments (9 given, at least 10 expected)",
         "Vor : nombre d'arguments incorrect (9 donn\xE9s, au moins 10 attendus)"},
        {"Macro: file \"T.API\" not found", "Macro : fichier \"T.API\" introuvable"},
        {"Include: files nested too deeply (16 levels)", "Include : fichiers imbriqu\xE9s trop profond\xE9ment (16 niveaux)"},
        {"label :TagPoly is not defined in this block", "l'\xE9tiquette :TagPoly n'est pas d\xE9" "finie dans ce bloc"},
        {"Poly outside an area block", "Poly hors d'un bloc de zone"},
        {"second Header command", "deuxi\xE8me commande Header"},
        {"RunwayData: LENGTH missing", "RunwayData : LENGTH manquant"},
        {"Macro: parameter %3 of \"lamp1.api\" is not given", "Macro : le param\xE8tre %3 de \"lamp1.api\" n'est pas donn\xE9"},
        {"no Header command: bounds taken from the objects", "pas de commande Header : limites prises des objets"},
        // A message without French yet stays readable as it is.
        {"something new happened", "something new happened"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(morva::frenchMessage(c.english), c.french) << c.english;
    }
}

TEST(MorvaLog, FrenchLogKeepsItsStatusAndItsWords) {
    // The French prefix has the same 26-character length as the English one, so statusOf reads the
    // status in either language.
    EXPECT_EQ(morva::statusPrefix(morva::LogLanguage::French).size(), 26u);
    EXPECT_EQ(morva::formatLog({}, true, morva::LogLanguage::French), "Compilation Morva - \xE9tat: OK\r\n");
    const std::vector<morva::Diagnostic> diags = {
        {morva::Severity::Warning, "demo.mrv", 4, "Macro: file \"a,b.api\" not found"},
        {morva::Severity::Error, "demo.mrv", 12, "unknown command \"Bogus\""},
    };
    const std::string log = morva::formatLog(diags, false, morva::LogLanguage::French);
    EXPECT_EQ(log.find('"'), std::string::npos);
    // In French, the location prefix keeps its form while the severity word and the message are
    // translated, and quotes are still turned into single quotes.
    EXPECT_NE(log.find("demo.mrv(4): avertissement : Macro : fichier 'a,b.api' introuvable\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("demo.mrv(12): erreur : commande inconnue 'Bogus'\r\n"), std::string::npos) << log;
    EXPECT_EQ(statusOf(log), "ECHEC - 1 erreur(s) et 1 avertissement(s)");
    // The variable the designer sets.
    EXPECT_EQ(morva::logLanguageNamed("fr"), morva::LogLanguage::French);
    // "fr" and "FR_fr" select French, while "french" and the empty name fall back to English.
    EXPECT_EQ(morva::logLanguageNamed("FR_fr"), morva::LogLanguage::French);
    EXPECT_EQ(morva::logLanguageNamed("en"), morva::LogLanguage::English);
    EXPECT_EQ(morva::logLanguageNamed("french"), morva::LogLanguage::English);
    EXPECT_EQ(morva::logLanguageNamed(""), morva::LogLanguage::English);
}

// "Morva compilation" is 17 characters, under the 26 the cut needs, so statusOf returns an empty
// status.
TEST(MorvaLog, StatusPrefixIsExactly26Characters) {
    EXPECT_EQ(morva::kStatusPrefix.size(), 26u);
    // A status line cut short reads as an empty status, not as OK.
    EXPECT_EQ(statusOf("Morva compilation\r\n"), "");
}

}  // namespace
