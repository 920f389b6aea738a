#pragma once
// The two coordinate labels of the status bar.

#include <QLocale>
#include <QString>

#include "map/view_transform.h"
#include "model/scenery.h"
#include "text/language.h"

namespace brv {

// "##,##0": at least one digit, the locale's thousands separator, a minus
// sign when negative.
QString groupedNumber(long long v, const QLocale& locale);

// LabelBar2XY for map position (x, y): " Map scale : X= ..  Y= ..".
QString mapPositionLabel(const MapPoint& p, Language language, const QLocale& locale);

// LabelBar2XYm: real metres with the distance from the reference point, or
// latitude and longitude when latLon is set.
QString realPositionLabel(const Scenery& model, const MapPoint& p, bool latLon, Language language,
                          const QLocale& locale);

}  // namespace brv
