// The window's side of saving: the save dialog with its filters, and a write that reports a
// failure in one error box.
#include "SaveFile.h"

#include "Messages.h"

#include <QFileDialog>
#include <QRegularExpression>

#include <new>
#include <utility>

namespace {

TFileDialogHook &dialogHook()
{
    // Built on first use and kept for the whole run; handing out a reference lets
    // SetFileDialogHook replace it in place.
    static TFileDialogHook h;
    return h;
}

} // namespace

QString FilterExtension(const QString &filter)
{
    // Captures from the point up to a space or the closing bracket: "(*.pdf)" gives ".pdf", and of
    // several patterns only the first counts.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*(\\.[^ )]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

std::optional<TSaveChoice> RunFileSaveDialog(QWidget *owner, const QString &initialName,
                                             const QStringList &filters)
{
    // A set hook answers in place of the dialog, and its result is returned unchanged.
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
        // The default suffix must follow the filter, or a name typed without an extension would
        // get that of the first one.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixOf](const QString &filter) {
                             dialog.setDefaultSuffix(suffixOf(filter));
                         });
        dialog.selectFile(initialName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // indexOf gives -1 for a filter not in the list; max turns that into 0, the first filter.
        return TSaveChoice {
            dialog.selectedFiles().constFirst(),
            int(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())))};
    } catch (const std::bad_alloc &) {
        ShowMessage(QStringLiteral("Не удаётся сохранить файл. Недостаточно памяти."));
        // To the caller this is the same as a cancel, so the message has to be shown here.
        return std::nullopt;
    }
}

TFileDialogHook SetFileDialogHook(TFileDialogHook hook)
{
    return std::exchange(dialogHook(), std::move(hook));
}

bool WriteWholeFile(const QByteArray &bytes, const QString &name)
{
    // No bytes means the picture or document could not be made: nothing is written.
    TFileWriteResult result;
    // With no bytes or no name, result keeps its default of not written and an empty reason, so
    // the box below shows the general message.
    if (!bytes.isEmpty() && !name.isEmpty())
        result = WriteFileAtomically(name, bytes);
    if (!result)
        ShowErrorBox(FileWriteFailedMessage(name, result.Reason));
    return result.Written;
}
