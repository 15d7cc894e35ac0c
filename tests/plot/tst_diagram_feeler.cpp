/*
 * Drives a TDiagram with mouse moves and clicks and compares its picture, pixel by pixel, with a
 * copy taken before the mouse came in. The expected feeler is computed independently by
 * withFigure, so a test fails both when a line is missing and when an old one is left behind. The
 * later tests send the picture to a BMP file or to the clipboard, with hooks standing in for the
 * dialog and the system clipboard. They check that the output uses print colours and that the
 * screen returns to its own colours, on success as well as on failure.
 */
#include "BmpFile.h"
#include "Clipboard.h"
#include "DiagramTestSupport.h"
#include "Messages.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

using namespace plottest;

namespace {

// Goes through Qt's event dispatch instead of calling MouseMove directly, so the widget's own
// event handling is tested too. sendEvent delivers before it returns, so the picture can be
// compared straight afterwards and the event can live on the stack.
void sendMove(TDiagram &d, int x, int y)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), d.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&d, &e);
}

// The picture with the figure at (x, y) inverted onto it, as the feeler draws it.
QImage withFigure(QImage image, const TDiagram &d, int x, int y)
{
    // The complement flips the alpha byte as well, so the OR makes the pixel opaque again: white
    // 0xFFFFFFFF becomes 0x00000000 and then 0xFF000000, black. Points outside the image are
    // skipped.
    auto invert = [&image](int px, int py) {
        if (image.rect().contains(px, py))
            image.setPixel(px, py, ~image.pixel(px, py) | 0xFF000000u);
    };
    // Both lines start 11 pixels from the mouse and end one pixel before the edge of the net. For
    // (200, 150) the vertical one starts at row 161 and the horizontal one at column 189. Closer
    // than that to the edge a loop runs zero times.
    for (int py = y + 11; py < d.Get_ye_net(); ++py)
        invert(x, py);
    for (int px = x - 11; px > d.Get_xb_net(); --px)
        invert(px, y);
    return image;
}

} // namespace

class DiagramFeelerTest : public QObject
{
    Q_OBJECT

private slots:
    void feelerFollowsTheMouseAndLeavesNoTrace();
    void feelerStopsElevenPixelsShort();
    void edgeOfTheNetIsOutside();
    void cursorRules();
    void mouseMoveEventInBothModes();
    void switchingMeasurementOffRemovesTheFigure();
    void redrawDropsTheFigure();
    void clickIsReported();
    // Qt Test calls this first and then runs saveBmpFileNames once for each row it has added.
    void saveBmpFileNames_data();
    void saveBmpFileNames();
    void saveThroughTheDialog();
    void saveFailureLeavesThePlotOnScreen();
    void copyToClipboard();
};

void DiagramFeelerTest::feelerFollowsTheMouseAndLeavesNoTrace()
{
    auto d = MakeDiagram(400, 300);
    // A deep copy, so that later drawing in the diagram cannot change the reference picture.
    const QImage clean = d->GetPicture().copy();
    sendMove(*d, 5, 5); // outside the net
    QCOMPARE(d->GetPicture(), clean);
    sendMove(*d, 200, 150);
    QVERIFY(d->GetFeelerDrawn());
    QCOMPARE(d->GetPicture(), withFigure(clean, *d, 200, 150));
    // Moves from one inside point straight to another: the figure at (200, 150) has to vanish
    // without the mouse leaving the net.
    sendMove(*d, 120, 90);
    QCOMPARE(d->GetPicture(), withFigure(clean, *d, 120, 90));
    sendMove(*d, d->Get_xe_net() + 3, 90);
    QVERIFY(!d->GetFeelerDrawn());
    QCOMPARE(d->GetPicture(), clean);
}

void DiagramFeelerTest::feelerStopsElevenPixelsShort()
{
    auto d = MakeDiagram(400, 300);
    d->SetColorBackNet(clWhite);
    const int x = 150, y = 100; // on no grid line of -1 .. 1
    // Taken after the colour change, since the new background is part of what the feeler inverts.
    const QImage clean = d->GetPicture().copy();
    d->MouseMove(TShiftState{}, x, y);
    const QImage &p = d->GetPicture();
    QCOMPARE(p.pixel(x, y + 11), ~clean.pixel(x, y + 11) | 0xFF000000u);
    QCOMPARE(p.pixel(x, y + 10), clean.pixel(x, y + 10));
    QCOMPARE(p.pixel(x - 11, y), ~clean.pixel(x - 11, y) | 0xFF000000u);
    QCOMPARE(p.pixel(x - 10, y), clean.pixel(x - 10, y));
    QCOMPARE(p.pixel(x, y), clean.pixel(x, y));
    // The last pixel of each line lies before the edge, so the pixels on the edge itself keep
    // their colour.
    QCOMPARE(p.pixel(x, d->Get_ye_net()), clean.pixel(x, d->Get_ye_net()));
    QCOMPARE(p.pixel(d->Get_xb_net(), y), clean.pixel(d->Get_xb_net(), y));
    QCOMPARE(p.pixel(x, y - 20), clean.pixel(x, y - 20)); // only down and left
}

