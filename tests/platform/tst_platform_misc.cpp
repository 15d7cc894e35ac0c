#include "Clipboard.h"
#include "Messages.h"
#include "NumberText.h"
#include "ScreenCursor.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTest>

#include <clocale>
#include <stdexcept>
#include <string>

class PlatformMiscTest : public QObject
{
    Q_OBJECT

private slots:
    void recorderCollectsAndRestores();
    void cursorGuardIsBalanced();
    void clipboardHook();
    void numberTextIgnoresTheProcessLocale();
};

void PlatformMiscTest::recorderCollectsAndRestores()
{
    QStringList outer;
    const TMessageHook previous =
        SetMessageHook([&outer](TMessageKind, const QString &t) { outer << t; });
    {
        TMessageRecorder recorder;
        ShowMessage(QStringLiteral("a"));
        ShowErrorBox(QStringLiteral("b"));
        QCOMPARE(recorder.messages, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(recorder.errors, QStringList(QStringLiteral("b")));
        recorder.clear();
        QVERIFY(recorder.messages.isEmpty());
    }
    ShowMessage(QStringLiteral("c"));
    QCOMPARE(outer, QStringList(QStringLiteral("c")));
    SetMessageHook(previous);
}

void PlatformMiscTest::cursorGuardIsBalanced()
{
    QVERIFY(!QApplication::overrideCursor());
    try {
        TCursorGuard guard;
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("command failed");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!QApplication::overrideCursor());
    {
        TCursorGuard guard;
        guard.Restore();
        QVERIFY(!QApplication::overrideCursor());
        guard.Restore();
    }
    QVERIFY(!QApplication::overrideCursor());
}

void PlatformMiscTest::clipboardHook()
{
    QImage received;
    bool accept = true;
    const TClipboardHook previous = SetClipboardHook([&](const QImage &image) {
        received = image;
        return accept;
    });
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::white);
    TMessageRecorder recorder;
    QVERIFY(CopyImageToClipboard(image));
    QCOMPARE(received.size(), QSize(7, 5));
    QVERIFY(recorder.messages.isEmpty());
    accept = false;
    QVERIFY(!CopyImageToClipboard(image));
    QCOMPARE(recorder.errors.size(), 1);
    SetClipboardHook(previous);
}

void PlatformMiscTest::numberTextIgnoresTheProcessLocale()
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const QLocale savedLocale;
    std::setlocale(LC_ALL, "ru_RU.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(QString::fromStdString(PrintfFixed(2.5, 3)), QStringLiteral("2.500"));
    QCOMPARE(QString::fromStdString(PrintfExp(12345.0)), QStringLiteral("1.234500e+04"));
    QCOMPARE(QString::fromStdString(PrintfG(0.0001)), QStringLiteral("0.0001"));
    QCOMPARE(LocaleDecimalPoint(), QLatin1Char(','));
    QCOMPARE(WithLocaleSeparator("-0.125"), QStringLiteral("-0,125"));
    QLocale::setDefault(savedLocale);
    std::setlocale(LC_ALL, saved.c_str());
}

SB_REGISTER_TEST(PlatformMiscTest);
#include "tst_platform_misc.moc"
