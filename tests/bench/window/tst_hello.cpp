// The splash window: frameless on top, 400 × 300 and centred, the application-starting cursor
// while it is shown, closed by its timer or a click with the cursor restored, never modal.
#include "TestRegistry.h"

#include "HelloUnit.h"
#include "ImageControl.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

class TestHelloForm : public QObject
{
    Q_OBJECT

private:
    // The form may delete itself after closing. QPointer then turns null, which lets the tests
    // check for the deletion and makes the delete in cleanup() a harmless no-op.
    QPointer<THelloForm> splash;

private slots:
    // Runs before each test and shows a new splash. The cursor check comes first, so a cursor left
    // by earlier code is not blamed on this form.
    void init()
    {
        QVERIFY(QApplication::overrideCursor() == nullptr);
        splash = new THelloForm;
        splash->show();
    }

    void cleanup()
    {
        delete splash;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Where a test leaves the splash open, as window() does, deleting it must restore the
        // cursor just as closing does.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void window()
    {
        QCOMPARE(splash->size(), QSize(400, 300));
        const Qt::WindowFlags flags = splash->windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!splash->isModal());
        QCOMPARE(splash->windowModality(), Qt::NonModal);
        QCOMPARE(splash->frameGeometry().center(),
                 QGuiApplication::primaryScreen()->geometry().center());
        QCOMPARE(splash->Image1->geometry(), QRect(0, 0, 400, 300));
        QCOMPARE(splash->Image1->Picture().size(), QSize(400, 300));
        QCOMPARE(splash->Image1->cursor().shape(), Qt::BusyCursor);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QVERIFY(splash->Timer1->isActive());
        QCOMPARE(splash->Timer1->interval(), 5000);
    }

    void closedByItsTimer()
    {
        // Fires the timer's signal directly, which spares the test the 5000 ms wait.
        QMetaObject::invokeMethod(splash->Timer1, "timeout");
        QVERIFY(!splash->Timer1->isActive());
        QVERIFY(!splash->isVisible());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // Deferred deletions wait for an event loop, which does not run here, so they are
        // delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(splash.isNull());
    }

    void closedByAClick_data()
    {
        QTest::addColumn<bool>("onPicture");
        QTest::newRow("on the picture") << true;
        QTest::newRow("on the window") << false;
    }

    void closedByAClick()
    {
        QFETCH(bool, onPicture);
        // The picture covers the whole window, so the two targets need separate rows. On the
        // window a press alone must close it, without waiting for the release.
        if (onPicture)
            QTest::mouseClick(splash->Image1, Qt::LeftButton, {}, QPoint(200, 150));
        else
            QTest::mousePress(splash, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!splash->isVisible());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(splash.isNull());
    }

    void titlePicture()
    {
        const QImage picture = DrawTitlePicture();
        QCOMPARE(picture.size(), QSize(400, 300));
        // Drawing twice must give identical pixels, so the picture may not depend on chance or on
        // time.
        QCOMPARE(DrawTitlePicture(), picture);
    }
};

SB_REGISTER_TEST(TestHelloForm);
#include "tst_hello.moc"
