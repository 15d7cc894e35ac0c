// Setup files: every fault kind refuses the whole file with its path and allowed range, a
// file of format and version alone is the fresh-start bench, what is written reads back the
// same to the last bit, whatever is read can be saved and read back, only regular files are
// read (without ever waiting on one), and a failed write leaves nothing behind.
#include "FifoReader.h"
#include "TestRegistry.h"

#include "SetupFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray Header = R"("format": "signalbench-setup", "version": 1)";

// Wraps fields into a complete version 1 file. With empty fields the separating comma is left out
// too, since a comma before the closing brace is itself a fault and would hide what the row is
// about.
QByteArray withHeader(const QByteArray &fields)
{
    return "{" + Header + (fields.isEmpty() ? QByteArray() : ", " + fields) + "}";
}

// Puts the entry under test at index 3 among nine empty objects, so the count stays at the
// required ten and the reader gets as far as the entry. Faults then name it generators[3],
// counting from zero, although the bench calls its first generator Г1.
QByteArray tenGenerators(const QByteArray &third)
{
    QByteArray list = "[";
    // A comma goes before the entries with i above 0, which leaves none before the closing
    // bracket; the reader refuses a comma there.
    for (int i = 0; i < 10; ++i)
        list += (i ? ", " : "") + (i == 3 ? third : QByteArray("{}"));
    return list + "]";
}

// A short write counts as failure, so a test cannot go on with a half-written input file. The
// QFile closes when the function returns, which flushes the bytes before the path is read.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Values picked to show loss in writing or reading: Cyrillic text with a line feed, fractions
// without an exact binary form, a negative phase, a level below zero, zero decimals and the
// largest allowed seed. Generators at both ends and in the middle are set, so a shift in their
// order would show as well.
TSetup mixedSetup()
{
    TSetup setup;
    setup.Title = "Вариант 7";
    setup.Task = "Измерьте СКО.\nСравните с теорией.";
    setup.Generators[0] = {gkHarmonic, 1.25, 0.3333333333333333, -90, false, 0};
    // The sum 0.1 + 0.2 is 0.30000000000000004 in double, not 0.3. Written with fewer than 17
    // significant digits it would read back as another number.
    setup.Generators[4] = {gkUniformNoise, 0, 0, 0, true, 0.1 + 0.2};
    setup.Generators[9] = {gkGaussNoise, 0, 0, 0, false, 7};
    setup.Gain = 2.5;
    setup.Level = -0.75;
    setup.Interval = 0.002;
    setup.RmsDecimals = 5;
    setup.IpvDecimals = 0;
    setup.RealizationLength = 75000;
    setup.SamplingPeriod = 0.0005;
    setup.Histogram = {0.07, false, hlNormal};
    setup.Seed = 4294967295u;
    return setup;
}

// A file of the given size in bytes as the program saves it: the fresh bench with a task of
// letters, the rest of the file around it.
QByteArray savedWithSize(qint64 size)
{
    TSetup setup;
    // Measures the file with an empty task; the letters then make up the difference, since an 'a'
    // takes one byte in UTF-8 and needs no escape. The size asked for must not be below this one,
    // or the difference turns negative and wraps in the cast to size_t.
    const qint64 around = SetupJson(setup).size();
    setup.Task = std::string(std::size_t(size - around), 'a');
    return SetupJson(setup);
}

// The largest results a save adds: every number of 17 digits, readings of a huge value.
TSetupResults largestResults()
{
    // Written this way the numbers take 24 characters: sign, 17 digits with their point, and a
    // signed three-digit exponent. A reading is 24 digits, a comma and 5 decimals, 30 characters.
    // The last two values are the upper limit of a seed and 2 to the power 53, up to which a
    // double holds whole numbers exactly.
    return {-1.2345678901234567e-300,  std::string(24, '8') + ",88888",
            -1.2345678901234567e-300,  std::string(24, '8') + ",88888",
            std::uint64_t(4294967295), std::uint64_t(9007199254740992)};
}

bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The braces zero the whole structure, so the bytes after the copied path stay zero and end
    // the string. The length test below keeps room for at least one of them.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (fd < 0 || native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(native.begin(), native.end(), address.sun_path);
    // Binding is what creates the name in the folder. Closing the descriptor does not remove it,
    // so the path still names a socket when the reader meets it.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

