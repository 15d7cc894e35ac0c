// Saving pictures as Windows bitmap files: the save dialog, the ".bmp" extension rule and a
// write that either produces the whole file or reports the failure and leaves nothing behind.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QImage;
class QWidget;

using TSaveDialogHook =
    std::function<std::optional<QString>(QWidget *owner, const QString &initialName)>;

// Runs the modal save dialog ("Рисунки BMP (*.bmp)", default suffix "bmp", asking before it
// replaces a file); the chosen full path, or nothing when the student cancels.
std::optional<QString> RunBmpSaveDialog(QWidget *owner, const QString &initialName);

// Tests answer the dialog through this hook; returns the previous one, empty restores the dialog.
TSaveDialogHook SetSaveDialogHook(TSaveDialogHook hook);

// The name with its extension forced to ".bmp", after a message when it had another one.
QString CorrectBmpExtension(const QString &name);

// The lower-case extension of the file part of name, point included; empty when there is none.
QString FileExtensionLower(const QString &name);

// Writes the image as an uncompressed 24-bit BMP. On failure shows a message naming the file,
// leaves no partial file and returns false.
bool WriteBmpFile(const QImage &image, const QString &name);

// The message shown when a bitmap file cannot be written.
QString BmpWriteFailedMessage(const QString &name);
