// The screen picture of the plot is the bench's oscilloscope: one value per pixel column, the
// classic pens, nothing added. These pictures were taken from the drawing before the export's
// envelope, legend and series looks existed; with the envelope item off they stay the same,
// pixel for pixel (MD5 of the picture's pixels).
#include "DiagramTestSupport.h"
#include "TestRegistry.h"

#include <QCryptographicHash>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace plottest;

namespace {

// A fixed pseudo-random sequence in -1 .. 1 (a 64-bit LCG), so the pictures never change.
std::vector<double> noise(int n, std::uint64_t seed)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    std::uint64_t s = seed;
    for (double &x : v) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        x = double(s >> 11) / double(1ull << 53) * 2.0 - 1.0;
    }
    return v;
}

QByteArray pictureDigest(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)),
                                    qsizetype(image.width()) * 4));
    return hash.result().toHex();
}

struct TScene
{
    std::unique_ptr<TDiagram> diagram;
    std::vector<double> samples;
    std::vector<double> bars;
};

// The scenes of the bench: an oscillogram of many samples, the same zoomed in (fewer samples
// than columns), a histogram with its law, stems and a band, and a curve narrower than the
// view, which runs along the zero row beside its data.
TScene scene(int kind)
{
    TScene s;
    s.diagram = MakeDiagram(1200, 560);
    TDiagram &d = *s.diagram;
    d.EnableLine(false);
    d.SetNameX(QStringLiteral("t,мс"));
    d.SetNameY(QStringLiteral("x(t),мВ"));
    d.SetNameDiagram(QStringLiteral("Осциллограф"));
    TKeeper *k = d.GetKeeper(0);
    switch (kind) {
    case 0:
    case 1:
        s.samples = noise(100000, 3);
        for (std::size_t i = 0; i < s.samples.size(); ++i)
            s.samples[i] += 0.5 * std::sin(double(i) * 0.001);
        k->InitSamples(s.samples.data(), int(s.samples.size()), 0.0, 500.0);
        k->SetColor(0xFF0000);
        d.SetRangeX(kind == 0 ? 0.0 : 100.0, kind == 0 ? 500.0 : 101.0);
        d.SetRangeY(-1.6, 1.6);
        break;
    case 2: {
        s.bars = noise(60, 9);
        for (double &b : s.bars)
            b = 0.3 + 0.25 * b;
        k->InitSamples(s.bars.data(), int(s.bars.size()), -3.0, 3.0);
        k->SetHistogram();
        k->SetColor(0xFF0000);
        TKeeper *law = d.PNewKeeper();
        law->InitFunction([](double x) { return 0.4 * std::exp(-0.5 * x * x); }, 200, -3.0, 3.0);
        law->SetColor(255);
        d.SetNameDiagram(QStringLiteral("Гистограмма"));
        d.SetRangeX(-3.5, 3.5);
        d.SetRangeY(0.0, 0.6);
        break;
    }
    case 3: {
        s.samples = noise(40, 5);
        k->InitSamples(s.samples.data(), int(s.samples.size()), 0.0, 39.0);
        // kpDiscret has no setter of its own on the bench; the band is a function series.
        TKeeper *band = d.PNewKeeper();
        band->InitFunction([](double x) { return 0.3 + 0.2 * std::sin(x); }, 400, 0.0, 39.0);
        band->SetColor(0x00B000);
        d.SetRangeX(-2.0, 41.0);
        d.SetRangeY(-1.2, 1.2);
        break;
    }
    case 4:
        s.samples = noise(2000, 11);
        k->InitSamples(s.samples.data(), int(s.samples.size()), 0.0, 0.2);
        k->SetColor(0xFF0000);
        d.SetRangeX(-0.05, 0.3);
        d.SetRangeY(-1.5, 1.5);
        break;
    }
    d.EnableLine(true);
    d.ShowDiagram();
    return s;
}

} // namespace

class DiagramScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void screenPictureIsTheBenchsOwn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("oscillogram of 100000 samples")
            << 0 << false << QByteArray("f1876b9ee2cabb0a2838927d86b0f285");
        QTest::newRow("oscillogram zoomed in")
            << 1 << false << QByteArray("ede87f4698491ca2717e8f85d3d0d256");
        QTest::newRow("histogram with its law")
            << 2 << false << QByteArray("6bcd182d1ff1db3590f90fbe2b094551");
        QTest::newRow("samples and a function")
            << 3 << false << QByteArray("efe10934fd57650be2aeec615de33eb3");
        QTest::newRow("curve narrower than the view")
            << 4 << false << QByteArray("b9f46599d4f19a402ec3c8244faa36e0");
        QTest::newRow("oscillogram in print mode")
            << 0 << true << QByteArray("ccd7491acdd54ca2ced9de488f87dfa8");
        QTest::newRow("histogram in print mode")
            << 2 << true << QByteArray("1853b943008d9afa096768c317fa52e0");
    }

    void screenPictureIsTheBenchsOwn()
    {
        QFETCH(int, kind);
        QFETCH(bool, print);
        QFETCH(QByteArray, digest);
        TScene s = scene(kind);
        if (print)
            s.diagram->SetPrintMode();
        const QByteArray now = pictureDigest(s.diagram->GetPicture());
        QCOMPARE(now, digest);
    }
};

SB_REGISTER_TEST(DiagramScreenTest);

#include "tst_diagram_screen.moc"
