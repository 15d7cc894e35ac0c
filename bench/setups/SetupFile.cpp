/*
 * Turns a setup into JSON text and back, and reads and writes it as a file. Reading goes from
 * ReadSetupFile, which accepts a regular file of limited size, to ParseSetupJson, which checks
 * size, syntax and repeated keys and then has TReader take the fields. A fault inside TReader is
 * thrown as TFault and caught in ParseSetupJson, so callers get it as a text in the result. Fields
 * left out keep their defaults, but format and version are required. Writing builds the text with
 * SetupJson and passes it through the size check of WriteSetupBytes.
 */
#include "SetupFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString FormatName = QStringLiteral("signalbench-setup");
// The version written for a setup; version 2 adds a template's "vary" section (TemplateFile),
// which this reader leaves to the template reader.
constexpr int FormatVersion = 1;
// The upper end of the versions accepted here; readHeader refuses whatever lies outside 1 to 2.
constexpr int NewestFormatVersion = 2;

// Thrown inside the reader to refuse the file at its first fault.
struct TFault
{
    QString text;
};

// Never returns: the throw ends the whole read, so the code after a refuse call can rely on the
// check having passed.
[[noreturn]] void refuse(const QString &text)
{
    throw TFault {text};
}

QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

// The parser's error codes in the program's language; a code not listed gets the general wording
// for a syntax error.
QString jsonErrorText(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("объект не закрыт: нет запятой или «}»");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("нет двоеточия после имени");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("массив не закрыт: нет запятой или «]»");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("нет запятой между значениями");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("недопустимое значение");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("текст оборван на числе");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("недопустимое число");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("недопустимая escape-последовательность");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("строка не в кодировке UTF-8");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("строка не закрыта");
    case QJsonParseError::MissingObject:
        return QStringLiteral("ожидается объект");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("слишком глубокая вложенность");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("документ слишком велик");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("лишний текст после конца документа");
    default:
        return QStringLiteral("ошибка синтаксиса JSON");
    }
}

// Line and column (from 1) of a byte offset; the column counts characters, not bytes.
QString jsonPosition(const QByteArray &bytes, qsizetype offset)
{
    // The offset is clamped first, so a position beyond the text points just after its end.
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    const int column = static_cast<int>(
        QString::fromUtf8(bytes.constData() + lineStart, offset - lineStart).size() + 1);
    return QStringLiteral("строка %1, столбец %2").arg(line).arg(column);
}

// A comma right before the closing bracket where the parser stopped: the fault in words.
std::optional<QString> trailingComma(const QByteArray &bytes, qsizetype offset)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // The parser's offset may stand at the bracket or just past it, so both places are tried. In
    // "[1, ]" the bracket is at 4, the space at 3 is skipped and the comma is found at 2, so the
    // message names column 3, where the comma is, and not the bracket's column.
    for (qsizetype at : {offset - 1, offset}) {
        if (at < 0 || at >= bytes.size() || (bytes[at] != '}' && bytes[at] != ']'))
            continue;
        qsizetype before = at - 1;
        while (before >= 0 && isSpace(bytes[before]))
            --before;
        if (before >= 0 && bytes[before] == ',')
            return jsonPosition(bytes, before) + QStringLiteral(": лишняя запятая перед «")
                + QLatin1Char(bytes[at]) + QStringLiteral("»");
    }
    return std::nullopt;
}

// The text of a key as the parser reads it (escapes resolved); token is the key with its
// quotes, from a document the parser accepted.
QString keyText(const QByteArray &token)
{
    // Without a backslash the text is simply what lies between the quotes. An escaped key is given
    // to the parser inside an array, since a document needs an array or object at its top. A key
    // with an escaped letter thus equals the same key written plainly, and the two count as a
    // repetition.
    if (!token.contains('\\'))
        return QString::fromUtf8(token.constData() + 1, token.size() - 2);
    return QJsonDocument::fromJson("[" + token + "]").array().at(0).toString();
}

