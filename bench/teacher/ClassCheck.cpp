// oneTBB first: its headers use a name that Qt defines as a macro.
#include <tbb/parallel_for.h>

#include "ClassCheck.h"

#include "TeacherCsv.h"
#include "TemplateFile.h"

#include <QDir>
#include <QFileInfo>


#include <cmath>
#include <set>

namespace {

// Looks for the title in the whole key first and only then for the file name, so a work saved
// under another name is still found by its title. The first row wins when several share a title,
// and an empty title is never used to match. The pointer leads into key.Rows and holds only while
// the key is unchanged; null means that no row fits.
const TKeyRow *matchingRow(const TClassKey &key, const QString &file, const QString &title)
{
    for (const TKeyRow &row : key.Rows)
        if (!title.isEmpty() && row.Title == title)
            return &row;
    const QString name = QFileInfo(file).fileName();
    for (const TKeyRow &row : key.Rows)
        if (row.File == name)
            return &row;
    return nullptr;
}

// Runs on several pool threads at once with the same key, which it only reads. A file that can't
// be read returns early with Fault set and Check at its defaults, so users of a row must look at
// Fault first.
TClassCheckRow checkOne(const QString &file, const TClassKey *key)
{
    TClassCheckRow row;
    row.File = file;
    const TSetupTemplateResult read = ReadReturnedWork(file);
    if (!read.Setup) {
        row.Fault = read.Fault;
        return row;
    }
    const TSetup &setup = *read.Setup;
    row.Title = QString::fromStdString(setup.Title);
    std::optional<TSetup> variant;
    std::optional<TReadingExpectations> expected;
    row.Keyed = key != nullptr;
    if (key) {
        if (const TKeyRow *match = matchingRow(*key, file, row.Title)) {
            row.Variant = match->Number;
            const TSetupFileResult handed = ReadSetupFile(QDir(key->Folder).filePath(match->File));
            // The key's expectations are taken only together with the variant file. When that file
            // can't be read, Variant stays set, VariantFound stays false and the theory below is
            // used.
            if (handed.Setup) {
                row.VariantFound = true;
                variant = handed.Setup;
                expected = match->Expected;
            }
        }
    }
    // Without the key, or for a bench the key does not hold, the theory of the file's bench.
    if (!expected)
        expected = ExpectedReadings(setup);
    row.Check = CheckReturnedWork(setup, *expected, variant ? &*variant : nullptr);
    return row;
}

QString number(double v)
{
    return CsvNumberText(v);
}

} // namespace

QStringList ClassCheckFiles(const QStringList &named, const TClassKey *key)
{
    std::set<QString> handedOut;
    // Both sides are compared as absolute paths, since a folder may be named relatively while the
    // key's rows hold file names to be joined to its folder.
    if (key)
        for (const TKeyRow &row : key->Rows)
            handedOut.insert(QFileInfo(QDir(key->Folder).filePath(row.File)).absoluteFilePath());
    QStringList files;
    for (const QString &name : named) {
        const QFileInfo info(name);
        // Whatever isn't a folder passes through as named, even a missing file or one of the key's
        // own variants, so it still gets a row, with a fault if it can't be read.
        if (!info.isDir()) {
            files << name;
            continue;
        }
        const QDir dir(name);
        for (const QString &entry :
             dir.entryList({QStringLiteral("*.sblab")}, QDir::Files, QDir::Name)) {
            const QString path = dir.filePath(entry);
            if (!handedOut.count(QFileInfo(path).absoluteFilePath()))
                files << path;
        }
    }
    return files;
}

std::vector<TClassCheckRow> CheckClassWork(const QStringList &files, const TClassKey *key,
                                           const std::function<void(int)> &progress,
                                           const std::atomic<bool> *cancel)
{
    // The rows exist before the loop and each task writes only its own index, which keeps the
    // input order without a lock. progress is called from pool threads, possibly several at once
    // and with counts out of order, so it must be thread-safe. After a cancel the skipped rows
    // stay at their defaults, without even a file name.
    std::vector<TClassCheckRow> rows(static_cast<std::size_t>(files.size()));
    std::atomic<int> done {0};
    tbb::parallel_for(std::size_t(0), rows.size(), [&](std::size_t i) {
        if (cancel && cancel->load())
            return;
        rows[i] = checkOne(files[static_cast<qsizetype>(i)], key);
        const int finished = ++done;
        if (progress)
            progress(finished);
    });
    return rows;
}

QString GenuineText(const TClassCheckRow &row)
{
    if (!row.Fault.isEmpty())
        return {};
    switch (row.Check.Genuine) {
    case TGenuineness::gnMatches:
        return QStringLiteral("совпадает");
    case TGenuineness::gnDiffers:
        return QStringLiteral("не совпадает");
    default:
        return {};
    }
}

QString BandText(TPlausibility band)
{
    switch (band) {
    case TPlausibility::plWithin2:
        return QStringLiteral("в пределах 2σ");
    case TPlausibility::plWithin3:
        return QStringLiteral("от 2σ до 3σ");
    case TPlausibility::plBeyond3:
        return QStringLiteral("за 3σ");
    default:
        return {};
    }
}

