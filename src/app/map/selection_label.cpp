/*
 * Builds the status-bar text for the current selection, in English or French per call. A selected
 * polygon or route point comes first, then a single selected object by its kind, then the fuel
 * area; otherwise the text is empty. Headings go through num::strDouble, while comments and
 * frequencies use the cell's own text, and every non-empty label starts with a blank.
 */
#include "map/selection_label.h"

#include "map/map_edits.h"
#include "model/rows.h"
#include "text/numbers.h"

namespace brv {

namespace {

// The cell's text as stored, with no number formatting; used for comments, Dyn types and
// frequencies.
QString text(const Cell& c) { return QString::fromStdString(c.toText()); }

// A heading as the label writes it: one leading blank when not negative.
QString heading(const Cell& c) { return QString::fromStdString(num::strDouble(c.toNumber())); }

}  // namespace

QString selectionLabelText(const Scenery& model, const Selection& sel, const Settings& settings, Language language,
                           const ObjectNameLookup& objectName)
{
    // Picks the literal for the language; the French ones hold UTF-8 accented letters, hence
    // fromUtf8.
    auto t = [language](const char* en, const char* fr) { return QString::fromUtf8(choose(language, en, fr)); };
    SelectedPoint p;
    if (selectedPoint(model, sel, p)) {
        const Object& o = model.object(p.kind, p.object);
        QString kind;
        if (p.kind == Kind::Polygone) {
            kind = t(" Polygon ", " Polygone ");
        } else if (o.value(rows::route::Largeur).toNumber() != 0) {
            kind = t(" Road ", " Route ");
        } else if (o.cell(rows::route::Poly3d, cols::lineObject::Name).isEmpty() || o.cell(rows::route::Poly3d, cols::lineObject::Name).equals("")) {
            kind = t(" Line ", " Ligne ");
        } else {
            kind = t(" 3D objects line ", " Ligne d'objets 3D ");
        }
        // Polygons and routes keep their comment in different rows. Example: point 7 of polygon 3
        // gives " Polygon 3 pt 7 : " plus that comment.
        const int comment = p.kind == Kind::Polygone ? rows::polygone::Comment : rows::route::Comment;
        return kind + QString::number(p.object) + QStringLiteral(" pt ") + QString::number(p.point) +
               QStringLiteral(" : ") + text(o.value(comment));
    }
    Kind k = Kind::Position;
    int n = 0;
    if (selectedObject(model, sel, k, n)) {
        const Object& o = model.object(k, n);
        const QString number = QString::number(n);
        const QString headingWord = t(", Heading ", ", Orientation ");
        // Read once; while stations are hidden, an ATIS, VOR or NDB selection gives an empty
        // label, as if nothing were selected.
        const bool stations = displayOption(settings, DisplayOption::ShowStations);
        switch (k) {
        case Kind::Batiment:
            return t(" Building ", " B\xc3\xa2timent ") + number + headingWord +
                   heading(o.value(rows::batiment::Orientation)) + QStringLiteral(" deg");
        case Kind::Poly3d: {
            const std::string type = o.cell(rows::poly3d::Type, cols::objectType::Name).toText();
            std::string name;
            // A type starting with '@' is shown as written; any other goes through objectName, and
            // with no lookup given the name stays empty, giving " Poly3d 4 () ...".
            if (!type.empty() && type[0] == '@') {
                name = type;
            } else if (objectName) {
                name = objectName(type);
            }
            return QStringLiteral(" Poly3d ") + number + QStringLiteral(" (") + QString::fromStdString(name) +
                   QStringLiteral(")") + headingWord + heading(o.value(rows::poly3d::Orientation)) +
                   QStringLiteral(" deg");
        }
        case Kind::Dyn:
            return QStringLiteral(" Dyn ") + number + QStringLiteral(" (") + text(o.value(rows::dyn::Type)) +
                   QStringLiteral(")") + headingWord + heading(o.value(rows::dyn::Orientation)) +
                   QStringLiteral(" deg");
        case Kind::Position:
            // Unlike headingWord, this puts a blank before the comma and reads the Cap row rather
            // than an Orientation row.
            return t(" Initial location ", " Position de d\xc3\xa9part ") + number +
                   t(" , Heading ", " , Orientation ") + heading(o.value(rows::position::Cap)) +
                   QStringLiteral(" deg");
        case Kind::Piste:
            return t(" Runway ", " Piste ") + number + headingWord + heading(o.value(rows::piste::Cap)) +
                   QStringLiteral(" deg");
        case Kind::Atis:
            return stations ? QStringLiteral(" Atis ") + number + QStringLiteral(", Freq ") +
                                  text(o.value(rows::atis::Frequence)) + QStringLiteral(" Mhz")
                            : QString();
        case Kind::Vor:
            return stations ? QStringLiteral(" Vor ") + number + QStringLiteral(", Freq ") +
                                  text(o.value(rows::vor::Frequence)) + QStringLiteral(" Mhz")
                            : QString();
        case Kind::Ndb:
            // NDB frequencies are labelled in Khz, ATIS and VOR in Mhz.
            return stations ? QStringLiteral(" Ndb ") + number + QStringLiteral(", Freq ") +
                                  text(o.value(rows::ndb::Frequence)) + QStringLiteral(" Khz")
                            : QString();
        default:
            break;
        }
    }
    // Reached only when no point or object label was returned; the fuel flag needs the Fuel record
    // to exist in the model.
    if (sel.fuel && model.exists(Record::Fuel)) {
        return t(" Fuel area", " Aire carburant");
    }
    return {};
}

}  // namespace brv