// The first key repeated within one object of a document the parser accepted (which keeps
// only the last of them): its path and where it stands.
std::optional<QString> repeatedKey(const QByteArray &bytes)
{
    struct TLevel
    {
        bool Object = false;
        QString Path;
        QSet<QString> Keys;
        QString Key; // the last key read, whose value follows
        int Index = 0; // of the element in an array
        bool ExpectKey = true;
    };
    // The objects and arrays open at this point, outermost first. One pass over the bytes is
    // enough because the parser has accepted the text: brackets match and strings are closed, so
    // the scan has to follow just nesting, strings, commas and colons.
    std::vector<TLevel> levels;
    const auto memberPath = [](const TLevel &level, const QString &key) {
        return level.Path.isEmpty() ? key : level.Path + QLatin1Char('.') + key;
    };
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const char c = bytes[i];
        if (c == '{' || c == '[') {
            TLevel level;
            level.Object = c == '{';
            if (!levels.empty()) {
                // A nested level takes its path from its parent: the array under the key
                // generators has the path generators, its fourth element generators[3], and the
                // key kind in that element is reported as generators[3].kind.
                const TLevel &parent = levels.back();
                level.Path = parent.Object ? memberPath(parent, parent.Key)
                                           : parent.Path + QStringLiteral("[%1]").arg(parent.Index);
            }
            levels.push_back(std::move(level));
            ++i;
        } else if (c == '}' || c == ']') {
            if (!levels.empty())
                levels.pop_back();
            ++i;
        } else if (c == ',' || c == ':') {
            if (!levels.empty()) {
                TLevel &level = levels.back();
                // A colon ends the key, so the next string is a value. A comma in an object calls
                // for a key again; in an array it moves on to the next element.
                if (c == ':')
                    level.ExpectKey = false;
                else if (level.Object)
                    level.ExpectKey = true;
                else
                    ++level.Index;
            }
            ++i;
        } else if (c == '"') {
            const qsizetype start = i++;
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // string. Brackets, commas and colons inside a string are passed over here and never
            // reach the branches above.
            while (i < size && bytes[i] != '"')
                i += bytes[i] == '\\' ? 2 : 1;
            ++i;
            if (levels.empty() || !levels.back().Object || !levels.back().ExpectKey)
                continue;
            TLevel &level = levels.back();
            // Keys are compared within their own object: {"a": {"b": 1}, "b": 2} repeats nothing,
            // while {"a": {"b": 1, "b": 2}} is reported as a.b.
            const QString key = keyText(bytes.mid(start, i - start));
            if (level.Keys.contains(key))
                return jsonPosition(bytes, start) + QStringLiteral(": повторяется ключ ")
                    + memberPath(level, key);
            level.Keys.insert(key);
            level.Key = key;
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

// A control character has no place in a title or a task, except tab and line feed: JSON
// allows none raw, and a saved file would carry each as a six-character escape.
bool refusedControl(char16_t c)
{
    // Besides the codes below 0x20, this refuses 0x7F (DEL) and the control codes 0x80 to 0x9F. A
    // carriage return is refused as well, so lines must end in a bare line feed.
    return (c < 0x20 && c != u'\t' && c != u'\n') || (c >= 0x7F && c <= 0x9F);
}

// What a name that is not a regular file is, in words.
QString notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("это папка, а не файл");
    if (S_ISFIFO(mode))
        return QStringLiteral("не является файлом: это именованный канал");
    if (S_ISCHR(mode))
        return QStringLiteral("не является файлом: это символьное устройство");
    if (S_ISBLK(mode))
        return QStringLiteral("не является файлом: это блочное устройство");
    if (S_ISSOCK(mode))
        return QStringLiteral("не является файлом: это сокет");
    return QStringLiteral("не является файлом");
}

// Reads the fields of an accepted document into a TSetup. The field helpers share one pattern: a
// missing field gives the fallback, a wrong type or value is refused with the field's path, and
// otherwise the value is returned. A null counts as a wrong type, except for the seed.
class TReader
{
public:
    explicit TReader(const QJsonObject &root)
        : m_root(root)
    {
    }

    // The fallback passed for a field is the value a new TSetup holds. The results section of a
    // file is not read, so Results stays as a new TSetup has it, and names that are not looked up
    // here cause no fault.
    TSetup read()
    {
        readHeader();
        TSetup setup;
        setup.Title = text(m_root, "title", setup.Title);
        setup.Task = text(m_root, "task", setup.Task);
        readGenerators(setup);
        setup.Gain = number(m_root, "gain", QString(), setup.Gain, GainLimits);
        const QJsonObject ipv = section("ipv");
        setup.Level = number(ipv, "level_mV", "ipv.", setup.Level, LevelLimits);
        setup.Interval = number(ipv, "interval_mV", "ipv.", setup.Interval, IntervalLimits);
        const QJsonObject indicators = section("indicators");
        setup.RmsDecimals = whole(indicators, "rms_decimals", "indicators.", setup.RmsDecimals, 0,
                                  MaxReadingDecimals);
        setup.IpvDecimals = whole(indicators, "ipv_decimals", "indicators.", setup.IpvDecimals, 0,
                                  MaxReadingDecimals);
        const QJsonObject model = section("model");
        setup.RealizationLength = static_cast<int>(
            listed(model, "samples", "model.", setup.RealizationLength, SetupRealizationLengths));
        setup.SamplingPeriod
            = listed(model, "period_ms", "model.", setup.SamplingPeriod, SetupSamplingPeriods);
        const QJsonObject histogram = section("histogram");
        setup.Histogram.Auto = flag(histogram, "auto", "histogram.", setup.Histogram.Auto);
        setup.Histogram.Width
            = number(histogram, "width_mV", "histogram.", setup.Histogram.Width, BinWidthLimits);
        setup.Histogram.Law = law(histogram, setup.Histogram.Law);
        setup.Seed = seed();
        // Called last because it judges the finished setup, when every field, read or defaulted,
        // is in place.
        if (const std::optional<std::string> fault = FindSetupFault(setup))
            refuse(fromStd(*fault));
        return setup;
    }

private:
    void readHeader()
    {
        // The format comes before the version, since a version number says nothing about a file of
        // another kind.
        const QJsonValue format = m_root.value(QStringLiteral("format"));
        if (format.isUndefined())
            refuse(QStringLiteral("format: поле отсутствует, ожидается \"%1\"").arg(FormatName));
        if (format.toString() != FormatName || !format.isString())
            refuse(QStringLiteral("format: %1 — ожидается \"%2\"").arg(shown(format), FormatName));
        const QJsonValue version = m_root.value(QStringLiteral("version"));
        if (version.isUndefined())
            refuse(QStringLiteral("version: поле отсутствует, ожидается %1").arg(FormatVersion));
        // Three checks in turn give each bad number its own message: 1.5 is not whole, 3 is newer
        // than the program knows, and 0 lies below the first version.
        if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()))
            refuse(QStringLiteral("version: %1 — ожидается целое число").arg(shown(version)));
        if (version.toDouble() > NewestFormatVersion)
            refuse(QStringLiteral("version: %1 — версия новее этой программы, "
                                  "поддерживаются версии %2 и %3")
                       .arg(shown(version))
                       .arg(FormatVersion)
                       .arg(NewestFormatVersion));
        if (version.toDouble() < FormatVersion)
            refuse(QStringLiteral("version: %1 — поддерживается версия %2")
                       .arg(shown(version))
                       .arg(FormatVersion));
    }

    void readGenerators(TSetup &setup)
    {
        const QJsonValue value = m_root.value(QStringLiteral("generators"));
        // Without the array all generators keep their defaults. When it is given it must have its
        // full length, because an entry's place decides which generator it sets, entry 0 being Г1.
        // A field missing within an entry falls back on its own.
        if (value.isUndefined())
            return;
        if (!value.isArray())
            refuse(QStringLiteral("generators: %1 — ожидается массив из 10 генераторов")
                       .arg(shown(value)));
        const QJsonArray list = value.toArray();
        if (list.size() != static_cast<qsizetype>(setup.Generators.size()))
            refuse(QStringLiteral("generators: генераторов %1 — нужно ровно 10, Г1 первым")
                       .arg(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString path = QStringLiteral("generators[%1]").arg(i);
            if (!list[i].isObject())
                refuse(QStringLiteral("%1: %2 — ожидается объект").arg(path, shown(list[i])));
            const QJsonObject entry = list[i].toObject();
            const QString prefix = path + QLatin1Char('.');
            TGeneratorSetup &g = setup.Generators[static_cast<std::size_t>(i)];
            g.Kind = kind(entry, prefix, g.Kind);
            g.Amplitude = number(entry, "amplitude_mV", prefix, g.Amplitude, AmplitudeLimits);
            g.Frequency = number(entry, "frequency_kHz", prefix, g.Frequency, FrequencyLimits);
            g.InitialPhase
                = number(entry, "initial_phase_deg", prefix, g.InitialPhase, InitialPhaseLimits);
            g.RandomPhase = flag(entry, "random_phase", prefix, g.RandomPhase);
            g.Sigma = number(entry, "sigma_mV", prefix, g.Sigma, SigmaLimits);
        }
    }

    // A nested object; a missing one leaves all its fields at their defaults.
    QJsonObject section(const char *name)
    {
        const QJsonValue value = m_root.value(QLatin1String(name));
        // Looking up any name in the empty object gives undefined, which the field helpers answer
        // with their fallbacks.
        if (value.isUndefined())
            return {};
        if (!value.isObject())
            refuse(
                QStringLiteral("%1: %2 — ожидается объект").arg(QLatin1String(name), shown(value)));
        return value.toObject();
    }

    // The value as a message quotes it: a number by ShortestNumberText, a string cut to 40
    // characters so that a long text does not swamp the message, an array or object by its type
    // alone.
    static QString shown(const QJsonValue &value)
    {
        if (value.isDouble())
            return fromStd(ShortestNumberText(value.toDouble()));
        if (value.isString())
            return QLatin1Char('"') + value.toString().left(40) + QLatin1Char('"');
        if (value.isBool())
            return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        if (value.isNull())
            return QStringLiteral("null");
        if (value.isArray())
            return QStringLiteral("массив");
        return QStringLiteral("объект");
    }

    static QJsonValue field(const QJsonObject &object, const char *name)
    {
        return object.value(QLatin1String(name));
    }

    static QString pathOf(const QString &prefix, const char *name)
    {
        return prefix + QLatin1String(name);
    }

    static std::string pathText(const QString &prefix, const char *name)
    {
        return pathOf(prefix, name).toStdString();
    }

    static double number(const QJsonObject &object, const char *name, const QString &prefix,
                         double fallback, TFieldLimits limits)
    {
        const QJsonValue value = field(object, name);
        if (value.isUndefined())
            return fallback;
        if (!value.isDouble())
            refuse(
                QStringLiteral("%1: %2 — ожидается число").arg(pathOf(prefix, name), shown(value)));
        const double v = value.toDouble();
        // Both limits are themselves allowed. The test is a negated range, so a value that fails
        // every comparison, as NaN does, would be refused too.
        if (!(v >= limits.Min && v <= limits.Max))
            refuse(fromStd(RangeFault(pathText(prefix, name), v, limits)));
        // -0 is the number 0: a field would show it as "-0", which no student can type.
        return v == 0.0 ? 0.0 : v;
    }

    static int whole(const QJsonObject &object, const char *name, const QString &prefix,
                     int fallback, int min, int max)
    {
        const QJsonValue value = field(object, name);
        if (value.isUndefined())
            return fallback;
        if (!value.isDouble())
            refuse(QStringLiteral("%1: %2 — ожидается целое число")
                       .arg(pathOf(prefix, name), shown(value)));
        const double v = value.toDouble();
        // JSON has a single number type, so 2.0 passes as 2 while 2.5 is refused. The range is
        // tested before the cast, which would be undefined for a number that an int cannot hold.
        if (!(v >= min && v <= max) || v != std::floor(v))
            refuse(fromStd(WholeRangeFault(pathText(prefix, name), v, min, max)));
        return static_cast<int>(v);
    }

    template<class TList>
    static double listed(const QJsonObject &object, const char *name, const QString &prefix,
                         double fallback, const TList &items)
    {
        const QJsonValue value = field(object, name);
        if (value.isUndefined())
            return fallback;
        if (!value.isDouble())
            refuse(
                QStringLiteral("%1: %2 — ожидается число").arg(pathOf(prefix, name), shown(value)));
        const double v = value.toDouble();
        for (const auto item : items) {
            // Compared exactly, as doubles: a value between two items is refused, not moved to the
            // nearest one.
            if (static_cast<double>(item) == v)
                return v;
        }
        // refuse never returns, so no return statement has to follow the loop.
        refuse(fromStd(ListFault(pathText(prefix, name), v, items)));
    }

    static bool flag(const QJsonObject &object, const char *name, const QString &prefix,
                     bool fallback)
    {
        const QJsonValue value = field(object, name);
        if (value.isUndefined())
            return fallback;
        if (!value.isBool())
            refuse(QStringLiteral("%1: %2 — ожидается true или false")
                       .arg(pathOf(prefix, name), shown(value)));
        return value.toBool();
    }

    static std::string text(const QJsonObject &object, const char *name,
                            const std::string &fallback)
    {
        const QJsonValue value = field(object, name);
        if (value.isUndefined())
            return fallback;
        if (!value.isString())
            refuse(
                QStringLiteral("%1: %2 — ожидается строка").arg(QLatin1String(name), shown(value)));
        const QString string = value.toString();
        // The message counts positions from 1 and pads the code to four digits: a carriage return
        // as the third character is reported as U+000D, character 3.
        for (qsizetype i = 0; i < string.size(); ++i) {
            const char16_t c = string[i].unicode();
            if (refusedControl(c))
                refuse(QStringLiteral("%1: управляющий символ U+%2 (символ %3 текста) — "
                                      "допустимы только табуляция и перевод строки")
                           .arg(QLatin1String(name),
                                QString::number(c, 16).toUpper().rightJustified(4, u'0'))
                           .arg(i + 1));
        }
        return string.toStdString();
    }

    static TGeneratorKind kind(const QJsonObject &object, const QString &prefix,
                               TGeneratorKind fallback)
    {
        const QJsonValue value = field(object, "kind");
        if (value.isUndefined())
            return fallback;
        // A value that is not a string gives nullopt here, and so shares the message for an
        // unknown name, which lists the names allowed.
        const std::optional<TGeneratorKind> kind = value.isString()
            ? GeneratorKindFromName(value.toString().toStdString())
            : std::nullopt;
        if (!kind)
            refuse(QStringLiteral("%1: %2 — допустимо \"off\", \"harmonic\", \"uniform\", "
                                  "\"gauss\"")
                       .arg(pathOf(prefix, "kind"), shown(value)));
        return *kind;
    }

    static HISTOGRAM_LAW law(const QJsonObject &object, HISTOGRAM_LAW fallback)
    {
        const QJsonValue value = field(object, "law");
        if (value.isUndefined())
            return fallback;
        const std::optional<HISTOGRAM_LAW> law = value.isString()
            ? HistogramLawFromName(value.toString().toStdString())
            : std::nullopt;
        if (!law)
            refuse(QStringLiteral("histogram.law: %1 — допустимо \"normal\", \"uniform\", "
                                  "\"none\"")
                       .arg(shown(value)));
        return *law;
    }

    std::optional<std::uint32_t> seed() const
    {
        const QJsonValue value = m_root.value(QStringLiteral("seed"));
        // A missing seed and a null both mean that none is set. SetupJson writes null in that
        // case, so the state survives saving and opening.
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isDouble())
            refuse(QStringLiteral("seed: %1 — ожидается целое число или null").arg(shown(value)));
        const double v = value.toDouble();
        // whole returns an int, too narrow for the upper half of std::uint32_t, so the seed is
        // checked here as a double and cast straight to its own type.
        if (!(v >= 0.0 && v <= MaxSeed) || v != std::floor(v))
            refuse(fromStd(WholeRangeFault("seed", v, 0, MaxSeed)));
        return static_cast<std::uint32_t>(v);
    }

    QJsonObject m_root;
};