QString VariantText(const TClassCheckRow &row)
{
    if (!row.Check.VariantMatches)
        return {};
    return *row.Check.VariantMatches ? QStringLiteral("да") : QStringLiteral("нет");
}

QString RemarksText(const TClassCheckRow &row)
{
    if (!row.Fault.isEmpty())
        return QStringLiteral("файл не прочитан: ") + row.Fault;
    QStringList remarks;
    const TWorkCheck &c = row.Check;
    if (c.Genuine == TGenuineness::gnNoResults)
        remarks << QStringLiteral("нет показаний");
    if (c.Genuine == TGenuineness::gnNoSeed)
        remarks << QStringLiteral("нет начального значения датчика: опыт не повторить");
    // With a key there are three cases: no matching row, a matching row whose file wasn't read,
    // and both found, which adds no remark. Without a key neither test holds, as Variant is set
    // only from a match.
    if (row.Keyed && !row.Variant)
        remarks << QStringLiteral("вариант не найден в ключе");
    else if (row.Variant && !row.VariantFound)
        remarks << QStringLiteral("файл варианта %1 не найден").arg(*row.Variant);
    // Comparing the optional with false holds only for a comparison that was made and failed; an
    // empty one is not equal to false.
    if (c.VariantMatches == false)
        remarks << QStringLiteral("изменено поле ") + QString::fromStdString(c.DifferentField);
    if (c.Genuine != TGenuineness::gnNoResults) {
        for (const auto &[name, reading] :
             {std::pair {QStringLiteral("СКО"), &c.Rms}, std::pair {QStringLiteral("ИПВ"), &c.Ipv}}) {
            if (reading->Band == TPlausibility::plWithin3 || reading->Band == TPlausibility::plBeyond3)
                remarks << name + QLatin1Char(' ') + BandText(reading->Band);
        }
    }
    if ((c.Genuine == TGenuineness::gnMatches || c.Genuine == TGenuineness::gnDiffers)
        && !c.DrawsRecorded)
        remarks << QStringLiteral("проверено как первый опыт после начального значения");
    return remarks.join(QStringLiteral("; "));
}

QString VerdictColour(const TClassCheckRow &row)
{
    const QString genuine = GenuineText(row);
    // The order of the tests decides: a changed bench is red even when the file has no readings to
    // check, and a matching file with a reading in plBeyond3 turns yellow only because neither
    // earlier test took it.
    if (genuine == QStringLiteral("не совпадает") || row.Check.VariantMatches == false)
        return QStringLiteral("#f4c7c3");
    if (genuine.isEmpty())
        return QStringLiteral("#e0e0e0");
    if (row.Check.Rms.Band == TPlausibility::plBeyond3
        || row.Check.Ipv.Band == TPlausibility::plBeyond3)
        return QStringLiteral("#fce8b2");
    return QStringLiteral("#d9ead3");
}

QByteArray ClassCheckCsv(const std::vector<TClassCheckRow> &rows)
{
    QByteArray csv = CsvLine({QStringLiteral("file"), QStringLiteral("title"),
                              QStringLiteral("genuine"), QStringLiteral("rms_reading"),
                              QStringLiteral("rms_expected_mV"), QStringLiteral("rms_deviation_sd"),
                              QStringLiteral("ipv_reading"), QStringLiteral("ipv_expected_per_mV"),
                              QStringLiteral("ipv_deviation_sd"), QStringLiteral("variant_matches"),
                              QStringLiteral("remarks")});
    for (const TClassCheckRow &row : rows) {
        const TWorkCheck &c = row.Check;
        // The reading columns stay blank for an unread file or one without results, so default
        // numbers don't appear as measurements.
        const bool readings = row.Fault.isEmpty() && c.Genuine != TGenuineness::gnNoResults;
        csv += CsvLine({QDir::toNativeSeparators(row.File), row.Title, GenuineText(row),
                        readings ? QString::fromStdString(c.Rms.Reading) : QString(),
                        readings ? number(c.Rms.Expected) : QString(),
                        readings ? number(c.Rms.Deviation) : QString(),
                        readings ? QString::fromStdString(c.Ipv.Reading) : QString(),
                        readings ? number(c.Ipv.Expected) : QString(),
                        readings ? number(c.Ipv.Deviation) : QString(), VariantText(row),
                        RemarksText(row)});
    }
    return csv;
}

QString ClassCheckSummary(const std::vector<TClassCheckRow> &rows)
{
    int matches = 0, differs = 0, unchecked = 0;
    for (const TClassCheckRow &row : rows) {
        // GenuineText gives one of three answers, so each row adds one to exactly one counter and
        // the three add up to the file count: 28, 1 and 1 for 30 rows, say.
        const QString verdict = GenuineText(row);
        matches += verdict == QStringLiteral("совпадает");
        differs += verdict == QStringLiteral("не совпадает");
        unchecked += verdict.isEmpty();
    }
    return QStringLiteral("Проверено файлов: %1; совпадает: %2, не совпадает: %3, "
                          "не проверено: %4")
        .arg(rows.size())
        .arg(matches)
        .arg(differs)
        .arg(unchecked);
}
