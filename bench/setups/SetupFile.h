// Setup files (.sblab): a lab setup read from and written to UTF-8 JSON, shared by the window
// and the batch mode. Only QtCore: the batch mode runs without any display.
#pragma once

#include "Setup.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The largest setup file that is read.
constexpr qint64 MaxSetupFileSize = 1024 * 1024;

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
// fields and "results" are ignored; any fault refuses the whole file.
TSetupFileResult ParseSetupJson(const QByteArray &bytes);
// The same for a file: unreadable, over MaxSetupFileSize or not valid is a fault.
TSetupFileResult ReadSetupFile(const QString &path);

// The message of a refused file: its name and the fault.
QString SetupRefusedMessage(const QString &path, const QString &fault);

// The whole setup as the file's JSON (results only when the setup has them).
QByteArray SetupJson(const TSetup &setup);

// Writes the file atomically: complete, or not at all with an existing file left intact.
bool WriteSetupFile(const QString &path, const TSetup &setup);
// The same for any bytes (the batch mode's output files).
bool WriteFileAtomically(const QString &path, const QByteArray &bytes);
