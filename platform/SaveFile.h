// Choosing where a file goes and writing it whole: the save dialog with a list of filters (the
// exports, the data files and the report) and a write that either produces the complete file
// or shows one message naming it and leaves nothing behind.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QByteArray;
class QWidget;

// The name chosen and the filter that was selected when the student confirmed.
struct TSaveChoice
{
    QString Name;
    int Filter = 0;
    bool operator==(const TSaveChoice &other) const = default;
};

// Runs a modal save dialog with the filters ("Описание (*.ext)", the first selected at the
// start), adding the selected filter's extension to a name typed without one and asking before
// it replaces a file; nothing when the student cancels.
std::optional<TSaveChoice> RunFileSaveDialog(QWidget *owner, const QString &initialName,
                                             const QStringList &filters);

// Tests answer these dialogs through this hook; returns the previous one, empty restores them.
using TFileDialogHook = std::function<std::optional<TSaveChoice>(
    QWidget *owner, const QString &initialName, const QStringList &filters)>;
TFileDialogHook SetFileDialogHook(TFileDialogHook hook);

// The extension of a filter "Описание (*.ext)" with its point: ".ext".
QString FilterExtension(const QString &filter);

// Writes the bytes as the whole file: a regular file appears only complete (written beside it
// and renamed over it). On failure shows FileWriteFailedMessage in an error box, leaves no
// partial file and returns false.
bool WriteWholeFile(const QByteArray &bytes, const QString &name);

// The message shown when a file cannot be written.
QString FileWriteFailedMessage(const QString &name);
