/*
 * Formats the pointer's map coordinates and their real-world values for the status bar, grouping
 * digits with the locale's separator. The real label divides by the scenery scale and adds the
 * distance from the map origin. It shows latitude and longitude text from XYToLatLonText instead
 * when asked.
 */
#include "map/status_text.h"

#include <cmath>
#include <cstdlib>

#include "text/numbers.h"
#include "units/units.h"

namespace brv {

QString groupedNumber(long long v, const QLocale& locale) {
    // Groups the digits of the absolute value and puts the sign back at the end, so a separator
    // never follows the minus.
    const QString digits = QString::number(std::llabs(v));
    QString out;
    const QString sep = locale.groupSeparator();
    for (int i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit whose count of remaining digits is a multiple of
        // three: 1234567 gives 1,234,567 with a ',' separator.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return v < 0 ? QStringLiteral("-") + out : out;
}

QString mapPositionLabel(const MapPoint& p, Language language, const QLocale& locale) {
    const QString head = language == Language::French ? QStringLiteral(" Echelle carte : X= ")
                                       : QStringLiteral(" Map scale : X= ");
    return head + groupedNumber(p.x, locale) + QStringLiteral("  Y= ") + groupedNumber(p.y, locale);
}

QString realPositionLabel(const Scenery& model, const MapPoint& p, bool latLon, Language language,
                          const QLocale& locale) {
    if (latLon) {
        const LatLonTexts t = XYToLatLonText(model, static_cast<float>(p.x), static_cast<float>(p.y));
        return QStringLiteral(" Lat/Lon : ") + QString::fromStdString(t.latLetter) + QStringLiteral("  ") +
               QString::fromStdString(t.lonLetter);
    }
    // A zero scale counts as 1, keeping the division finite. Example: x 750, y 1000 at scale 2.5
    // give 300 and 400 m, and Dist 500 m.
    const double scale = model.scale == 0 ? 1.0 : model.scale;
    const long long xr = num::nearestEven(p.x / scale);
    const long long yr = num::nearestEven(p.y / scale);
    const long long d = num::nearestEven(std::sqrt(double(xr) * xr + double(yr) * yr));
    const QString head = language == Language::French ? QStringLiteral(" Réel : X= ") : QStringLiteral(" Real : X= ");
    const QString m = QStringLiteral(" m");
    return head + groupedNumber(xr, locale) + m + QStringLiteral("  Y= ") + groupedNumber(yr, locale) + m +
           QStringLiteral("  Dist= ") + groupedNumber(d, locale) + m;
}

}  // namespace brv
