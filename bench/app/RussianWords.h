// What the toolkit's Russian translation leaves in English in the program's windows: the type
// of a folder and the OK button of the standard boxes, given by a translator of the program's
// own, and the file sizes in the file dialogs, written with Russian units ("4,88 КиБ").
#pragma once

#include <QString>

// Installs the translator (searched before the toolkit's) and has every file dialog of the
// program show its sizes in Russian.
void InstallRussianSupplement();

// A file size as the file dialogs show it: bytes below 1 KiB, otherwise two decimals with a
// comma and the binary unit ("512 байт", "4,88 КиБ", "1,50 МиБ"), a no-break space before it.
QString RussianFileSize(qint64 bytes);

// The supplement's word for a source text of the toolkit, empty when it has none.
QString RussianSupplement(const char *context, const char *sourceText);