// Every field is written whatever the kind, so values the present kind may not use are kept too.
// The names must match those in readGenerators.
QJsonObject generatorJson(const TGeneratorSetup &g)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("kind"), fromStd(std::string(GeneratorKindName(g.Kind))));
    entry.insert(QStringLiteral("amplitude_mV"), g.Amplitude);
    entry.insert(QStringLiteral("frequency_kHz"), g.Frequency);
    entry.insert(QStringLiteral("initial_phase_deg"), g.InitialPhase);
    entry.insert(QStringLiteral("random_phase"), g.RandomPhase);
    entry.insert(QStringLiteral("sigma_mV"), g.Sigma);
    return entry;
}

} // namespace

QString SetupFileFilter()
{
    return QStringLiteral("Установки лабораторной работы (*.sblab)");
}

QString SetupFileSuffix()
{
    return QStringLiteral("sblab");
}

TSetupFileResult ParseSetupJson(const QByteArray &bytes)
{
    TSetupFileResult result;
    if (bytes.size() > MaxSetupFileSize) {
        result.Fault = QStringLiteral("файл больше 1 МиБ");
        return result;
    }
    // A file of nothing but white space gets this plain message instead of the parser's syntax
    // error.
    if (bytes.trimmed().isEmpty()) {
        result.Fault = QStringLiteral("файл пуст");
        return result;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        const std::optional<QString> comma = trailingComma(bytes, error.offset);
        result.Fault = comma
            ? *comma
            : jsonPosition(bytes, error.offset) + QStringLiteral(": ") + jsonErrorText(error.error);
        return result;
    }
    if (!document.isObject()) {
        result.Fault = QStringLiteral("ожидается объект JSON с полями format и version");
        return result;
    }
    // Done after the parse, because repeatedKey relies on accepted text, and on the bytes, because
    // the document no longer holds the earlier value of a repeated key.
    if (const std::optional<QString> repeated = repeatedKey(bytes)) {
        result.Fault = *repeated;
        return result;
    }
    try {
        result.Setup = TReader(document.object()).read();
    } catch (const TFault &fault) {
        result.Fault = fault.text;
        return result;
    }
    // The setup is written out again to learn whether it could be saved: defaults, escapes and
    // indentation can make it longer than the file it came from. SetupResultsRoom is held back for
    // the readings a later save may add. On failure the setup is reset, so the result does not
    // hold both a setup and a fault.
    if (SetupJson(*result.Setup).size() > MaxSetupFileSize - SetupResultsRoom) {
        result.Setup.reset();
        result.Fault = QStringLiteral("title, task: тексты слишком длинные — сохранённая "
                                      "установка заняла бы больше 1\u00a0МиБ");
    }
    return result;
}

