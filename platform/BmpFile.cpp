#include "BmpFile.h"

#include "Messages.h"
#include "SaveFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDialog>
#include <QImage>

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
        dialog.setNameFilter(
            QCoreApplication::translate("RunBmpSaveDialog", "Рисунки BMP (*.bmp)"));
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
    return FileWriteFailedMessage(name);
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
    return WriteWholeFile(bytes, name);
}
