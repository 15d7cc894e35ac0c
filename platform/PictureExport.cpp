/*
 * Turns a painting routine into the bytes of a picture file in memory, then hands them to the file
 * writer. The dialog yields a name and a format, RenderPictureFile picks the renderer by that
 * format, and each renderer sets up its own device and scale so that the routine can paint in the
 * picture's own pixels. An empty byte array stands for a failed rendering all along this path.
 */
#include "PictureExport.h"

#include "BmpFile.h"
#include "SaveFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double ScreenDpi = 96.0;

QString extensionOf(TPictureFormat format)
{
    switch (format) {
    case pfSvg:
        return QStringLiteral(".svg");
    case pfPdf:
        return QStringLiteral(".pdf");
    case pfPng:
    case pfPng2x:
        break;
    }
    return QStringLiteral(".png");
}

// The largest PNG made, in pixels: beyond it the file is refused rather than the memory.
constexpr double MaxPngPixels = 400e6;

QByteArray renderPng(QSize size, double dpi, bool transparent, const TPicturePainter &paint)
{
    const double scale = dpi / ScreenDpi;
    // At 192 dpi the scale is 2 and a 300 by 200 picture becomes 600 by 400. The floor of 1 keeps
    // a one-pixel side from rounding to zero at a low dpi.
    const QSize pixels(std::max(1, int(std::lround(size.width() * scale))),
                       std::max(1, int(std::lround(size.height() * scale))));
    // Multiplied as doubles because the product of two large int sides can overflow an int. 20000
    // by 20000 is exactly the limit and still passes.
    if (double(pixels.width()) * pixels.height() > MaxPngPixels)
        return {};
    QImage image(pixels, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // An inch is 0.0254 m, so 96 dpi is 3779.5 and is stored as 3780 dots per metre.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(transparent ? Qt::transparent : Qt::white);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&image);
        painter.scale(scale, scale);
        paint(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may leave part of a PNG in the buffer; clearing it lets the caller see a
    // failure.
    if (!image.save(&buffer, "PNG"))
        bytes.clear();
    return bytes;
}

QByteArray renderSvg(QSize size, const TPicturePainter &paint, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(int(ScreenDpi));
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg))
        return {};
    paint(painter);
    // Ending the painter makes the generator write the document into the buffer, so it has to come
    // before bytes is returned.
    painter.end();
    return bytes;
}

QByteArray renderPdf(QSize size, int dpi, const TPicturePainter &paint, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(title);
    pdf.setResolution(dpi);
    // A point is 1/72 inch: 960 pixels at 96 per inch are 10 inches, or 720 points. The page size
    // therefore does not depend on dpi.
    const QSizeF points(size.width() * 72.0 / ScreenDpi, size.height() * 72.0 / ScreenDpi);
    pdf.setPageLayout(
        QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&pdf))
        return {};
    // The painter counts in device dots, dpi of them to the inch; at 192 one picture pixel spans
    // two dots.
    painter.scale(dpi / ScreenDpi, dpi / ScreenDpi);
    paint(painter);
    painter.end();
    return bytes;
}

} // namespace

QStringList PictureFilters()
{
    return {QStringLiteral("Рисунок PNG (*.png)"),
            QStringLiteral("Рисунок PNG, двойной размер (*.png)"),
            QStringLiteral("Векторный рисунок SVG (*.svg)"),
            QStringLiteral("Документ PDF (*.pdf)")};
}

TPictureChoice ResolvePictureChoice(const QString &name, TPictureFormat chosenFilter)
{
    const QString ext = FileExtensionLower(name);
    if (ext == QLatin1String(".png"))
        return {name, chosenFilter == pfPng2x ? pfPng2x : pfPng};
    if (ext == QLatin1String(".svg"))
        return {name, pfSvg};
    if (ext == QLatin1String(".pdf"))
        return {name, pfPdf};
    // The old ending stays: "plot.txt" with the PDF filter becomes "plot.txt.pdf".
    return {name + extensionOf(chosenFilter), chosenFilter};
}

std::optional<TPictureChoice> RunPictureSaveDialog(QWidget *owner, const QString &initialName)
{
    const QStringList filters = PictureFilters();
    const std::optional<TSaveChoice> chosen = RunFileSaveDialog(owner, initialName, filters);
    if (!chosen)
        return std::nullopt;
    // The index is cast straight to TPictureFormat, so the filter list and the enum must keep the
    // same order. An index outside the list falls back to 0, which is pfPng.
    const int filter = chosen->Filter >= 0 && chosen->Filter < filters.size() ? chosen->Filter : 0;
    return ResolvePictureChoice(chosen->Name, TPictureFormat(filter));
}

QByteArray RenderPictureFile(TPictureFormat format, QSize size, const TPicturePainter &paint,
                             const QString &title, const TPictureOptions &options)
{
    if (size.isEmpty() || !paint)
        return {};
    const int dpi = std::clamp(options.Dpi, 24, 2400);
    try {
        switch (format) {
        case pfPng:
            return renderPng(size, dpi, options.Transparent, paint);
        case pfPng2x:
            return renderPng(size, 2.0 * dpi, options.Transparent, paint);
        case pfSvg:
            return renderSvg(size, paint, title);
        case pfPdf:
            return renderPdf(size, dpi, paint, title);
        }
    } catch (const std::bad_alloc &) {
    }
    // Reached after running out of memory, which thus looks the same to the caller as any other
    // failed rendering.
    return {};
}

bool SavePictureFile(const TPictureChoice &choice, QSize size, const TPicturePainter &paint,
                     const QString &title, const TPictureOptions &options)
{
    return WriteWholeFile(RenderPictureFile(choice.Format, size, paint, title, options),
                          choice.Name);
}
