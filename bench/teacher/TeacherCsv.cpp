/*
 * Writes and reads the teacher's tables as CSV. CsvLine quotes what needs quoting and ParseCsv
 * undoes it in one pass over the characters, so fields with commas, quotes or line breaks survive
 * the round trip.
 */
#include "TeacherCsv.h"

#include <charconv>
#include <cmath>

QByteArray CsvLine(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        QString field = fields[i];
        if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))
            || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
            // Inner quotes are doubled before the outer pair is added, or the outer pair would be
            // doubled too: a"b,c becomes "a""b,c".
            field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            field = QLatin1Char('"') + field + QLatin1Char('"');
        }
        line += field.toUtf8();
    }
    return line + '\n';
}

QList<QStringList> ParseCsv(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    // Set once the current record has a character, so a final line break adds no empty record and
    // a last line without one is still kept.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        any = true;
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            record << field;
            records << record;
            record.clear();
            field.clear();
            // A carriage return outside quotes is dropped, so CRLF endings read like plain line
            // breaks.
            any = false;
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    if (any) {
        record << field;
        records << record;
    }
    return records;
}

QString CsvNumberText(double value)
{
    if (!std::isfinite(value))
        return {};
    char buffer[64];
    const auto written
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    // The buffer has no terminating zero, so the length comes from written.ptr.
    return QString::fromLatin1(buffer, written.ptr - buffer);
}
