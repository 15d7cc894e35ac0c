// The ".bmp" rule on arbitrary file names: the result ends in ".bmp" in some letter case,
// keeps the folder part and the stem, a message comes exactly when the extension changed and
// tells the extension found, and the rule applied twice changes nothing more.
#include "FuzzInput.h"

#include "BmpFile.h"
#include "Messages.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// Where the file part begins and where its extension begins (-1: none), written apart from
// the rule under test: a folder ends at the last '/' (a '\' belongs to the file name), an
// extension starts at the last '.' of the file part.
struct TNameParts
{
    qsizetype FileStart = 0;
    qsizetype Dot = -1;
};

TNameParts nameParts(const QString &name)
{
    TNameParts parts;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar ch = name[i];
        if (ch == QLatin1Char('/')) {
            parts.FileStart = i + 1;
            parts.Dot = -1;
        } else if (ch == QLatin1Char('.')) {
            parts.Dot = i;
        }
    }
    return parts;
}

bool endsWithBmpAnyCase(const QString &name)
{
    return name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
}

std::string show(const QString &s)
{
    return s.toStdString();
}

// A name from the input: UTF-8 (invalid sequences become replacement characters), raw UTF-16
// code units (lone surrogates included), or Latin-1 bytes.
QString decodeName(TFuzzInput &in)
{
    const int mode = in.byte() % 3;
    const std::string bytes = in.rest();
    switch (mode) {
    case 0:
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    case 1:
        return QString(reinterpret_cast<const QChar *>(bytes.data()),
                       qsizetype(bytes.size() / 2));
    default:
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TFuzzInput in(data, size);
    const QString name = decodeName(in);
    const TNameParts parts = nameParts(name);
    const QString extension =
        parts.Dot < 0 ? QString() : name.mid(parts.Dot).toLower();
    const QString stem = parts.Dot < 0 ? name : name.left(parts.Dot);

    FUZZ_CHECK(FileExtensionLower(name) == extension, show(name));

    TMessageRecorder recorder;
    const QString result = CorrectBmpExtension(name);
    const bool keep = extension == QLatin1String(".bmp");

    FUZZ_CHECK(endsWithBmpAnyCase(result), show(name) + " -> " + show(result));
    FUZZ_CHECK(FileExtensionLower(result) == QLatin1String(".bmp"), show(result));
    FUZZ_CHECK(result.left(parts.FileStart) == name.left(parts.FileStart),
               show(name) + " -> " + show(result));
    FUZZ_CHECK(nameParts(result).FileStart == parts.FileStart, show(result));
    if (keep) {
        FUZZ_CHECK(result == name, show(name) + " -> " + show(result));
        FUZZ_CHECK(recorder.messages.isEmpty(), show(name));
    } else {
        FUZZ_CHECK(result == stem + QLatin1String(".bmp"), show(name) + " -> " + show(result));
        FUZZ_CHECK(recorder.messages.size() == 1, show(name));
        const QString expected = name + QStringLiteral(":\nФормат файлов ") + extension
                                 + QStringLiteral(" не поддерживается.Произведена коррекция.");
        FUZZ_CHECK(recorder.messages.constFirst() == expected,
                   show(recorder.messages.constFirst()));
    }
    FUZZ_CHECK(recorder.errors.isEmpty(), show(name));

    recorder.clear();
    FUZZ_CHECK(CorrectBmpExtension(result) == result, show(result));
    FUZZ_CHECK(recorder.messages.isEmpty(), show(result));
    return 0;
}
