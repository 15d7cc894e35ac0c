/*
 * Checks the small services that reach outside the program: messages, the wait cursor, the
 * clipboard, number text and message box width. Hooks, the override cursor and the two locales are
 * process-wide state, so a test installs its own value, calls the service and puts the earlier
 * value back for the tests that follow. Recorders and guards do this by scope, while plain hooks
 * and locales are restored by hand at the end.
 */
#include "Clipboard.h"
#include "Messages.h"
#include "NumberText.h"
#include "ScreenCursor.h"
#include "TestRegistry.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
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
    void messageBoxWideEnoughForItsTitle_data();
    void messageBoxWideEnoughForItsTitle();
};

void PlatformMiscTest::recorderCollectsAndRestores()
{
    QStringList outer;
    // This hook lies beneath the recorder, so what reaches `outer` shows when the recorder has
    // given the hook back.
    const TMessageHook previous
        = SetMessageHook([&outer](TMessageKind, const QString &t) { outer << t; });
    {
        TMessageRecorder recorder;
        ShowMessage(QStringLiteral("a"));
        ShowErrorBox(QStringLiteral("b"));
        QCOMPARE(recorder.messages, (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
        // An error enters both lists: "b" is in messages and errors, "a" in messages alone.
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
        // Unwinding destroys the guard before the handler is entered, so the cursor must be back
        // without a call to Restore.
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
    // `accept` is captured by reference, so changing it later changes the hook's answer without
    // installing it again.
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
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const QLocale savedLocale;
    std::setlocale(LC_ALL, "ru_RU.UTF-8");
    // The C library and Qt keep separate locales; number text could pick up a comma from either.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(QString::fromStdString(PrintfFixed(2.5, 3)), QStringLiteral("2.500"));
    QCOMPARE(QString::fromStdString(PrintfExp(12345.0)), QStringLiteral("1.234500e+04"));
    QCOMPARE(QString::fromStdString(PrintfG(0.0001)), QStringLiteral("0.0001"));
    QCOMPARE(LocaleDecimalPoint(), QLatin1Char(','));
    QCOMPARE(WithLocaleSeparator("-0.125"), QStringLiteral("-0,125"));
    QLocale::setDefault(savedLocale);
    std::setlocale(LC_ALL, saved.c_str());
}

void PlatformMiscTest::messageBoxWideEnoughForItsTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // "Нет." has 4 characters, below the limit of 10 in the test, so this row also checks that an
    // unfitted box is too narrow.
    QTest::newRow("short text, the program's title")
        << QStringLiteral("Исследование случайных сигналов") << QStringLiteral("Нет.");
    QTest::newRow("long text") << QStringLiteral("Итог")
                               << QStringLiteral("Установка не открыта: это папка, а не файл; "
                                                 "выберите файл установки с расширением .sblab.");
}

// The window manager shows the whole title: the box is never narrower than its title needs,
// and a text wider than that keeps its own width.
void PlatformMiscTest::messageBoxWideEnoughForItsTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QMessageBox plain(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    QMessageBox fitted(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    FitMessageBoxToTitle(fitted);
    plain.show();
    fitted.show();
    QVERIFY(fitted.width() >= TitleBarWidth(title));
    // Without it, a short message would cut the title.
    if (text.size() < 10)
        QVERIFY(plain.width() < TitleBarWidth(title));
    // Holds only if the fitted box is at least as wide as the plain one: widths 300 and 250 would
    // compare 250 with 300.
    QCOMPARE(fitted.width(), std::max(plain.width(), fitted.width()));
    QVERIFY(TitleBarWidth(title) > QFontMetrics(QApplication::font()).horizontalAdvance(title));
}

SB_REGISTER_TEST(PlatformMiscTest);
#include "tst_platform_misc.moc"
