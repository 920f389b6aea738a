/*
 * Translates the assembler's English diagnostics into French and supplies the fixed words that
 * frame every log line in either language. frenchMessage runs a message through an ordered list of
 * whole-text regular expressions, built once on first use. The first form that matches is
 * rewritten by expand into its French, which may send field names through the word list. The
 * language itself comes from MORVA_LANGUAGE through logLanguageFromEnvironment and
 * logLanguageNamed. statusPrefix, errorWord, warningWord and failedStatus give the words around
 * each message, and the prefix before the status keeps one width in both languages.
 */
#include "log_language.h"

#include <cctype>
#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace morva {

namespace {

// The log is Windows-1252, like the source it speaks of: the French texts
// below write their accented letters as single bytes.

// The names of fields and values that messages put between the command and
// the value ("Vor: frequency 1142 ..."); the keywords of the language stay
// as they are.
const std::pair<const char*, const char*> kWords[] = {
    {"altitude", "altitude"},
    {"approach lights", "feux d'approche"},
    {"area count", "nombre de zones"},
    {"colour code", "code couleur"},
    {"colour index", "indice de couleur"},
    {"column", "colonne"},
    {"coordinate", "coordonn\xE9" "e"},
    {"course", "route"},
    {"density", "densit\xE9"},
    {"dot count", "nombre de points"},
    {"extension", "prolongement"},
    {"first point number", "premier num\xE9ro de point"},
    {"flags", "indicateurs"},
    {"floor count", "nombre d'\xE9tages"},
    {"frequency", "fr\xE9quence"},
    {"heading", "cap"},
    {"high value", "valeur haute"},
    {"identifier", "identifiant"},
    {"layer", "couche"},
    {"length", "longueur"},
    {"level", "niveau"},
    {"lights", "feux"},
    {"low value", "valeur basse"},
    {"markers", "marquages"},
    {"mask", "masque"},
    {"mode", "mode"},
    {"name", "nom"},
    {"palette byte", "octet de palette"},
    {"point number", "num\xE9ro de point"},
    {"range", "port\xE9" "e"},
    {"row", "ligne"},
    {"runway number", "num\xE9ro de piste"},
    {"scale", "\xE9" "chelle"},
    {"strobes", "flashs"},
    {"surface", "surface"},
    {"texture name", "nom de texture"},
    {"threshold lights", "feux de seuil"},
    {"threshold offset", "d\xE9" "calage du seuil"},
    {"type", "type"},
    {"value", "valeur"},
    {"variable", "variable"},
    {"VASI distance", "distance des VASI"},
    {"VASI kind", "type de VASI"},
    {"VASI side offset", "d\xE9" "calage lat\xE9ral des VASI"},
    {"VASI spacing", "espacement des VASI"},
    {"width", "largeur"},
    {"word", "mot"},
};

// Looks a field name up by exact, case-sensitive comparison, in list order. A name with no entry
// comes back unchanged: "frequency" gets its French, but "Frequency" or "glide angle" stays
// English, and the rest of the message is still translated.
std::string word(const std::string& english)
{
    for (const auto& [en, fr] : kWords) {
        if (english == en) {
            return fr;
        }
    }
    return english;
}

// One message form: the English text as a whole (a regular expression) and
// its French, where $N is group N as it is and @N group N through the word
// list above.
struct Rule {
    // Applied with regex_match, so a form fits only when it covers every character of the message,
    // never a part found inside it.
    std::regex english;
    // Besides $N and @N, a % before a group digit gives that group's "at least " or "at most " in
    // French; any other $, @ or % is copied as it is.
    std::string french;
};

std::vector<Rule> makeRules()
{
    // Order matters: frenchMessage takes the first form that matches. A wide form such as "(\w+):
    // (.+) missing" must stay after any narrower form the same text could also fit. A form's
    // English must equal the assembler's wording exactly, or that message stays English.
    const std::pair<const char*, const char*> forms[] = {
        // Blocks and their structure.
        {R"~(Area15 block is not closed \(End15 missing\))~", "bloc Area15 non ferm\xE9 (End15 manquant)"},
        {R"~(Area block is not closed \(EndA missing\))~", "bloc Area non ferm\xE9 (EndA manquant)"},
        {R"~(End15 closes an Area block \(EndA expected\))~", "End15 ferme un bloc Area (EndA attendu)"},
        {R"~(End15 without Area15)~", "End15 sans Area15"},
        {R"~(EndA closes an Area15 block \(End15 expected\))~", "EndA ferme un bloc Area15 (End15 attendu)"},
        {R"~(EndA without Area)~", "EndA sans Area"},
        {R"~(EndA: the block calls a subroutine but does not end with Return)~",
         "EndA : le bloc appelle un sous-programme mais ne finit pas par Return"},
        {R"~(Return without a call in this block)~", "Return sans appel dans ce bloc"},
        {R"~(Block without Synth row)~", "Block sans ligne Synth"},
        {R"~(MenuEntry before Menu)~", "MenuEntry avant Menu"},
        {R"~(second (\w+) command)~", "deuxi\xE8me commande $1"},
        {R"~(unknown command "(.*)")~", "commande inconnue \"$1\""},
        {R"~(a label needs a name after ":")~", "une \xE9tiquette doit avoir un nom apr\xE8s \":\""},
        {R"~(label (\S+) is defined twice in this block)~", "l'\xE9tiquette $1 est d\xE9" "finie deux fois dans ce bloc"},
        {R"~(label (\S+) is not defined in this block)~", "l'\xE9tiquette $1 n'est pas d\xE9" "finie dans ce bloc"},
        {R"~(label (\S+) outside an area block)~", "\xE9tiquette $1 hors d'un bloc de zone"},
        {R"~((\w+) is not allowed in an Area15 block)~", "$1 n'est pas permis dans un bloc Area15"},
        {R"~((\w+) outside an Area15 block)~", "$1 hors d'un bloc Area15"},
        {R"~((\w+) outside an area block)~", "$1 hors d'un bloc de zone"},
        {R"~((\w+) takes no parentheses)~", "$1 ne prend pas de parenth\xE8ses"},
        {R"~((\w+): "\(" expected after the command name)~", "$1 : \"(\" attendu apr\xE8s le nom de la commande"},
        {R"~((\w+): wrong number of arguments \((\d+) given, (at least |at most )?(.+) expected\))~",
         "$1 : nombre d'arguments incorrect ($2 donn\xE9s, %3$4 attendus)"},
        {R"~(block too large for one record \((\d+) bytes, at most 65535\))~",
         "bloc trop grand pour un enregistrement ($1 octets, 65535 au plus)"},
        // Files.
        {R"~((Include|Macro): file "(.*)" not found)~", "$1 : fichier \"$2\" introuvable"},
        {R"~((Include|Macro): file "(.*)" cannot be read)~", "$1 : le fichier \"$2\" ne peut pas \xEAtre lu"},
        {R"~((Include|Macro): files nested too deeply \((\d+) levels\))~",
         "$1 : fichiers imbriqu\xE9s trop profond\xE9ment ($2 niveaux)"},
        {R"~(Include: "(.*)" includes itself)~", "Include : \"$1\" s'inclut lui-m\xEAme"},
        {R"~(Include: too many included files \((\d+) in one run\))~",
         "Include : trop de fichiers inclus ($1 en une compilation)"},
        {R"~(Macro: "(.*)" calls itself)~", "Macro : \"$1\" s'appelle lui-m\xEAme"},
        {R"~(Macro: included files too large in total \((\d+) MB in one run\))~",
         "Macro : fichiers inclus trop grands au total ($1 Mo en une compilation)"},
        {R"~(Macro: parameter %(\d+) of "(.*)" is not given)~", "Macro : le param\xE8tre %$1 de \"$2\" n'est pas donn\xE9"},
        {R"~(GenExcl: the exclusion file "(.*)" must be a \.bgl file)~",
         "GenExcl : le fichier d'exclusion \"$1\" doit \xEAtre un fichier .bgl"},
        // Values that do not fit.
        {R"~((\w+): (.+) (\S+) does not fit its field \((-?\w+) to (-?\w+)\))~",
         "$1 : @2 $3 ne tient pas dans son champ ($4 \xE0 $5)"},
        {R"~((\w+): range (\S+) NM does not fit its field \(0 to 282 NM in 2048 m units\))~",
         "$1 : la port\xE9" "e $2 NM ne tient pas dans son champ (0 \xE0 282 NM en unit\xE9s de 2048 m)"},
        {R"~((\w+): (.+) (\S+) does not fit its field)~", "$1 : @2 $3 ne tient pas dans son champ"},
        {R"~((\w+): (.+) does not fit its field)~", "$1 : @2 ne tient pas dans son champ"},
        {R"~((\w+): (.+) (\S+) is out of range \((-?\w+) to (-?\w+)\))~", "$1 : @2 $3 hors limites ($4 \xE0 $5)"},
        {R"~((\w+): (.+) (\S+) are out of range \((-?\w+) to (-?\w+)\))~", "$1 : @2 $3 hors limites ($4 \xE0 $5)"},
        {R"~((\w+): (.+) (\S+) is out of range)~", "$1 : @2 $3 hors limites"},
        {R"~((\w+): (.+) "(.*)" is longer than its field \((\d+) characters\))~",
         "$1 : @2 \"$3\" d\xE9passe son champ ($4 caract\xE8res)"},
        {R"~((\w+): the text is longer than its field \((\d+) characters\))~",
         "$1 : le texte d\xE9passe son champ ($2 caract\xE8res)"},
        {R"~((\w+): the (name|message) is longer than (\d+) characters)~", "$1 : le @2 d\xE9passe $3 caract\xE8res"},
        {R"~((\w+): point numbers beyond 65535)~", "$1 : num\xE9ros de points au-del\xE0 de 65535"},
        {R"~((\w+): the polygon's plane lies too far from the reference point for its field)~",
         "$1 : le plan du polygone est trop loin du point de r\xE9" "f\xE9rence pour son champ"},
        {R"~((\w+): point (\S+) is not defined in this block)~", "$1 : le point $2 n'est pas d\xE9" "fini dans ce bloc"},
        {R"~((\w+): frequency (\S+) is not a 10 kHz step, beyond its field)~",
         "$1 : la fr\xE9quence $2 n'est pas un pas de 10 kHz, hors de son champ"},
        {R"~((\w+): frequency (\S+) is not a 50 kHz channel)~", "$1 : la fr\xE9quence $2 n'est pas un canal de 50 kHz"},
        {R"~((\w+): frequency (\S+) has digits below 100 Hz, beyond its field)~",
         "$1 : la fr\xE9quence $2 a des chiffres sous 100 Hz, hors de son champ"},
        {R"~((\w+): runway number "(.*)" is not 00 to 36 with L, R or C)~",
         "$1 : le num\xE9ro de piste \"$2\" n'est pas de 00 \xE0 36 avec L, R ou C"},
        {R"~((\w+): runway number "(.*)" is not (\d+) to (\d+))~", "$1 : le num\xE9ro de piste \"$2\" n'est pas de $3 \xE0 $4"},
        {R"~((\w+): keyword (\S+) given twice)~", "$1 : mot-cl\xE9 $2 donn\xE9 deux fois"},
        {R"~((\w+): unknown keyword "(.*)")~", "$1 : mot-cl\xE9 inconnu \"$2\""},
        {R"~((\w+): (\S+) given twice)~", "$1 : $2 donn\xE9 deux fois"},
        {R"~((\w+): (.+) missing)~", "$1 : $2 manquant"},
        // Commands one by one.
        {R"~(Area15: the north bound is south of the south bound)~", "Area15 : la limite nord est au sud de la limite sud"},
        {R"~(Header: the north bound is south of the south bound)~", "Header : la limite nord est au sud de la limite sud"},
        {R"~(Area: unknown area type (\S+) \(5, 8 or B expected\))~", "Area : type de zone $1 inconnu (5, 8 ou B attendu)"},
        {R"~(Block: column (\S+) appears twice in this row)~", "Block : la colonne $1 appara\xEEt deux fois dans cette ligne"},
        {R"~(Block: tile codes out of range \(FF, FF, FFFF\))~", "Block : codes de tuile hors limites (FF, FF, FFFF)"},
        {R"~(Gear: "up" or "down" expected, not "(.*)")~", "Gear : \"up\" ou \"down\" attendu, pas \"$1\""},
        {R"~(Header: bounds out of range \(latitudes -90 to 90, longitudes -180 to 180\))~",
         "Header : limites hors bornes (latitudes de -90 \xE0 90, longitudes de -180 \xE0 180)"},
        {R"~(Header: the Header command must come before every other command)~",
         "Header : la commande Header doit pr\xE9" "c\xE9" "der toutes les autres"},
        {R"~(IfVarRange: the low value is above the high value)~", "IfVarRange : la valeur basse d\xE9passe la valeur haute"},
        {R"~(Ils: glide angle (\S+) is out of range \(above 0 to below 30\))~",
         "Ils : l'angle de descente $1 est hors limites (au-dessus de 0 et sous 30)"},
        {R"~(LatRange: latitude out of range \(-90 to 90\))~", "LatRange : latitude hors limites (-90 \xE0 90)"},
        {R"~(LatRange: the first latitude \(south\) is north of the second \(north\))~",
         "LatRange : la premi\xE8re latitude (sud) est au nord de la seconde (nord)"},
        {R"~(RefPoint: scale (\S+) must be above 0)~", "RefPoint : l'\xE9" "chelle $1 doit \xEAtre sup\xE9rieure \xE0 0"},
        {R"~(RefPoint: type (\S+) is not 2 or 7)~", "RefPoint : le type $1 n'est ni 2 ni 7"},
        {R"~(RefPoint: type 2 needs its altitude \(E=\))~", "RefPoint : le type 2 demande son altitude (E=)"},
        {R"~(SetColor: colour code out of range \(00 to FF\))~", "SetColor : code couleur hors limites (00 \xE0 FF)"},
        {R"~(Atis: the station has no message)~", "Atis : la station n'a pas de message"},
        {R"~(set: unknown setting "(.*)" ignored)~", "set : r\xE9glage inconnu \"$1\" ignor\xE9"},
        {R"~(no Header command: bounds taken from the objects)~", "pas de commande Header : limites prises des objets"},
        // The program itself.
        {R"~(cannot open source file "(.*)")~", "impossible d'ouvrir le fichier source \"$1\""},
        {R"~(cannot write the BGL file "(.*)")~", "impossible d'\xE9" "crire le fichier BGL \"$1\""},
        {R"~(the BGL file "(.*)" would replace the source file)~", "le fichier BGL \"$1\" remplacerait le fichier source"},
        {R"~(no source file given \(morva SOURCE \[BGL\] -l \[switches\]\))~",
         "aucun fichier source (morva SOURCE [BGL] -l [options])"},
        {R"~(unknown switch "(.*)")~", "option inconnue \"$1\""},
    };
    std::vector<Rule> rules;
    for (const auto& [en, fr] : forms) {
        // Each form is compiled here with the ECMAScript grammar; optimize makes construction
        // slower for faster matching, which pays because the list is kept for the whole run. A
        // pattern that is not a valid expression throws std::regex_error at this point.
        rules.push_back({std::regex(en, std::regex::ECMAScript | std::regex::optimize), fr});
    }
    return rules;
}

// Builds the French in one pass over the pattern. Only one digit after the sign names a group, so
// only groups 0 to 9 are reachable. A group number past the match's size leaves the sign and the
// digit as plain text, and a group that took no part in the match gives an empty string. Example:
// "Vor: wrong number of arguments (3 given, at least 5 expected)" gives $1 "Vor", $2 "3", %3 "au
// moins " and $4 "5", so the bracket ends in "au moins 5 attendus".
std::string expand(const std::smatch& m, const std::string& pattern)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A sign not followed by a digit is copied. The "%$1" of the Macro parameter form
        // therefore writes a literal % and then group 1, so "%3" stays "%3" in French.
        if ((c == '$' || c == '@' || c == '%') && i + 1 < pattern.size() &&
            std::isdigit(static_cast<unsigned char>(pattern[i + 1]))) {
            // The digit's value is the group index; 0 would be the whole match.
            const std::size_t group = static_cast<std::size_t>(pattern[i + 1] - '0');
            // A % before a digit that names a group is the "at least" /
            // "at most" of a count; elsewhere "%" is itself.
            if (c == '%' && group < m.size()) {
                const std::string bound = m[group].str();
                // A bound group that is neither phrase is copied as it is. This includes an empty
                // group, when the optional part did not match as in "5 expected".
                out += bound == "at least " ? "au moins " : bound == "at most " ? "au plus " : bound;
                // Steps over the digit just used.
                ++i;
                continue;
            }
            if (c != '%' && group < m.size()) {
                // @ sends the group through the word list. In "Ils: approach lights 5 does not fit
                // its field", the greedy (.+) takes "approach lights" and (\S+) takes "5", so @2
                // gives the French field name.
                out += c == '@' ? word(m[group].str()) : m[group].str();
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

// French when the first two characters are f and r in either case and the value ends there or goes
// on with '_', '-' or '.'. "fr", "FR", "fr_CA", "fr-BE" and "fr.UTF-8" are French; "french", "f"
// and the empty string are English.
LogLanguage logLanguageNamed(std::string_view value)
{
    if (value.size() >= 2 && std::tolower(static_cast<unsigned char>(value[0])) == 'f' &&
        std::tolower(static_cast<unsigned char>(value[1])) == 'r' &&
        (value.size() == 2 || value[2] == '_' || value[2] == '-' || value[2] == '.')) {
        return LogLanguage::French;
    }
    return LogLanguage::English;
}

LogLanguage logLanguageFromEnvironment()
{
    const char* value = std::getenv("MORVA_LANGUAGE");
    // Unset means English, and so does a set but empty value, which has fewer than two characters.
    return value == nullptr ? LogLanguage::English : logLanguageNamed(value);
}

std::string frenchMessage(const std::string& english)
{
    // Built on the first call only. A function-local static is initialised once even when threads
    // arrive together, and runs that never write French never compile the expressions.
    static const std::vector<Rule> rules = makeRules();
    std::smatch m;
    for (const Rule& r : rules) {
        // The loop stops at the first matching form, so later forms are never tried for that text.
        if (std::regex_match(english, m, r.english)) {
            return expand(m, r.french);
        }
    }
    // No form fits: the English goes into the French log unchanged, still after the French error
    // or warning word.
    return english;
}

// Readers find the status by its position after this prefix. Any change to either text must keep
// both the same length, with no comma or double quote.
std::string_view statusPrefix(LogLanguage language)
{
    // Both exactly 26 characters (the "\xE9" is one byte).
    return language == LogLanguage::French ? std::string_view("Compilation Morva - \xE9tat: ")
                                           : std::string_view("Morva compilation status: ");
}

std::string_view errorWord(LogLanguage language)
{
    // Both words end in a blank so formatLog can put the message right after them. The views point
    // at string literals, which live for the whole run.
    return language == LogLanguage::French ? "erreur : " : "error: ";
}

std::string_view warningWord(LogLanguage language)
{
    return language == LogLanguage::French ? "avertissement : " : "warning: ";
}

// The counts are printed as given, with no singular form. Neither text holds a comma or double
// quote, as the status line must not.
std::string failedStatus(int errors, int warnings, LogLanguage language)
{
    if (language == LogLanguage::French) {
        return "ECHEC - " + std::to_string(errors) + " erreur(s) et " + std::to_string(warnings) + " avertissement(s)";
    }
    return "FAILED - " + std::to_string(errors) + " error(s) and " + std::to_string(warnings) + " warning(s)";
}

}  // namespace morva
