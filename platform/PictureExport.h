// Pictures as files of today's formats: PNG at the picture's size or twice it, SVG and PDF as
// vectors. A picture is a painting routine in the coordinates of its own size in pixels; the
// format follows the file name's extension, else the filter chosen in the save dialog.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QByteArray;
class QPainter;
class QWidget;

enum TPictureFormat : unsigned char { pfPng, pfPng2x, pfSvg, pfPdf };

struct TPictureChoice
{
    QString Name;
    TPictureFormat Format = pfPng;
    bool operator==(const TPictureChoice &other) const = default;
};

using TPicturePainter = std::function<void(QPainter &painter)>;

// The resolution of PNG and PDF files (the picture is laid out at 96 dots per inch and drawn
// at this one: PNG pixels, the columns of a PDF's curves; the 2× PNG takes twice it), and a PNG
// with no background (the picture then paints none of its own either).
struct TPictureOptions
{
    int Dpi = 96;
    bool Transparent = false;
    bool operator==(const TPictureOptions &other) const = default;
};

// The filters of the picture save dialog, in the order of TPictureFormat.
QStringList PictureFilters();

// The format a name asks for: ".png" keeps the chosen PNG size (the 2× filter stays 2×), ".svg"
// and ".pdf" their formats whatever the filter; any other name takes the filter's format and
// gets its extension appended.
TPictureChoice ResolvePictureChoice(const QString &name, TPictureFormat chosenFilter);

// The dialog (RunFileSaveDialog with PictureFilters) and the resolved choice; nothing when
// the student cancels.
std::optional<TPictureChoice> RunPictureSaveDialog(QWidget *owner, const QString &initialName);

// The bytes of the file: the picture of `size` pixels painted by `paint`. PNG is drawn at 96 or,
// for 2×, 192 dots per inch on white; SVG and PDF take the size at 96 dots per inch. Empty when
// the picture cannot be made (an empty size, an image too large for memory).
QByteArray RenderPictureFile(TPictureFormat format, QSize size, const TPicturePainter &paint,
                             const QString &title, const TPictureOptions &options = {});

// Renders and writes the whole file (WriteWholeFile): one message naming the file on failure.
bool SavePictureFile(const TPictureChoice &choice, QSize size, const TPicturePainter &paint,
                     const QString &title, const TPictureOptions &options = {});
