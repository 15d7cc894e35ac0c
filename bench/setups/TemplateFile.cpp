/*
 * Turns the bytes of a setup file into a setup plus its variant rules or saved readings, and
 * writes a setup with rules back to JSON. The readers all end in parse, which first lets
 * ParseSetupJson accept the whole document and then goes through the same bytes again for the
 * sections that reader ignores. Faults travel as texts: an empty string means success, and the
 * first non-empty one ends the reading. A result gets its Setup only at the very end, so callers
 * can tell a refused file by its absence.
 */
#include "TemplateFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

// Inverse of fieldValue. The two get_if tests leave the string as the last alternative, where
// std::get would throw if the variant held anything else.
QJsonValue jsonValue(const TFieldValue &value)
{
    if (const double *number = std::get_if<double>(&value))
        return *number;
    if (const bool *flag = std::get_if<bool>(&value))
        return *flag;
    return fromStd(std::get<std::string>(value));
}

// Null, arrays and objects have no counterpart in TFieldValue and give nullopt, which readRules
// turns into a fault.
std::optional<TFieldValue> fieldValue(const QJsonValue &value)
{
    if (value.isDouble())
        return TFieldValue(value.toDouble());
    if (value.isBool())
        return TFieldValue(value.toBool());
    if (value.isString())
        return TFieldValue(value.toString().toStdString());
    return std::nullopt;
}

// The rules of a "vary" object; the first fault, or the rules.
QString readRules(const QJsonObject &root, std::vector<TVaryRule> &rules)
{
    // An absent section is no fault and leaves the rules empty, while "vary": null is present but
    // not an object and is refused.
    const QJsonValue vary = root.value(QStringLiteral("vary"));
    if (vary.isUndefined())
        return {};
    if (!vary.isObject())
        return QStringLiteral("vary: ожидается объект: путь поля → {from, to, step} или "
                              "{choices}");
    const QJsonObject object = vary.toObject();
    // QJsonObject keeps its keys sorted, so the rules come out by path whatever their order in the
    // file. Rules before a faulty one are already in the output, which is why parse clears it.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString path = QStringLiteral("vary.") + it.key();
        if (!it.value().isObject())
            return path + QStringLiteral(": ожидается объект {from, to, step} или {choices}");
        const QJsonObject entry = it.value().toObject();
        TVaryRule rule;
        rule.Path = it.key().toStdString();
        if (entry.contains(QStringLiteral("choices"))) {
            // The two forms exclude each other: {choices, step} has size 2 and is refused here
            // instead of having its step silently dropped.
            if (entry.size() != 1)
                return path + QStringLiteral(": либо choices, либо from, to и step");
            const QJsonValue list = entry.value(QStringLiteral("choices"));
            if (!list.isArray())
                return path + QStringLiteral(".choices: ожидается массив значений");
            for (const QJsonValue &item : list.toArray()) {
                const std::optional<TFieldValue> value = fieldValue(item);
                if (!value)
                    return path + QStringLiteral(".choices: ожидаются числа, строки или "
                                                 "true/false");
                rule.Choices.push_back(*value);
            }
        } else {
            TVaryRange range;
            // Pairs each JSON name with the member it fills, so one loop checks and stores all
            // three. A missing name yields an undefined value, which fails isDouble and is
            // reported under its own path, such as vary.gain.step.
            for (const auto &[name, member] :
                 {std::pair {"from", &TVaryRange::From}, std::pair {"to", &TVaryRange::To},
                  std::pair {"step", &TVaryRange::Step}}) {
                const QJsonValue v = entry.value(QLatin1String(name));
                if (!v.isDouble())
                    return path + QLatin1Char('.') + QLatin1String(name)
                        + QStringLiteral(": ожидается число");
                range.*member = v.toDouble();
            }
            // All three names were found above, so any other size means an extra key.
            if (entry.size() != 3)
                return path + QStringLiteral(": либо choices, либо from, to и step");
            rule.Range = range;
        }
        // Up to here only the JSON shape is known to be right; the rule itself is judged by
        // CheckVaryRule, whose text is passed on without adding the path.
        if (const std::optional<std::string> fault = CheckVaryRule(rule))
            return fromStd(*fault);
        rules.push_back(std::move(rule));
    }
    return {};
}

// A whole number 0 … max of a results member, or a fault.
QString readCount(const QJsonObject &results, const char *name, std::uint64_t max,
                  std::optional<std::uint64_t> &out)
{
    const QJsonValue value = results.value(QLatin1String(name));
    if (value.isUndefined())
        return {};
    // The range is tested before the cast, since converting a double outside the target type is
    // undefined. With max 4294967295, 3.5 fails the floor test and 4294967296 the upper bound,
    // while 0 and 4294967295 pass. The limit 9007199254740992 is 2^53, past which a double cannot
    // hold every whole number.
    const double v = value.toDouble(-1.0);
    if (!value.isDouble() || v < 0.0 || v != std::floor(v) || v > double(max)
        || v > 9007199254740992.0)
        return QStringLiteral("results.%1: ожидается целое число от 0 до %2")
            .arg(QLatin1String(name))
            .arg(max);
    out = static_cast<std::uint64_t>(v);
    return {};
}

