#include "Clipboard.h"

#include "Messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <utility>

namespace {

TClipboardHook &clipboardHook()
{
    static TClipboardHook h;
    return h;
}

bool putOnSystemClipboard(const QImage &image)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || image.isNull())
        return false;
    clipboard->setImage(image.convertToFormat(QImage::Format_RGB32));
    // A platform without a working clipboard drops the data silently; read it back to know.
    return !clipboard->image().isNull();
}

} // namespace

bool CopyImageToClipboard(const QImage &image)
{
    const bool ok = clipboardHook() ? clipboardHook()(image) : putOnSystemClipboard(image);
    if (!ok)
        ShowErrorBox(QStringLiteral("Не удаётся поместить рисунок в буфер обмена."));
    return ok;
}

TClipboardHook SetClipboardHook(TClipboardHook hook)
{
    return std::exchange(clipboardHook(), std::move(hook));
}
