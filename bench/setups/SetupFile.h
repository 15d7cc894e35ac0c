// Setup files (.sblab): a lab setup read from and written to UTF-8 JSON, shared by the window
// and the batch mode. Only QtCore: the batch mode runs without any display.
#pragma once

#include "SaveFile.h"
#include "Setup.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The largest setup file that is read, and written.
constexpr qint64 MaxSetupFileSize = 1024 * 1024;
// Room kept for the results a save adds: a file is read only when the setup it gives, saved
// with its results, still fits in MaxSetupFileSize, so whatever is read can be saved and read
// back.
constexpr qint64 SetupResultsRoom = 4096;

// The file dialogs' filter and the extension.
QString SetupFileFilter();
QString SetupFileSuffix();

// A setup read from a file, or the first fault that refused it.
struct TSetupFileResult
{
    std::optional<TSetup> Setup;
    QString Fault; // the path in the file and the allowed range, or where the JSON breaks

    bool operator==(const TSetupFileResult &) const = default;
};

// Reads a setup from the bytes of a file. A missing field takes its fresh-start value, unknown
// fields and "results" are ignored; any fault refuses the whole file: a key repeated within an
// object, a control character other than tab and line feed in a text, texts too long to be
// saved back within MaxSetupFileSize, as well as every value outside its limits.
TSetupFileResult ParseSetupJson(const QByteArray &bytes);
// The same for a file: only a regular file is read, and opening it never waits (a named pipe,
// a device, a socket or a folder is refused in words); unreadable, over MaxSetupFileSize or not
// valid is a fault.
TSetupFileResult ReadSetupFile(const QString &path);

// The message of a refused file: its name and the fault.
QString SetupRefusedMessage(const QString &path, const QString &fault);

// The whole setup as the file's JSON (results only when the setup has them).
QByteArray SetupJson(const TSetup &setup);

// Writes the file through the program's one writer: complete, or not at all with an existing
// file left intact. A setup whose file would be larger than MaxSetupFileSize is not written
// (the reason says so), since it could not be opened again.
TFileWriteResult WriteSetupFile(const QString &path, const TSetup &setup);
// The same for the bytes of a setup file (a template's with its rules).
TFileWriteResult WriteSetupBytes(const QString &path, const QByteArray &bytes);