// Fills setup.Results only after every member has passed, so a fault leaves the setup as it was.
// An absent or null section is accepted as a setup without results.
QString readResults(const QJsonObject &root, TSetup &setup)
{
    const QJsonValue value = root.value(QStringLiteral("results"));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isObject())
        return QStringLiteral("results: ожидается объект");
    const QJsonObject results = value.toObject();
    TSetupResults r;
    const QJsonValue rms = results.value(QStringLiteral("rms_mV"));
    const QJsonValue ipv = results.value(QStringLiteral("ipv_per_mV"));
    const QJsonValue rmsText = results.value(QStringLiteral("rms_reading"));
    const QJsonValue ipvText = results.value(QStringLiteral("ipv_reading"));
    // These four are required together; the two counts below may be missing and then stay unset.
    if (!rms.isDouble() || !ipv.isDouble() || !rmsText.isString() || !ipvText.isString())
        return QStringLiteral("results: нужны rms_mV, rms_reading, ipv_per_mV, ipv_reading");
    r.RmsValue = rms.toDouble();
    r.PdfAtLevel = ipv.toDouble();
    r.RmsReading = rmsText.toString().toStdString();
    r.IpvReading = ipvText.toString().toStdString();
    if (QString fault = readCount(results, "start_seed", std::numeric_limits<std::uint32_t>::max(),
                                  r.StartSeed);
        !fault.isEmpty())
        return fault;
    if (QString fault = readCount(results, "draws_before", 9007199254740992ull, r.DrawsBefore);
        !fault.isEmpty())
        return fault;
    setup.Results = r;
    return {};
}

// The common path of all readers. withResults decides whether "results" is examined at all:
// without it, a damaged section goes unnoticed and the setup still loads.
TSetupTemplateResult parse(const QByteArray &bytes, bool withResults)
{
    TSetupTemplateResult result;
    const TSetupFileResult base = ParseSetupJson(bytes);
    if (!base.Setup) {
        result.Fault = base.Fault;
        return result;
    }
    // The setup reader has seen a valid document with an object at its root.
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    TSetup setup = *base.Setup;
    if (QString fault = readRules(root, result.Vary); !fault.isEmpty()) {
        result.Fault = fault;
        result.Vary.clear();
        return result;
    }
    // A missing version reads as 0 and is refused along with 1, but only when there are rules: an
    // empty "vary": {} passes in a version 1 file.
    if (!result.Vary.empty() && root.value(QStringLiteral("version")).toDouble() < 2) {
        result.Fault = QStringLiteral("vary: раздел вариантов требует \"version\": 2");
        result.Vary.clear();
        return result;
    }
    if (withResults) {
        if (QString fault = readResults(root, setup); !fault.isEmpty()) {
            result.Fault = fault;
            return result;
        }
    }
    result.Setup = setup;
    return result;
}

TSetupTemplateResult readFile(const QString &path, bool withResults)
{
    // The setup reader's checks of the file itself (missing, a folder, unreadable, too large).
    const TSetupFileResult checked = ReadSetupFile(path);
    if (!checked.Setup) {
        TSetupTemplateResult result;
        result.Fault = checked.Fault;
        return result;
    }
    // ReadSetupFile hands back a setup, not the bytes, so the file is opened a second time for
    // parse.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TSetupTemplateResult result;
        result.Fault = QStringLiteral("файл не читается");
        return result;
    }
    // Reads at most 1048577 bytes, which bounds the memory used even if the file has grown since
    // the check.
    return parse(file.read(MaxSetupFileSize + 1), withResults);
}

} // namespace

TSetupTemplateResult ParseSetupTemplateJson(const QByteArray &bytes)
{
    return parse(bytes, false);
}

TSetupTemplateResult ReadSetupTemplate(const QString &path)
{
    return readFile(path, false);
}

TSetupTemplateResult ReadReturnedWork(const QString &path)
{
    return readFile(path, true);
}

// Reparses the output of SetupJson and adds to it, so the setup's own fields are written in one
// place only. Inserting "version" replaces any value already there.
QByteArray SetupTemplateJson(const TSetup &setup, const std::vector<TVaryRule> &vary)
{
    if (vary.empty())
        return SetupJson(setup);
    QJsonObject root = QJsonDocument::fromJson(SetupJson(setup)).object();
    root.insert(QStringLiteral("version"), 2);
    QJsonObject rules;
    for (const TVaryRule &rule : vary) {
        QJsonObject entry;
        // A rule with a Range is written as from, to and step even if it also has Choices;
        // readRules would refuse an entry holding both.
        if (rule.Range) {
            entry.insert(QStringLiteral("from"), rule.Range->From);
            entry.insert(QStringLiteral("to"), rule.Range->To);
            entry.insert(QStringLiteral("step"), rule.Range->Step);
        } else {
            QJsonArray choices;
            for (const TFieldValue &value : rule.Choices)
                choices.append(jsonValue(value));
            entry.insert(QStringLiteral("choices"), choices);
        }
        // The path is the key, so of two rules with the same path the later one replaces the
        // earlier.
        rules.insert(fromStd(rule.Path), entry);
    }
    root.insert(QStringLiteral("vary"), rules);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
