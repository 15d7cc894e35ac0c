// The oscilloscope and histogram windows on the screen are the bench's own pictures: these
// digests were taken from the drawing before the export's envelope, legend and series looks
// existed, and with the envelope item off the windows still paint exactly them (MD5 of the
// plot's pixels at a fixed size, for an example setup and its seed).
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Messages.h"
#include "SetupCommands.h"
#include "Views.h"

#include <QCryptographicHash>
#include <QTest>

namespace {

// Checks the drawing of the oscilloscope and histogram windows by comparing MD5 digests of their
// pixels with stored ones. Each data row names an example setup and a histogram law; the test
// opens the setup on the main window, runs the bench once and digests the plots of both windows
// from that run. The setup must be open before the run, and the run must be done before either
// window is filled.
QByteArray pictureDigest(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Hashes width * 4 bytes of each row, so padding at a row's end never enters the digest. The
    // picture must have four bytes per pixel: a row of 1100 pixels gives 4400 bytes.
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)),
                                    qsizetype(image.width()) * 4));
    return hash.result().toHex();
}

QByteArray plotDigest(TDiagramIncrease &window)
{
    TDiagram *d = window.Diagram1;
    // Both deferrals go off before the resize and the redraw, so that the picture read below does
    // not wait for a later paint.
    d->DeferPainting(false);
    d->SetDeferHiddenPainting(false);
    d->resize(1100, 540);
    d->ShowDiagram();
    return pictureDigest(d->GetPicture());
}

} // namespace

class TestViewScreens : public QObject
{
    Q_OBJECT

    TForm1 *form = nullptr;
    TViewModalHook previousHook;

private slots:
    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        // The empty hook takes the place of the one in use, which is kept so that cleanup can put
        // it back for later tests.
        previousHook = SetViewModalHook([](TDiagramIncrease &) {});
    }

    void cleanup()
    {
        SetViewModalHook(previousHook);
        benchtest::StopWindows();
        form = nullptr;
    }

    void windowsPaintTheBenchsPicture_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("law");
        QTest::addColumn<QByteArray>("oscilloscope");
        QTest::addColumn<QByteArray>("histogram");
        QTest::newRow("gauss, normal law")
            << "gauss.sblab" << int(hlNormal) << QByteArray("a3073772956585e101e5f7a69bccd8ec")
            << QByteArray("2fe6985581e7f5c8188a899008aa36b7");
        QTest::newRow("harmonic, no law") << "harmonic.sblab" << int(hlHistogramOnly)
                                          << QByteArray("110cc57068d399822684d039d8407f97")
                                          << QByteArray("c214c46a55daa7273dff6b2abb41ca34");
        QTest::newRow("uniform, uniform law")
            << "uniform.sblab" << int(hlUniform) << QByteArray("1152019a2ff209ca958ed20d8bd92888")
            << QByteArray("9c7ad7dfbd0f862cebb4c4548d8c8338");
    }

    void windowsPaintTheBenchsPicture()
    {
        QFETCH(QString, setup);
        QFETCH(int, law);
        QFETCH(QByteArray, oscilloscope);
        QFETCH(QByteArray, histogram);
        TMessageRecorder messages;
        // A setup that fails to open ends the test here, before a digest of other data is
        // compared.
        QVERIFY(SetupCommandsOf(*form)->OpenSetup(QStringLiteral(SIGNALBENCH_EXAMPLES_DIR)
                                                  + QLatin1Char('/') + setup));
        form->RunBench();
        ShowOscilloscope();
        const QByteArray scope = plotDigest(*Forms().DiagramIncrease);
        BuildHistogram(form->Controller(), THistogramSettings {0.1, true, HISTOGRAM_LAW(law)},
                       *Forms().DiagramHistogram);
        const QByteArray bars = plotDigest(*Forms().DiagramHistogram);
        QCOMPARE(scope, oscilloscope);
        QCOMPARE(bars, histogram);
    }
};

SB_REGISTER_TEST(TestViewScreens);

#include "tst_viewscreens.moc"
