// The one writer of the program's files, for every save of the window and every output of the
// batch mode: a regular file (or a name not yet taken) appears only complete, written beside
// it and renamed over it; a character device or a pipe with a reader is written through as a
// stream; anything else is refused. A special file is never replaced by a regular one.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// One file to write: its name and its whole content.
struct TFileContent
{
    QString Name;
    QByteArray Bytes;
    bool operator==(const TFileContent &other) const = default;
};

// What became of a write: done, or the file that was not written and why, when that is known.
struct TFileWriteResult
{
    bool Written = false;
    QString Name; // the file that was not written
    QString Reason; // in words ("это папка, а не файл"); empty when only the system knows why
    explicit operator bool() const { return Written; }
    bool operator==(const TFileWriteResult &other) const = default;
};

// Whether name can take a write before anything is computed for it: a stream that exists, or
// a regular file or new name whose folder exists and takes new files. Nothing is opened.
TFileWriteResult CheckFileWritable(const QString &name);

// Writes the bytes as the whole file, as the header says.
TFileWriteResult WriteFileAtomically(const QString &name, const QByteArray &bytes);

// Writes several files as one: every regular file is written in full beside its target first,
// then the streams, and only when all of that succeeded are the regular files renamed over
// their targets. On a failure no target has been replaced; the result names the file.
TFileWriteResult WriteFilesTogether(const std::vector<TFileContent> &files);

// The window's message when a file cannot be written, with the reason when there is one.
QString FileWriteFailedMessage(const QString &name, const QString &reason = QString());

// The functions below belong to the window (the platform library, SaveFileDialog.cpp); the
// writer above is QtCore only and shared with the batch mode (the platformfile library).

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

// Writes the bytes as the whole file through WriteFileAtomically. On failure (no bytes
// included) shows FileWriteFailedMessage in an error box and returns false.
bool WriteWholeFile(const QByteArray &bytes, const QString &name);
