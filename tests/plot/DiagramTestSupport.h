// Helpers of the diagram tests: a plot of a given size with fixed fonts, and pixel counts.
#pragma once

#include "Diagram.h"

#include <QImage>
#include <QRect>

#include <memory>

namespace plottest {

inline std::unique_ptr<TDiagram> MakeDiagram(int width, int height)
{
    auto d = std::make_unique<TDiagram>();
    d->EnableLine(false);
    d->resize(width, height);
    const TFont net = TFont::Make(QStringLiteral("Liberation Serif"), 16);
    const TFont names = TFont::Make(QStringLiteral("Liberation Serif"), 16, true, true);
    d->SetFontNet(net);
    d->SetFontName(names);
    d->SetFontNameX(names);
    d->SetFontNameY(names);
    d->EnableLine(true);
    d->ShowDiagram();
    return d;
}

inline TColor PixelOf(const TDiagram &d, int x, int y)
{
    return FromQRgb(d.GetPicture().pixel(x, y));
}

inline int CountColor(const QImage &image, const QRect &area, TColor color)
{
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += FromQRgb(image.pixel(x, y)) == color ? 1 : 0;
    return count;
}

// The inside of the net, without its frame.
inline QRect NetInside(const TDiagram &d)
{
    return QRect(QPoint(d.Get_xb_net() + 1, d.Get_yb_net() + 1),
                 QPoint(d.Get_xe_net() - 2, d.Get_ye_net() - 2));
}

} // namespace plottest
