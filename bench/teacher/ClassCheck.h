// The check of a class's returned work in one step: each file read, its readings made again
// from its seed and draws and set against what its bench should read, and, with the key, its
// bench against the variant it names. One row per file, whatever the file holds.
#pragma once

#include "ClassVariants.h"
#include "WorkCheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

struct TClassCheckRow
{
    QString File; // as named
    QString Title;
    QString Fault; // the file could not be read: why
    TWorkCheck Check;
    bool Keyed = false; // checked against a key
    std::optional<int> Variant; // the variant of the key it was matched with
    bool VariantFound = false; // and its file was read
};

// The files named, a folder standing for the setup files in it (key.csv and the key's own
// variant files left out), in order of name.
QStringList ClassCheckFiles(const QStringList &named, const TClassKey *key = nullptr);

// Every file's row, in the order of files, on the thread pool.
std::vector<TClassCheckRow> CheckClassWork(const QStringList &files, const TClassKey *key,
                                           const std::function<void(int done)> &progress = {},
                                           const std::atomic<bool> *cancel = nullptr);

// The words of a row: its verdict on genuineness ("совпадает", "не совпадает" or empty when it
// could not be checked), a reading's band, the variant's match ("да", "нет" or empty) and the
// remarks (what could not be checked and why, the readings beyond 2σ, the changed field).
QString GenuineText(const TClassCheckRow &row);
QString BandText(TPlausibility band);
QString VariantText(const TClassCheckRow &row);
QString RemarksText(const TClassCheckRow &row);

// The colour of a row's verdict (#rrggbb): red not genuine or another variant's bench, grey not
// checked, yellow a reading beyond 3σ, green otherwise.
QString VerdictColour(const TClassCheckRow &row);

// One line per file: file,title,genuine,rms_reading,rms_expected_mV,rms_deviation_sd,
// ipv_reading,ipv_expected_per_mV,ipv_deviation_sd,variant_matches,remarks.
QByteArray ClassCheckCsv(const std::vector<TClassCheckRow> &rows);

// "Проверено 30 файлов: совпадает 28, не совпадает 1, не проверено 1".
QString ClassCheckSummary(const std::vector<TClassCheckRow> &rows);

// The one-page class summary as PDF (needs a QGuiApplication, offscreen will do); empty when it
// cannot be made.
QByteArray ClassCheckPdf(const std::vector<TClassCheckRow> &rows, const QString &keyPath);
