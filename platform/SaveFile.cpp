#include "SaveFile.h"

#include "Messages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <new>
#include <utility>

namespace {

TFileDialogHook &dialogHook()
{
    static TFileDialogHook h;
    return h;
}

bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

QString FilterExtension(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\(\\*(\\.[^ )]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

std::optional<TSaveChoice> RunFileSaveDialog(QWidget *owner, const QString &initialName,
                                             const QStringList &filters)
{
    if (dialogHook())
        return dialogHook()(owner, initialName, filters);
    try {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(filters);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        const auto suffixOf = [](const QString &filter) { return FilterExtension(filter).mid(1); };
        if (!filters.isEmpty())
            dialog.setDefaultSuffix(suffixOf(filters.constFirst()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixOf](const QString &filter) {
                             dialog.setDefaultSuffix(suffixOf(filter));
                         });
        dialog.selectFile(initialName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return TSaveChoice {
            dialog.selectedFiles().constFirst(),
            int(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())))};
    } catch (const std::bad_alloc &) {
        ShowMessage(QStringLiteral("Не удаётся сохранить файл. Не достаточно памяти."));
        return std::nullopt;
    }
}

TFileDialogHook SetFileDialogHook(TFileDialogHook hook)
{
    return std::exchange(dialogHook(), std::move(hook));
}

QString FileWriteFailedMessage(const QString &name)
{
    return QStringLiteral("Не удаётся записать файл ") + QDir::toNativeSeparators(name)
        + QStringLiteral(".\nПроверьте, что папка существует и доступна для записи "
                         "и что на диске достаточно места.");
}

bool WriteWholeFile(const QByteArray &bytes, const QString &name)
{
    bool ok = !bytes.isEmpty() && !name.isEmpty();
    const QFileInfo target(name);
    if (ok && target.exists() && !target.isFile()) {
        // A device or other special file: write through it, there is nothing to replace.
        QFile file(name);
        ok = file.open(QIODevice::WriteOnly) && writeAll(file, bytes);
        file.close();
        ok = ok && file.error() == QFileDevice::NoError;
    } else if (ok) {
        QSaveFile file(name);
        ok = file.open(QIODevice::WriteOnly) && writeAll(file, bytes) && file.commit();
        if (!ok)
            file.cancelWriting();
    }
    if (!ok)
        ShowErrorBox(FileWriteFailedMessage(name));
    return ok;
}
