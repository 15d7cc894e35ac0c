#include "BmpFile.h"

#include "Messages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <new>
#include <utility>

namespace {

TSaveDialogHook &dialogHook()
{
    static TSaveDialogHook h;
    return h;
}

// Offset of the file part: everything after the last folder separator. Only "/" separates
// folders here; a "\\" is an ordinary character of a file name.
qsizetype fileNameStart(const QString &name)
{
    return name.lastIndexOf(QLatin1Char('/')) + 1;
}

qsizetype extensionStart(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= fileNameStart(name) ? dot : -1;
}

bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

std::optional<QString> RunBmpSaveDialog(QWidget *owner, const QString &initialName)
{
    try {
        // The hook stands in for the dialog, its failure to be created included.
        if (dialogHook())
            return dialogHook()(owner, initialName);
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        dialog.selectFile(initialName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    } catch (const std::bad_alloc &) {
        ShowMessage(QStringLiteral("Не удаётся сохранить файл. Недостаточно памяти."));
        return std::nullopt;
    }
}

TSaveDialogHook SetSaveDialogHook(TSaveDialogHook hook)
{
    return std::exchange(dialogHook(), std::move(hook));
}

QString FileExtensionLower(const QString &name)
{
    const qsizetype dot = extensionStart(name);
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

QString CorrectBmpExtension(const QString &name)
{
    const QString ext = FileExtensionLower(name);
    if (ext == QLatin1String(".bmp"))
        return name;
    ShowMessage(name + QStringLiteral(":\nФормат файлов ") + ext
                + QStringLiteral(" не поддерживается.Произведена коррекция."));
    const qsizetype dot = extensionStart(name);
    return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".bmp");
}

QString BmpWriteFailedMessage(const QString &name)
{
    return QStringLiteral("Не удаётся записать файл ") + QDir::toNativeSeparators(name)
           + QStringLiteral(".\nПроверьте, что папка существует и доступна для записи "
                            "и что на диске достаточно места.");
}

bool WriteBmpFile(const QImage &image, const QString &name)
{
    // Encode in memory first: a 32-bit picture without alpha is written as 24 bits per pixel.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"))
            bytes.clear();
    }
    bool ok = !bytes.isEmpty();
    const QFileInfo target(name);
    if (ok && target.exists() && !target.isFile()) {
        // A device or other special file: write through it, there is nothing to replace.
        QFile file(name);
        ok = file.open(QIODevice::WriteOnly) && writeAll(file, bytes);
        file.close();
        ok = ok && file.error() == QFileDevice::NoError;
    } else if (ok) {
        // A regular file appears only complete: written beside it, then renamed over it.
        QSaveFile file(name);
        ok = file.open(QIODevice::WriteOnly) && writeAll(file, bytes) && file.commit();
        if (!ok)
            file.cancelWriting();
    }
    if (!ok)
        ShowErrorBox(BmpWriteFailedMessage(name));
    return ok;
}
