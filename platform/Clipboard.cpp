/*
 * Puts a picture or a text on the system clipboard, or hands it to an installed hook instead.
 * Either way a bool tells whether it was taken, and false brings up an error box through
 * ShowErrorBox. Pictures and texts have separate hooks.
 */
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

TClipboardTextHook &textHook()
{
    static TClipboardTextHook h;
    return h;
}

bool putTextOnSystemClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Empty text is refused before the clipboard is touched, so what it held stays and the caller
    // reports a failure.
    if (!clipboard || text.isEmpty())
        return false;
    clipboard->setText(text);
    return clipboard->text() == text;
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
    // The old hook is handed back so that a caller can reinstall it; an empty hook brings the
    // system clipboard back.
    return std::exchange(clipboardHook(), std::move(hook));
}

bool CopyTextToClipboard(const QString &text)
{
    const bool ok = textHook() ? textHook()(text) : putTextOnSystemClipboard(text);
    if (!ok)
        ShowErrorBox(QStringLiteral("Не удаётся поместить данные в буфер обмена."));
    return ok;
}

TClipboardTextHook SetClipboardTextHook(TClipboardTextHook hook)
{
    return std::exchange(textHook(), std::move(hook));
}
