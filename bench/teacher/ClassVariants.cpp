// oneTBB first: its headers use a name that Qt defines as a macro.
#include <tbb/parallel_for.h>

#include "ClassVariants.h"

#include "SaveFile.h"
#include "SetupFile.h"
#include "TeacherCsv.h"
#include "TemplateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace {

// The last columns of key.csv, in the order in which KeyCsv writes their values and ReadClassKey
// reads them by offset. A change here needs both of those changed too, and makes keys written
// earlier unreadable.
const QStringList ExpectationColumns = {
    QStringLiteral("rms_expected_mV"), QStringLiteral("rms_sd_mV"),
    QStringLiteral("ipv_expected_per_mV"), QStringLiteral("ipv_sd_per_mV"),
    QStringLiteral("sd_source")};
const QString SourceTheory = QStringLiteral("теория");
const QString SourceRuns = QStringLiteral("серия опытов");

// A value as the key writes it: a number, true/false, or a name without quotes.
QString keyValue(const TFieldValue &value)
{
    if (const std::string *name = std::get_if<std::string>(&value))
        return QString::fromStdString(*name);
    return QString::fromStdString(FieldValueText(value));
}

// Takes a decimal point whatever the system's locale; an empty text or 1,5 is refused.
bool parseNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

} // namespace

QString VariantFileName(int number, int count)
{
    // A count of 5 or 30 gives two digits and 120 gives three, as in variant-007.sblab, so the
    // names of one set have equal length and sort by number.
    const int digits = std::max(2, static_cast<int>(QString::number(count).size()));
    return QStringLiteral("variant-%1.sblab").arg(number, digits, 10, QLatin1Char('0'));
}

TClassVariants ComputeClassVariants(const TSetup &setup, const std::vector<TVaryRule> &rules,
                                    int count, std::uint64_t seed,
                                    const std::function<void(int)> &progress,
                                    const std::atomic<bool> *cancel)
{
    TClassVariants result;
    result.Rules = rules;
    TVariantsResult made = MakeVariants(setup, rules, count, seed);
    if (!made.Fault.empty()) {
        result.Fault = QString::fromStdString(made.Fault);
        return result;
    }
    result.Variants = std::move(made.Variants);
    result.Key.resize(result.Variants.size());
    std::atomic<int> done {0};
    // Each task writes only the Key element with the index of its variant, and both vectors have
    // their size beforehand, so no lock is needed and Key[i] belongs to Variants[i];
    // WriteClassVariants relies on that pairing. progress can be called by several threads at
    // once, and its counts may arrive out of order.
    tbb::parallel_for(std::size_t(0), result.Variants.size(), [&](std::size_t i) {
        if (cancel && cancel->load())
            return;
        const TVariant &v = result.Variants[i];
        TKeyRow &row = result.Key[i];
        row.Number = v.Number;
        row.File = VariantFileName(v.Number, count);
        row.Title = QString::fromStdString(v.Setup.Title);
        for (const TFieldValue &value : v.Values)
            row.Values << keyValue(value);
        row.Expected = ExpectedReadings(v.Setup);
        const int finished = ++done;
        if (progress)
            progress(finished);
    });
    // A cancel can leave key rows empty, so the whole result is dropped, even if the flag was set
    // just after the last variant was done.
    if (cancel && cancel->load()) {
        result.Fault = QStringLiteral("прервано");
        result.Variants.clear();
        result.Key.clear();
    }
    return result;
}

QByteArray KeyCsv(const TClassVariants &variants)
{
    QStringList header = {QStringLiteral("variant"), QStringLiteral("file"),
                          QStringLiteral("title")};
    for (const TVaryRule &rule : variants.Rules)
        header << QString::fromStdString(rule.Path);
    header << ExpectationColumns;
    QByteArray csv = CsvLine(header);
    for (const TKeyRow &row : variants.Key) {
        QStringList fields = {QString::number(row.Number), row.File, row.Title};
        // The values must be as many as the rules and in their order, since ReadClassKey refuses a
        // row whose width differs from the header's.
        fields << row.Values;
        const TReadingExpectations &e = row.Expected;
        fields << CsvNumberText(e.Rms) << CsvNumberText(e.RmsSd) << CsvNumberText(e.Ipv)
               << CsvNumberText(e.IpvSd) << (e.SdFromRuns ? SourceRuns : SourceTheory);
        csv += CsvLine(fields);
    }
    return csv;
}

