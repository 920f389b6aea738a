/*
 * Turns the model into a picture in steps that run in a set order. First the view gets the client
 * size and is initialised and resized for it. Then the renderer gets the picture's size, and
 * GraphDraw paints. renderMapPicture runs these steps on a fresh black image, with a view and
 * renderer that exist only for that call.
 */
#include "map/map_picture.h"

#include <QPainter>

namespace brv {

ScrollLayout openMapView(ViewTransform& view, const Scenery& model, const Settings& settings, QSize client,
                         const OutlineLookup& outlines)
{
    view.setClientSize(client.width(), client.height());
    view.GraphInit(model, settings, outlines);
    return view.GraphResize(client.width(), client.height());
}

void drawMapPicture(QImage& picture, MapRenderer& renderer)
{
    renderer.setCanvasSize(picture.width(), picture.height());
    QPainter painter(&picture);
    renderer.GraphDraw(painter);
}

QImage renderMapPicture(const Scenery& model, const Settings& settings, QSize size, const OutlineLookup& outlines)
{
    ViewTransform view;
    openMapView(view, model, settings, size, outlines);
    MapRenderer renderer(model, view, settings);
    renderer.setOutlines(outlines);
    QImage picture(size, kMapPictureFormat);
    picture.fill(Qt::black);
    drawMapPicture(picture, renderer);
    return picture;
}

}  // namespace brv