// The slots come in pairs: a function ending in _data fills the rows, and QTest runs the slot of
// the same name once for each row. ParseSetupJson takes bytes and ReadSetupFile a path; both
// answer with a setup or with a fault text, and the tests hold the two to the same answers.
class TestSetupFile : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts are compared whole, so a change of wording in the reader has to be made
    // here too. Positions count lines and columns from 1.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fault");
        QTest::newRow("malformed")
            << QByteArray("{\n  \"format\": \"signalbench-setup\",\n  "
                          "\"version\": 1,\n  \"gain\": 1\n  \"seed\": 2\n}")
            << QStringLiteral("строка 5, столбец 4: объект не закрыт: нет запятой "
                              "или «}»");
        QTest::newRow("not an object")
            << QByteArray("[1, 2]")
            << QStringLiteral("ожидается объект JSON с полями format и version");
        QTest::newRow("no format") << QByteArray(R"({"version": 1})")
                                   << QStringLiteral("format: поле отсутствует, ожидается "
                                                     "\"signalbench-setup\"");
        QTest::newRow("other format")
            << QByteArray(R"({"format": "x", "version": 1})")
            << QStringLiteral("format: \"x\" — ожидается \"signalbench-setup\"");
        QTest::newRow("no version") << QByteArray(R"({"format": "signalbench-setup"})")
                                    << QStringLiteral("version: поле отсутствует, ожидается 1");
        QTest::newRow("newer version")
            << QByteArray(R"({"format": "signalbench-setup", "version": 3})")
            << QStringLiteral("version: 3 — версия новее этой программы, поддерживаются версии 1 "
                              "и 2");
        QTest::newRow("wrong type")
            << withHeader(R"("gain": "1")") << QStringLiteral("gain: \"1\" — ожидается число");
        // A flag given as 1 is refused, not converted: JSON numbers do not stand in for true and
        // false.
        QTest::newRow("flag type")
            << withHeader("\"generators\": " + tenGenerators(R"({"random_phase": 1})"))
            << QStringLiteral("generators[3].random_phase: 1 — ожидается true или "
                              "false");
        QTest::newRow("outside limits")
            << withHeader("\"generators\": " + tenGenerators(R"({"sigma_mV": 12})"))
            << QStringLiteral("generators[3].sigma_mV: 12 — допустимо от 0 до 10");
        QTest::newRow("unknown kind")
            << withHeader("\"generators\": " + tenGenerators(R"({"kind": "sine"})"))
            << QStringLiteral("generators[3].kind: \"sine\" — допустимо \"off\", \"harmonic\", "
                              "\"uniform\", \"gauss\"");
        QTest::newRow("entry not an object")
            << withHeader("\"generators\": " + tenGenerators("5"))
            << QStringLiteral("generators[3]: 5 — ожидается объект");
        QTest::newRow("three generators")
            << withHeader(R"("generators": [{}, {}, {}])")
            << QStringLiteral("generators: генераторов 3 — нужно ровно 10, "
                              "Г1 первым");
        // The number of samples is a choice from a list, not a range: 20000 lies between two
        // allowed values and is still refused, and the fault spells out the list.
        QTest::newRow("not in the list")
            << withHeader(R"("model": {"samples": 20000})")
            << QStringLiteral("model.samples: 20000 — допустимо 10000, 25000, "
                              "50000, 75000, 100000");
        QTest::newRow("period not listed")
            << withHeader(R"("model": {"period_ms": 0.002})")
            << QStringLiteral("model.period_ms: 0.002 — допустимо 0.0005, "
                              "0.001, 0.005, 0.01");
        // 2.5 is within 0 to 5, so the range alone would let it pass; the whole-number rule is
        // what refuses it.
        QTest::newRow("decimals not whole")
            << withHeader(R"("indicators": {"rms_decimals": 2.5})")
            << QStringLiteral("indicators.rms_decimals: 2.5 — допустимо "
                              "от 0 до 5, целое число");
        QTest::newRow("section not an object")
            << withHeader(R"("ipv": 3)") << QStringLiteral("ipv: 3 — ожидается объект");
        QTest::newRow("law") << withHeader(R"("histogram": {"law": "cauchy"})")
                             << QStringLiteral("histogram.law: \"cauchy\" — допустимо "
                                               "\"normal\", \"uniform\", \"none\"");
        // -1 and, in the next row, 4294967296 are the nearest whole numbers outside the 32-bit
        // range. A reader that converted before checking could wrap them to 4294967295 and 0,
        // which are valid seeds.
        QTest::newRow("seed negative")
            << withHeader(R"("seed": -1)")
            << QStringLiteral("seed: -1 — допустимо от 0 до 4294967295, целое "
                              "число");
        QTest::newRow("seed too large")
            << withHeader(R"("seed": 4294967296)")
            << QStringLiteral("seed: 4294967296 — допустимо от 0 до 4294967295, "
                              "целое число");
        QTest::newRow("seed text")
            << withHeader(R"("seed": "12")")
            << QStringLiteral("seed: \"12\" — ожидается целое число или null");
        // The number fills columns 55 to 59 and the fault names column 60, just after it. The
        // syntax is valid JSON, but the value is beyond the largest double, about 1.8e308.
        QTest::newRow("number beyond double")
            << withHeader(R"("gain": 1e400)")
            << QStringLiteral("строка 1, столбец 60: недопустимое число");
        // The text alone is 1048576 bytes, so the header and quotes around it take the file over
        // the cap.
        QTest::newRow("over 1 MiB") << withHeader("\"task\": \"" + QByteArray(1 << 20, 'a') + "\"")
                                    << QStringLiteral("файл больше 1 МиБ");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("файл пуст");
        QTest::newRow("only spaces") << QByteArray(" \n\t\n") << QStringLiteral("файл пуст");
        // Column 56 is the comma itself, not the brace after it: the fields start at 47, the value
        // 1 stands at 55 and the comma follows.
        QTest::newRow("comma before the object's end")
            << withHeader(R"("gain": 1,)")
            << QStringLiteral("строка 1, столбец 56: лишняя запятая перед «}»");
        QTest::newRow("comma before the list's end")
            << QByteArray("{\"format\": \"signalbench-setup\", \"version\": 1,\n"
                          "\"generators\": [{}, {}, ]}")
            << QStringLiteral("строка 2, столбец 22: лишняя запятая перед «]»");
        // The fault points at the second appearance of the key: 47 for the first gain, 58 for the
        // seed, 69 for the repeat. Many JSON readers keep one of the two values without a word,
        // which would leave the bench depending on which one.
        QTest::newRow("repeated key") << withHeader(R"("gain": 1, "seed": 2, "gain": 2)")
                                      << QStringLiteral("строка 1, столбец 69: повторяется "
                                                        "ключ gain");
        QTest::newRow("repeated key written with an escape")
            << withHeader(R"("gain": 1, "g\u0061in": 2)")
            << QStringLiteral("строка 1, столбец 58: повторяется ключ gain");
        QTest::newRow("repeated key in a section")
            << withHeader("\"ipv\": {\"level_mV\": 1,\n  \"level_mV\": 2}")
            << QStringLiteral("строка 2, столбец 3: повторяется ключ ipv.level_mV");
        // Column 90 is reached by counting on from 47: the list opens at 61, the entry with index
        // 3 at 74, and its second key stands at 90. The key's path carries the index, which tells
        // the entries apart.
        QTest::newRow("repeated key in a generator")
            << withHeader("\"generators\": " + tenGenerators(R"({"kind": "off", "kind": "gauss"})"))
            << QStringLiteral("строка 1, столбец 90: повторяется ключ generators[3].kind");
        // Unknown fields are otherwise ignored, yet a key repeated inside one is still a fault, at
        // whatever depth. The path is built through objects and lists alike.
        QTest::newRow("repeated unknown key")
            << withHeader(R"("colour": {"a": [{"b": 1, "b": 2}]})")
            << QStringLiteral("строка 1, столбец 73: повторяется ключ colour.a[0].b");
        // Positions in a text count characters, not bytes: the seven Cyrillic letters take 14
        // bytes in UTF-8, and the control character after them is the eighth.
        QTest::newRow("control character escaped in the title")
            << withHeader(R"("title": "Вариант\u0001 3")")
            << QStringLiteral("title: управляющий символ U+0001 (символ 8 текста) — "
                              "допустимы только табуляция и перевод строки");
        QTest::newRow("raw control character in the task")
            << withHeader("\"task\": \"Измерьте\x07 СКО\"")
            << QStringLiteral("task: управляющий символ U+0007 (символ 9 текста) — "
                              "допустимы только табуляция и перевод строки");
        // A task with Windows line ends is refused at its first carriage return, here after the
        // three letters of "one". The line feed behind it would be allowed.
        QTest::newRow("carriage return in the task")
            << withHeader(R"("task": "one\r\ntwo")")
            << QStringLiteral("task: управляющий символ U+000D (символ 4 текста) — "
                              "допустимы только табуляция и перевод строки");
        QTest::newRow("delete character") << withHeader(R"("title": "\u007f")")
                                          << QStringLiteral("title: управляющий символ U+007F "
                                                            "(символ 1 текста) — допустимы только "
                                                            "табуляция и перевод строки");
        // The rule reaches past the codes below U+0020: U+007F in the row above and this one from
        // the block after it are refused as well.
        QTest::newRow("control character of Latin-1")
            << withHeader(R"("title": "a\u0085")")
            << QStringLiteral("title: управляющий символ U+0085 (символ 2 текста) — допустимы "
                              "только табуляция и перевод строки");
        const QString tooLong = QStringLiteral(
            "title, task: тексты слишком длинные — сохранённая установка заняла бы больше "
            "1\u00a0МиБ");
        // One byte more than the largest file accepted in whateverIsReadSavesAndReadsBack_data.
        // The file itself is under the cap, but saving it with results could pass the cap, so it
        // is refused on opening and not later when the work is saved.
        QTest::newRow("no room for the results when saved")
            << savedWithSize(MaxSetupFileSize - SetupResultsRoom + 1) << tooLong;
        // Each raw tab is one byte here and two ("\t") in a saved file.
        QTest::newRow("raw tabs that double when saved")
            << withHeader("\"task\": \"" + QByteArray(600 * 1024, '\t') + "\"") << tooLong;
    }

    // The same bytes go through the parser in memory and through a file, and both ways must give
    // the same fault and no setup. A half-filled setup next to a fault would already be a failure.
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fault);
        const TSetupFileResult parsed = ParseSetupJson(bytes);
        QVERIFY(!parsed.Setup);
        QCOMPARE(parsed.Fault, fault);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("вариант.sblab"));
        QVERIFY(writeBytes(path, bytes));
        const TSetupFileResult read = ReadSetupFile(path);
        QVERIFY(!read.Setup);
        QCOMPARE(read.Fault, fault);
        // The path stands on the first line of the message and the fault on the second, so a long
        // path does not run into the reason.
        QCOMPARE(SetupRefusedMessage(path, read.Fault),
                 QStringLiteral("Установка не открыта: ") + path + QStringLiteral("\n") + fault);
    }

    void filesThatAreNotRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fault");
        QTest::newRow("missing") << "missing" << QStringLiteral("файл не найден");
        QTest::newRow("in a missing folder")
            << "missing-folder" << QStringLiteral("файл не найден");
        QTest::newRow("folder") << "folder" << QStringLiteral("это папка, а не файл");
        QTest::newRow("named pipe nobody writes to")
            << "pipe" << QStringLiteral("не является файлом: это именованный канал");
        QTest::newRow("link to a named pipe")
            << "link-pipe" << QStringLiteral("не является файлом: это именованный канал");
        QTest::newRow("character device")
            << "device" << QStringLiteral("не является файлом: это символьное устройство");
        QTest::newRow("socket") << "socket" << QStringLiteral("не является файлом: это сокет");
        QTest::newRow("links in a loop")
            << "loop" << QStringLiteral("символические ссылки образуют петлю");
    }

    // Refused in words, never read, and never waited on: a pipe or a device would block the
    // program or feed it without end.
    void filesThatAreNotRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fault);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("вариант.sblab"));
        const QString aside = dir.filePath(QStringLiteral("aside"));
        // The kind "missing" has no branch here: the path is left without a file. The other kinds
        // put something at the path, or change it to lead through a folder that does not exist.
        if (kind == "missing-folder")
            path = dir.filePath(QStringLiteral("нет/вариант.sblab"));
        else if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("вариант.sblab")));
        else if (kind == "pipe")
            QVERIFY(sbtest::MakeFifo(path));
        else if (kind == "link-pipe")
            QVERIFY(sbtest::MakeFifo(aside) && QFile::link(aside, path));
        else if (kind == "device") // reading cannot harm it
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == "socket" && !makeSocket(path))
            QSKIP("no socket can be made here");
        else if (kind == "loop")
            QVERIFY(QFile::link(aside, path) && QFile::link(path, aside));

        // Reading runs in a thread of its own, so a reader that blocks can be noticed after ten
        // seconds instead of hanging the whole test program. The lambda holds the path by
        // reference, which is sound because get() below waits for it before the path goes out of
        // scope.
        auto read = std::async(std::launch::async, [&path] { return ReadSetupFile(path); });
        const bool waited = read.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
        // This has to come before the check that fails the test. A failed check returns at once,
        // and the destructor of a future made by std::async waits for its thread, which would
        // still be blocked.
        if (waited) {
            // Sets the reader free: a writer that comes and goes at once.
            QFile writer(path);
            // Opening a pipe for reading waits until somebody opens it for writing. This open lets
            // the reader through, and the close at the end of the block gives it the end of the
            // file.
            writer.open(QIODevice::WriteOnly);
        }
        const TSetupFileResult result = read.get();
        QVERIFY2(!waited, "the reader waited on a named pipe");
        QVERIFY(!result.Setup);
        QCOMPARE(result.Fault, fault);
        // The pipe must still be a pipe afterwards: the reader has neither removed it nor put an
        // ordinary file in its place.
        if (kind == "pipe")
            QVERIFY(sbtest::IsFifo(path));
    }

    // Whatever the reader accepts, saved with the largest results a run gives, is accepted
    // again and gives the same bench; files whose save would grow past the cap are not read.
    void whateverIsReadSavesAndReadsBack_data()
    {
        // The second column tells whether the reader should take the bytes. Refused rows stop
        // after that check; accepted ones go on to be saved and read again.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        for (const char *name : {"off.sblab", "harmonic.sblab", "uniform.sblab", "gauss.sblab",
                                 "two-generators-task.sblab"}) {
            // The shipped examples go through the same round trip. The row is named after the
            // file, so a failure says which example broke.
            QFile file(QStringLiteral(SIGNALBENCH_EXAMPLES_DIR "/") + QLatin1String(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(name) << file.readAll() << true;
        }
        QTest::newRow("tab and line feed in the texts")
            << withHeader(R"("title": "a\tb", "task": "строка 1\nстрока 2\t\u00e9\/")") << true;
        // No spaces, an exponent, a null inside an unknown field, the smallest seed and a negative
        // zero. The save writes its own layout, so what is compared afterwards is the bench and
        // not the bytes.
        QTest::newRow("compact with unknown fields")
            << withHeader(R"("x":[1,2,{"y":null}],"gain":1e-1,"seed":0,"ipv":{"level_mV":-0})")
            << true;
        QTest::newRow("the largest texts that leave room for the results")
            << savedWithSize(MaxSetupFileSize - SetupResultsRoom) << true;
        // 200000 quotes, written as two bytes each, and an escaped backslash at the end. The
        // quotes already take their escaped size here, about 400000 bytes in all, so saving does
        // not make them grow the way raw tabs do.
        QTest::newRow("escaped quotes and backslashes")
            << withHeader("\"task\": \"" + QByteArray(200000, '"').replace("\"", "\\\"") + "\\\\\"")
            << true;
        // One byte each here, six ("\u0001") in a saved file.
        QTest::newRow("raw control characters near the cap")
            << withHeader("\"title\": \"" + QByteArray(300000, '\x01') + "\", \"task\": \""
                          + QByteArray(700000, 'a') + "\"")
            << false;
        // 1040000 raw tabs fit under the cap of 1048576 bytes, but written as two bytes each they
        // need 2080000.
        QTest::newRow("raw tabs near the cap")
            << withHeader("\"task\": \"" + QByteArray(1040000, '\t') + "\"") << false;
    }

    void whateverIsReadSavesAndReadsBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        // Guards the rows themselves: a row over the cap would be refused for its size, and a row
        // marked false would then prove nothing about growth on saving.
        QVERIFY(bytes.size() <= MaxSetupFileSize);
        const TSetupFileResult parsed = ParseSetupJson(bytes);
        QCOMPARE(bool(parsed.Setup), accepted);
        if (!parsed.Setup)
            return;
        TSetup setup = *parsed.Setup;
        // The largest results are added before saving, so the size check below covers the worst
        // case that SetupResultsRoom is meant to hold.
        setup.Results = largestResults();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("сдано.sblab"));
        const TFileWriteResult written = WriteSetupFile(path, setup);
        QVERIFY2(written, qPrintable(written.Reason));
        QVERIFY(QFileInfo(path).size() <= MaxSetupFileSize);
        const TSetupFileResult read = ReadSetupFile(path);
        QVERIFY2(read.Setup, qPrintable(read.Fault));
        // Compared with the setup as first read, which has no results: those added for the save
        // must not come back from the file.
        QVERIFY(*read.Setup == *parsed.Setup);
    }

    // A bench whose file would pass the cap is not saved, with the reason in words, and the
    // file of that name stays as it was.
    void saveOverTheCapIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.sblab"));
        QVERIFY(writeBytes(path, "old"));
        TSetup setup;
        setup.Task = std::string(std::size_t(MaxSetupFileSize), 'a');
        const TFileWriteResult written = WriteSetupFile(path, setup);
        QVERIFY(!written);
        // Rounded up, so a file of 1048577 bytes is reported as 1025 KiB. Rounded down it would
        // read 1024, the very size the message calls allowed.
        const qint64 kib = (SetupJson(setup).size() + 1023) / 1024;
        QCOMPARE(written.Reason,
                 QStringLiteral("файл установки занял бы %1\u00a0КиБ — больше максимально "
                                "допустимого (1024\u00a0КиБ); сократите название или задание")
                     .arg(kib));
        QCOMPARE(written.Name, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
        // Hidden entries are listed as well, so a temporary file with a leading dot would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList {QStringLiteral("old.sblab")});
    }

    void headerAloneIsTheFreshStart()
    {
        const TSetupFileResult parsed = ParseSetupJson(withHeader({}));
        QVERIFY(parsed.Setup);
        QVERIFY(*parsed.Setup == TSetup());
        QVERIFY(parsed.Fault.isEmpty());
    }

    void minusZeroIsZero()
    {
        const TSetupFileResult parsed = ParseSetupJson(withHeader(R"("gain": -0.0)"));
        QVERIFY(parsed.Setup);
        // The sign is checked directly because -0.0 == 0.0 is true, and comparing setups or values
        // would not tell the two apart.
        QVERIFY(!std::signbit(parsed.Setup->Gain));
    }

    void unknownFieldsAndResultsAreIgnored()
    {
        // The results hold text where a number belongs. They are skipped without a look at their
        // types, while the gain beside them is still taken over.
        const TSetupFileResult parsed = ParseSetupJson(
            withHeader(R"("colour": "red", "results": {"rms_mV": "garbage"}, "gain": 3,
                          "ipv": {"extra": [1, 2]})"));
        QVERIFY(parsed.Setup);
        TSetup expected;
        expected.Gain = 3;
        QVERIFY(*parsed.Setup == expected);
    }

    // Two checks in one: the setup read back must equal the one written, and the text of the file
    // must hold the expected digits. The first alone would miss a writer and a reader that make
    // the same mistake.
    void writtenSetupReadsBackBitForBit()
    {
        TSetup setup = mixedSetup();
        setup.Results = TSetupResults {0.7070344899141531, "0,70703", 0.31847917673424993, "0",
                                       4294967295u, 123456789012ull};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("работа.sblab"));
        QVERIFY(WriteSetupFile(path, setup));
        const TSetupFileResult read = ReadSetupFile(path);
        QVERIFY2(read.Setup, qPrintable(read.Fault));
        // Results are handed in, not read back.
        TSetup expected = setup;
        expected.Results.reset();
        QVERIFY(*read.Setup == expected);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // A reading is kept as the text the indicator showed, decimal comma included; the full
        // number stands in a field of its own.
        QVERIFY(text.contains("\"rms_reading\": \"0,70703\""));
        QVERIFY(text.contains("\"rms_mV\": 0.7070344899141531"));
        QVERIFY(text.contains("\"sigma_mV\": 0.30000000000000004"));
        QVERIFY(text.contains("\"seed\": 4294967295"));
        QVERIFY(text.contains("\"start_seed\": 4294967295"));
        // This count does not fit in 32 bits and must be written out in full, not shortened to an
        // exponent.
        QVERIFY(text.contains("\"draws_before\": 123456789012"));
    }

    void writeFailureLeavesNothingBehind()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("old.sblab"));
        QVERIFY(writeBytes(existing, "old"));
        // The folder in the path does not exist. The save has to fail without creating it, which
        // the listing further down shows.
        QVERIFY(!WriteSetupFile(dir.filePath(QStringLiteral("нет/new.sblab")), TSetup()));
        // A name that is a folder cannot be replaced; the folder and its content stay.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.sblab")));
        QVERIFY(!WriteSetupFile(dir.filePath(QStringLiteral("folder.sblab")), TSetup()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("folder.sblab"), QStringLiteral("old.sblab")}));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
    }
};

// The class has no header, so the moc output included after this line supplies its meta-object.
// QTest finds the slots through it, and without it the Q_OBJECT class would not link.
SB_REGISTER_TEST(TestSetupFile);
#include "tst_setupfile.moc"