void DiagramFeelerTest::edgeOfTheNetIsOutside()
{
    auto d = MakeDiagram(400, 300);
    const QImage clean = d->GetPicture().copy();
    d->MouseMove(TShiftState{}, d->Get_xb_net(), 100);
    d->MouseMove(TShiftState{}, 100, d->Get_ye_net());
    QVERIFY(!d->GetFeelerDrawn());
    QCOMPARE(d->GetPicture(), clean);
    // One pixel inside the corner counts as inside, although withFigure would invert nothing
    // there: both lines would start beyond the edge.
    d->MouseMove(TShiftState{}, d->Get_xb_net() + 1, d->Get_ye_net() - 1);
    QVERIFY(d->GetFeelerDrawn());
}

// The cursor depends on the place and on the mode: a cross in the net while the feeler is on,
// NetCursor there while it is off, and outside the net the widget's own cursor. That one is set
// before the first move and has to come back each time.
void DiagramFeelerTest::cursorRules()
{
    auto d = MakeDiagram(400, 300);
    d->setCursor(Qt::IBeamCursor);
    d->NetCursor = Qt::PointingHandCursor;
    d->MouseMove(TShiftState{}, 200, 150);
    QCOMPARE(d->cursor().shape(), Qt::CrossCursor);
    d->MouseMove(TShiftState{}, 2, 2);
    QCOMPARE(d->cursor().shape(), Qt::IBeamCursor);
    d->SetShowFeeler(false);
    d->MouseMove(TShiftState{}, 200, 150);
    QCOMPARE(d->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!d->GetFeelerDrawn());
    d->MouseMove(TShiftState{}, 2, 2);
    QCOMPARE(d->cursor().shape(), Qt::IBeamCursor);
}

// The handler is called whether the feeler is on or off, and also at (1, 1), outside the net.
// Comparing the whole list also catches doubled or reordered calls.
void DiagramFeelerTest::mouseMoveEventInBothModes()
{
    auto d = MakeDiagram(400, 300);
    QList<QPoint> seen;
    TDiagram *sender = nullptr;
    d->OnMouseMove = [&](TDiagram *s, TShiftState, int x, int y) {
        sender = s;
        seen << QPoint(x, y);
    };
    sendMove(*d, 200, 150);
    d->SetShowFeeler(false);
    sendMove(*d, 210, 160);
    sendMove(*d, 1, 1);
    QCOMPARE(seen, (QList<QPoint>{{200, 150}, {210, 160}, {1, 1}}));
    QCOMPARE(sender, d.get());
}

void DiagramFeelerTest::switchingMeasurementOffRemovesTheFigure()
{
    auto d = MakeDiagram(400, 300);
    const QImage clean = d->GetPicture().copy();
    d->MouseMove(TShiftState{}, 200, 150);
    // The figure has to go at once, with no further mouse move to trigger it.
    d->SetShowFeeler(false);
    QVERIFY(!d->GetFeelerDrawn());
    QCOMPARE(d->GetPicture(), clean);
    d->SetShowFeeler(true); // draws nothing until the mouse moves
    QCOMPARE(d->GetPicture(), clean);
}

void DiagramFeelerTest::redrawDropsTheFigure()
{
    auto d = MakeDiagram(400, 300);
    const QImage clean = d->GetPicture().copy();
    d->MouseMove(TShiftState{}, 200, 150);
    d->ShowDiagram();
    QVERIFY(!d->GetFeelerDrawn());
    QCOMPARE(d->GetPicture(), clean);
    // After a redraw the next move must show only the new figure, with nothing of the one at (200,
    // 150) coming back.
    d->MouseMove(TShiftState{}, 120, 90);
    QCOMPARE(d->GetPicture(), withFigure(clean, *d, 120, 90));
}

