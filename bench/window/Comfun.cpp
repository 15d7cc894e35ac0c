/*
 * Passes the stored picture of an image control to the BMP writer or the clipboard; a cancelled
 * file dialog writes nothing.
 */
#include "Comfun.h"

#include "BmpFile.h"
#include "Clipboard.h"
#include "ImageControl.h"

void SaveImageBmpFile(TImage *image)
{
    const std::optional<QString> chosen = RunBmpSaveDialog(image, QStringLiteral("Рисунок.bmp"));
    if (!chosen)
        return;
    const QString name = CorrectBmpExtension(*chosen);
    WriteBmpFile(image->Picture(), name);
}

bool CopyImagePicture(const TImage *image)
{
    return CopyImageToClipboard(image->Picture());
}
