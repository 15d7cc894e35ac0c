// Setup files: every fault kind refuses the whole file with its path and allowed range, a
// file of format and version alone is the fresh-start bench, what is written reads back the
// same to the last bit, and a failed write leaves nothing behind.
#include "TestRegistry.h"

#include "SetupFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

const QByteArray Header = R"("format": "signalbench-setup", "version": 1)";

QByteArray withHeader(const QByteArray &fields)
{
    return "{" + Header + (fields.isEmpty() ? QByteArray() : ", " + fields) + "}";
}

QByteArray tenGenerators(const QByteArray &third)
{
    QByteArray list = "[";
    for (int i = 0; i < 10; ++i)
        list += (i ? ", " : "") + (i == 3 ? third : QByteArray("{}"));
    return list + "]";
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TSetup mixedSetup()
{
    TSetup setup;
    setup.Title = "Вариант 7";
    setup.Task = "Измерьте СКО.\nСравните с теорией.";
    setup.Generators[0] = {gkHarmonic, 1.25, 0.3333333333333333, -90, false, 0};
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

} // namespace

class TestSetupFile : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("not in the list")
            << withHeader(R"("model": {"samples": 20000})")
            << QStringLiteral("model.samples: 20000 — допустимо 10000, 25000, "
                              "50000, 75000, 100000");
        QTest::newRow("period not listed")
            << withHeader(R"("model": {"period_ms": 0.002})")
            << QStringLiteral("model.period_ms: 0.002 — допустимо 0.0005, "
                              "0.001, 0.005, 0.01");
        QTest::newRow("decimals not whole")
            << withHeader(R"("indicators": {"rms_decimals": 2.5})")
            << QStringLiteral("indicators.rms_decimals: 2.5 — допустимо "
                              "от 0 до 5, целое число");
        QTest::newRow("section not an object")
            << withHeader(R"("ipv": 3)") << QStringLiteral("ipv: 3 — ожидается объект");
        QTest::newRow("law") << withHeader(R"("histogram": {"law": "cauchy"})")
                             << QStringLiteral("histogram.law: \"cauchy\" — допустимо "
                                               "\"normal\", \"uniform\", \"none\"");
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
        QTest::newRow("number beyond double")
            << withHeader(R"("gain": 1e400)")
            << QStringLiteral("строка 1, столбец 60: недопустимое число");
        QTest::newRow("over 1 MiB") << withHeader("\"task\": \"" + QByteArray(1 << 20, 'a') + "\"")
                                    << QStringLiteral("файл больше 1 МиБ");
    }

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
        QCOMPARE(SetupRefusedMessage(path, read.Fault),
                 QStringLiteral("Установка не открыта: ") + path + QStringLiteral("\n") + fault);
    }

    void unreadableFiles()
    {
        QTemporaryDir dir;
        QCOMPARE(ReadSetupFile(dir.filePath(QStringLiteral("нет.sblab"))).Fault,
                 QStringLiteral("файл не найден"));
        QCOMPARE(ReadSetupFile(dir.path()).Fault, QStringLiteral("это папка, а не файл"));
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
        QVERIFY(!std::signbit(parsed.Setup->Gain));
    }

    void unknownFieldsAndResultsAreIgnored()
    {
        const TSetupFileResult parsed = ParseSetupJson(
            withHeader(R"("colour": "red", "results": {"rms_mV": "garbage"}, "gain": 3,
                          "ipv": {"extra": [1, 2]})"));
        QVERIFY(parsed.Setup);
        TSetup expected;
        expected.Gain = 3;
        QVERIFY(*parsed.Setup == expected);
    }

    void writtenSetupReadsBackBitForBit()
    {
        TSetup setup = mixedSetup();
        setup.Results = TSetupResults {0.7070344899141531, "0,70703", 0.31847917673424993, "0",
                                       std::nullopt, std::nullopt};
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
        QVERIFY(text.contains("\"rms_reading\": \"0,70703\""));
        QVERIFY(text.contains("\"rms_mV\": 0.7070344899141531"));
        QVERIFY(text.contains("\"sigma_mV\": 0.30000000000000004"));
        QVERIFY(text.contains("\"seed\": 4294967295"));
    }

    void writeFailureLeavesNothingBehind()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("old.sblab"));
        QVERIFY(writeBytes(existing, "old"));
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

SB_REGISTER_TEST(TestSetupFile);
#include "tst_setupfile.moc"