void DiagramFeelerTest::clickIsReported()
{
    auto d = MakeDiagram(400, 300);
    int clicks = 0;
    d->OnClick = [&clicks](TDiagram *) { ++clicks; };
    QTest::mouseClick(d.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseClick(d.get(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(clicks, 1);
}

void DiagramFeelerTest::saveBmpFileNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");
    // An empty message means that the save must report nothing at all.
    QTest::addColumn<QString>("message"); // after the given name
    QTest::newRow("upper-case extension") << "plot.BMP" << "plot.BMP" << QString();
    QTest::newRow("other extension")
        << "plot.png" << "plot.bmp"
        << ":\nФормат файлов .png не поддерживается.Произведена коррекция.";
    // The two spaces are intended: the missing extension leaves an empty place in the text.
    QTest::newRow("no extension") << "plot" << "plot.bmp"
                                  << ":\nФормат файлов  не поддерживается.Произведена коррекция.";
}

void DiagramFeelerTest::saveBmpFileNames()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TMessageRecorder recorder;
    auto d = MakeDiagram(331, 207);
    const QString path = dir.filePath(given);
    QVERIFY(d->SaveBmpFile(path));
    // The message quotes the full path as given, not the corrected one, and the save still counts
    // as a success.
    QCOMPARE(recorder.messages, message.isEmpty() ? QStringList() : QStringList(path + message));
    QImage saved(dir.filePath(written), "BMP");
    QCOMPARE(saved.size(), QSize(331, 207));
    // 54 bytes of BMP headers, then rows padded to a multiple of four. 331 pixels take 993 bytes,
    // padded to 996, so the file has 54 + 207 * 996 = 206226 bytes. A width that needs padding is
    // what makes this check useful.
    QCOMPARE(QFileInfo(dir.filePath(written)).size(), 54 + 207 * ((331 * 3 + 3) / 4 * 4));
    // Saved in print mode: white, with a black frame.
    QCOMPARE(FromQRgb(saved.pixel(0, 206)), clWhite);
    QCOMPARE(FromQRgb(saved.pixel(d->Get_xb_net(), d->Get_yb_net() + 5)), clBlack);
    QVERIFY(!d->GetPrintMode());
    QCOMPARE(PixelOf(*d, 0, 206), clBtnFace);
}

void DiagramFeelerTest::saveThroughTheDialog()
{
    QTemporaryDir dir;
    auto d = MakeDiagram(200, 150);
    QWidget *owner = nullptr;
    QString initial;
    std::optional<QString> answer = dir.filePath(QStringLiteral("chosen.bmp"));
    const TSaveDialogHook previous =
        SetSaveDialogHook([&](QWidget *o, const QString &name) -> std::optional<QString> {
            owner = o;
            initial = name;
            return answer;
        });
    QVERIFY(d->SaveBmpFile());
    QCOMPARE(owner, d.get());
    QCOMPARE(initial, QStringLiteral("Диаграмма.bmp"));
    QVERIFY(QFile::exists(*answer));
    // An empty answer plays the cancelled dialog. The save returns false without a message, and
    // the unchanged redraw count shows that the picture was not redrawn for printing.
    answer.reset();
    TMessageRecorder recorder;
    const long long redraws = d->GetRedrawCount();
    QVERIFY(!d->SaveBmpFile());
    QVERIFY(recorder.messages.isEmpty());
    QCOMPARE(d->GetRedrawCount(), redraws);
    SetSaveDialogHook(previous);
}

void DiagramFeelerTest::saveFailureLeavesThePlotOnScreen()
{
    QTemporaryDir dir;
    TMessageRecorder recorder;
    auto d = MakeDiagram(200, 150);
    // Lime differs from the white of print mode, so one corner pixel tells which mode the picture
    // was last drawn in.
    d->SetColorBackDiagram(clLime);
    // The subdirectory does not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing/plot.bmp"));
    QVERIFY(!d->SaveBmpFile(path));
    QCOMPARE(recorder.messages.size(), 1);
    QVERIFY(recorder.messages.at(0).contains(QDir::toNativeSeparators(path)));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!d->GetPrintMode());
    QCOMPARE(PixelOf(*d, 0, 149), clLime);
}

void DiagramFeelerTest::copyToClipboard()
{
    auto d = MakeDiagram(250, 180);
    d->SetColorBackDiagram(clLime);
    // Two equal samples over -1 .. 1 give a flat line at 0.5, so the point (0.3, 0.5) probed below
    // lies on the series.
    const double s[] = {0.5, 0.5};
    d->GetKeeper(0)->InitSamples(s, 2, -1, 1);
    d->GetKeeper(0)->SetColor(clRed);
    d->ShowDiagram();
    QImage copied;
    bool accept = true;
    const TClipboardHook previous = SetClipboardHook([&](const QImage &image) {
        // Copied deeply, because the image is examined after the hook has returned.
        copied = image.copy();
        return accept;
    });
    QVERIFY(d->CopyToClipboard());
    QCOMPARE(copied.size(), QSize(250, 180));
    QCOMPARE(FromQRgb(copied.pixel(0, 179)), clWhite);
    // In print mode the red series is drawn black: no red pixel may remain, and the point on the
    // line is black.
    QCOMPARE(CountColor(copied, copied.rect(), clRed), 0);
    QCOMPARE(FromQRgb(copied.pixel(d->MathToPhisX(0.3), d->MathToPhisY(0.5))), clBlack);
    QCOMPARE(PixelOf(*d, 0, 179), clLime);
    QVERIFY(CountColor(d->GetPicture(), NetInside(*d), clRed) > 0);

    TMessageRecorder recorder;
    // The hook now reports a refusal. The copy has to return false with a single message and still
    // leave print mode.
    accept = false;
    QVERIFY(!d->CopyToClipboard());
    QCOMPARE(recorder.messages.size(), 1);
    QVERIFY(!d->GetPrintMode());
    QCOMPARE(PixelOf(*d, 0, 179), clLime);
    SetClipboardHook(previous);
}

// The .moc file is included below because the Q_OBJECT class is defined in a source file, not in a
// header.
SB_REGISTER_TEST(DiagramFeelerTest);
#include "tst_diagram_feeler.moc"