TSetupFileResult ReadSetupFile(const QString &path)
{
    TSetupFileResult result;
    const QByteArray native = QFile::encodeName(path);
    // Looked at before it is opened, and opened without waiting: a named pipe or a device
    // would otherwise block the program or be read without end.
    struct stat st
    {
    };
    // stat follows symbolic links, so a link to a regular file is accepted; links that form a loop
    // fail with ELOOP and get their own message.
    if (::stat(native.constData(), &st) != 0) {
        result.Fault = errno == ELOOP ? QStringLiteral("символические ссылки образуют петлю")
            : errno == ENOENT || errno == ENOTDIR ? QStringLiteral("файл не найден")
                                                  : QStringLiteral("файл не читается");
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.Fault = notAFile(st.st_mode);
        return result;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.Fault = QStringLiteral("файл не читается");
        return result;
    }
    // The name may stand for something else by the time it is opened, so the type is checked once
    // more, on the descriptor itself.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.Fault = notAFile(st.st_mode);
        return result;
    }
    QFile file;
    // Once this open succeeds the QFile owns the descriptor and closes it, on the early return
    // below too. Until then each failure path has to close it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.Fault = QStringLiteral("файл не читается");
        return result;
    }
    // One byte over the cap tells a file that is too large, whatever its reported size.
    const QByteArray bytes = file.read(MaxSetupFileSize + 1);
    // The bytes alone do not show that reading failed, so the file's error is asked; a text cut
    // off midway would otherwise be reported as a syntax error.
    if (file.error() != QFileDevice::NoError) {
        result.Fault = QStringLiteral("файл не читается");
        return result;
    }
    return ParseSetupJson(bytes);
}