QString WriteClassVariants(const QString &folder, const TClassVariants &variants)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return QStringLiteral("не удаётся создать папку ") + QDir::toNativeSeparators(folder);
    // A single leftover, such as variant-07.sblab without a key, is enough to refuse the folder,
    // and no file has been written at this point.
    const QStringList existing = dir.entryList({QStringLiteral("key.csv"),
                                                QStringLiteral("variant-*.sblab")},
                                               QDir::Files);
    if (!existing.isEmpty())
        return QStringLiteral("в папке %1 уже есть варианты (%2); выберите пустую папку")
            .arg(QDir::toNativeSeparators(folder), existing.first());
    std::vector<TFileContent> files;
    for (std::size_t i = 0; i < variants.Variants.size(); ++i) {
        files.push_back({dir.filePath(variants.Key[i].File), SetupJson(variants.Variants[i].Setup)});
    }
    files.push_back({dir.filePath(QStringLiteral("key.csv")), KeyCsv(variants)});
    // All of them or none: a class never gets a key without its variants.
    if (const TFileWriteResult written = WriteFilesTogether(files); !written)
        return QStringLiteral("не удаётся записать файл ") + QDir::toNativeSeparators(written.Name)
            + (written.Reason.isEmpty() ? QString() : QStringLiteral(": ") + written.Reason);
    return {};
}

TClassKey ReadClassKey(const QString &path)
{
    TClassKey key;
    key.Folder = QFileInfo(path).absolutePath();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        key.Fault = QStringLiteral("ключ не читается: ") + QDir::toNativeSeparators(path);
        return key;
    }
    // At most 16 MiB are read, which bounds the memory a wrongly chosen file can take.
    const QList<QStringList> records = ParseCsv(file.read(16 * 1024 * 1024));
    const QString broken = QStringLiteral("ключ повреждён: ") + QDir::toNativeSeparators(path);
    // The header is checked from both ends, as the columns between depend on the rules the
    // variants were made with. Eight columns, three in front and five behind, are the least, with
    // nothing varied.
    if (records.isEmpty() || records.first().size() < 3 + ExpectationColumns.size()
        || records.first().mid(0, 3)
            != QStringList({QStringLiteral("variant"), QStringLiteral("file"),
                            QStringLiteral("title")})
        || records.first().mid(records.first().size() - ExpectationColumns.size())
            != ExpectationColumns) {
        key.Fault = broken;
        return key;
    }
    const qsizetype width = records.first().size();
    // With a header of 10 columns, varied is 10 - 3 - 5 = 2: the values are fields 3 and 4, and
    // the expectations start at field 5.
    const qsizetype varied = width - 3 - ExpectationColumns.size();
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList &f = records[r];
        TKeyRow row;
        // The width is tested before any field is indexed, so a short row is never read past its
        // end.
        bool ok = f.size() == width;
        if (ok) {
            row.Number = f[0].toInt(&ok);
            row.File = f[1];
            row.Title = f[2];
            row.Values = f.mid(3, varied);
            const qsizetype at = 3 + varied;
            ok = ok && parseNumber(f[at], row.Expected.Rms)
                && parseNumber(f[at + 1], row.Expected.RmsSd)
                && parseNumber(f[at + 2], row.Expected.Ipv)
                && parseNumber(f[at + 3], row.Expected.IpvSd);
            row.Expected.SdFromRuns = ok && f[at + 4] == SourceRuns;
            // A file name that leaves the key's folder is no variant of it.
            ok = ok && !row.File.isEmpty() && QFileInfo(row.File).fileName() == row.File;
        }
        // One bad row spoils the key: the rows read so far are dropped, so a caller doesn't work
        // with part of it. The number in the message counts records, with the header as 1.
        if (!ok) {
            key.Fault = broken + QStringLiteral(", строка %1").arg(r + 1);
            key.Rows.clear();
            return key;
        }
        key.Rows.push_back(row);
    }
    return key;
}