QString SetupRefusedMessage(const QString &path, const QString &fault)
{
    return QStringLiteral("Установка не открыта: ") + QDir::toNativeSeparators(path)
        + QStringLiteral("\n") + fault;
}

// Fields are written even when they equal the defaults, so a saved file does not depend on the
// defaults of the program that opens it. The names must match those TReader looks up: a field
// under another name would count as missing and quietly take its default.
QByteArray SetupJson(const TSetup &setup)
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), FormatName);
    root.insert(QStringLiteral("version"), FormatVersion);
    root.insert(QStringLiteral("title"), fromStd(setup.Title));
    root.insert(QStringLiteral("task"), fromStd(setup.Task));
    QJsonArray generators;
    for (const TGeneratorSetup &g : setup.Generators)
        generators.append(generatorJson(g));
    root.insert(QStringLiteral("generators"), generators);
    root.insert(QStringLiteral("gain"), setup.Gain);
    root.insert(QStringLiteral("ipv"),
                QJsonObject {{QStringLiteral("level_mV"), setup.Level},
                             {QStringLiteral("interval_mV"), setup.Interval}});
    root.insert(QStringLiteral("indicators"),
                QJsonObject {{QStringLiteral("rms_decimals"), setup.RmsDecimals},
                             {QStringLiteral("ipv_decimals"), setup.IpvDecimals}});
    root.insert(QStringLiteral("model"),
                QJsonObject {{QStringLiteral("samples"), setup.RealizationLength},
                             {QStringLiteral("period_ms"), setup.SamplingPeriod}});
    root.insert(QStringLiteral("histogram"),
                QJsonObject {{QStringLiteral("auto"), setup.Histogram.Auto},
                             {QStringLiteral("width_mV"), setup.Histogram.Width},
                             {QStringLiteral("law"),
                              fromStd(std::string(HistogramLawName(setup.Histogram.Law)))}});
    // A double holds every 32-bit integer exactly, so the seed comes back unchanged. The empty
    // QJsonValue is a JSON null.
    root.insert(QStringLiteral("seed"),
                setup.Seed ? QJsonValue(static_cast<double>(*setup.Seed)) : QJsonValue());
    // The section is written when Results is set; within it start_seed and draws_before are each
    // left out when they have no value.
    if (const std::optional<TSetupResults> &r = setup.Results) {
        QJsonObject results {{QStringLiteral("rms_mV"), r->RmsValue},
                             {QStringLiteral("rms_reading"), fromStd(r->RmsReading)},
                             {QStringLiteral("ipv_per_mV"), r->PdfAtLevel},
                             {QStringLiteral("ipv_reading"), fromStd(r->IpvReading)}};
        if (r->StartSeed)
            results.insert(QStringLiteral("start_seed"), static_cast<qint64>(*r->StartSeed));
        if (r->DrawsBefore)
            results.insert(QStringLiteral("draws_before"), static_cast<qint64>(*r->DrawsBefore));
        root.insert(QStringLiteral("results"), results);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

TFileWriteResult WriteSetupFile(const QString &path, const TSetup &setup)
{
    return WriteSetupBytes(path, SetupJson(setup));
}

TFileWriteResult WriteSetupBytes(const QString &path, const QByteArray &bytes)
{
    // Refused before WriteFileAtomically is called, so a file already at the path stays as it is.
    // ParseSetupJson has the same limit, and a larger file could not be opened again.
    if (bytes.size() > MaxSetupFileSize) {
        // Rounded up, so a part of a KiB counts as a whole one: 2049 bytes give 3.
        const qint64 kib = (bytes.size() + 1023) / 1024;
        return {false, path,
                QStringLiteral("файл установки занял бы %1\u00a0КиБ — больше максимально "
                               "допустимого (%2\u00a0КиБ); сократите название или задание")
                    .arg(kib)
                    .arg(MaxSetupFileSize / 1024)};
    }
    return WriteFileAtomically(path, bytes);
}
