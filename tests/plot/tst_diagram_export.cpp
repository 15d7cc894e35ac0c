// The plot's way out: the print-mode picture through the vector path (against the print-mode
// bitmap, at twice the size, as SVG and PDF), the window's export items, the CSV file and the
// tab-separated copy, and failed writes of every format.
#include "DiagramTestSupport.h"
#include "TestRegistry.h"

#include "Clipboard.h"
#include "DiagramExport.h"
#include "DiagramIncreaseUnit.h"
#include "ExportDialog.h"
#include "Messages.h"
#include "PictureExport.h"
#include "SaveFile.h"
#include "PlotDataTable.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include <cmath>
#include <utility>
#include <vector>

using namespace plottest;

namespace {

bool dark(QRgb p)
{
    // The stricter of two limits: a pixel of gray 200 is inked but not dark, so faint
    // anti-aliasing can match a line without having to be matched itself.
    return qGray(p) < 128;
}

bool inked(QRgb p)
{
    return qGray(p) < 235;
}

// Pixels of `a` that are dark with no inked pixel within one pixel in `b`.
int unmatched(const QImage &a, const QImage &b)
{
    // The count works one way only: an empty `a` gives 0 whatever `b` holds. Callers therefore
    // compare in both directions.
    int misses = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!dark(a.pixel(x, y)))
                continue;
            bool found = false;
            // Looks through the 3 by 3 block around the pixel; `found` ends both loops at the
            // first hit.
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const QPoint q(x + dx, y + dy);
                    // The bounds test comes first because the block reaches outside the image at
                    // its edges: for pixel (0, 0) it starts at (-1, -1).
                    found = b.rect().contains(q) && inked(b.pixel(q));
                }
            misses += found ? 0 : 1;
        }
    return misses;
}

int darkCount(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += dark(image.pixel(x, y)) ? 1 : 0;
    return n;
}

QImage vectorImage(TDiagram &d, QSize size, int scale = 1)
{
    // The image grows by the scale while RenderPrint still gets the unscaled size, so the layout
    // stays the same and only the painter enlarges it. The white fill is needed because a new
    // QImage holds undefined pixels.
    QImage image(size * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(scale, scale);
    d.RenderPrint(p, size);
    return image;
}

// A plot with a sine trace and a histogram with a law curve over it, as the bench shows them.
struct TLoadedPlot
{
    // Declared before the plot, so they are destroyed after it and the sample buffers outlast the
    // diagram that was given their addresses.
    std::vector<double> trace, bars;
    std::unique_ptr<TDiagram> d;

    explicit TLoadedPlot(bool histogram, QSize size = QSize(640, 420))
        : d(MakeDiagram(size.width(), size.height()))
    {
        d->SetNameX(QStringLiteral("t,мс"));
        d->SetNameY(QStringLiteral("x(t),мВ"));
        d->SetNameDiagram(QStringLiteral("Осциллограф"));
        if (histogram) {
            // 41 bars over -2 to 2 lie 0.1 apart with the middle one, number 20, at x = 0. Bars
            // and law both peak at 1 / 2.5 = 0.4, inside the y range set below.
            for (int i = 0; i < 41; ++i)
                bars.push_back(std::exp(-0.5 * (i - 20) * (i - 20) / 36.0) / 2.5);
            TKeeper *k = d->GetKeeper(0);
            k->InitSamples(bars.data(), 41, -2.0, 2.0);
            k->SetHistogram();
            TKeeper *law = d->PNewKeeper();
            law->InitFunction([](double x) { return std::exp(-2.0 * x * x) / 2.5; }, 100, -2.0,
                              2.0);
            d->SetRangeX(-2.5, 2.5);
            d->SetRangeY(-0.05, 0.5);
        } else {
            // 2001 samples over 0 to 20 lie 0.01 apart, about three to a pixel column at the
            // default width of 640. The sum of the sines stays within 1.25, so the range of 1.5
            // cuts nothing.
            for (int i = 0; i < 2001; ++i)
                trace.push_back(std::sin(i * 0.01) + 0.25 * std::sin(i * 0.37));
            d->GetKeeper(0)->InitSamples(trace.data(), 2001, 0.0, 20.0);
            d->SetRangeX(0.0, 20.0);
            d->SetRangeY(-1.5, 1.5);
        }
        d->GetKeeper(0)->SetColor(clRed);
        d->ShowDiagram();
    }

    QImage printBitmap()
    {
        // The copy must be taken between the two mode calls: it keeps the print-mode pixels while
        // the plot returns to its screen mode.
        d->SetPrintMode();
        const QImage bitmap = d->GetPicture().copy();
        d->ResetPrintMode();
        return bitmap;
    }
};

// The text of each group of an SVG file, its pieces joined.
QStringList svgTexts(const QByteArray &svg)
{
    QStringList texts;
    // Collects the text elements met since the last closed group. Pieces such as "t," and "мс"
    // become one entry "t,мс" when the group closes; groups without text add nothing. A parse
    // error also ends the loop, leaving the entries gathered so far.
    QString group;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            group += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == QLatin1String("g") && !group.isEmpty())
            texts << std::exchange(group, QString());
    }
    return texts;
}

// Answers the save dialogs with a name and a filter.
class TDialogAnswer
{
public:
    TDialogAnswer(const QString &name, int filter)
    {
        // The hook holds `this` to record what it was offered, so the object must stay in place
        // while a dialog can open. The previous hook is kept for the destructor.
        m_previous = SetFileDialogHook(
            [name, filter, this](QWidget *, const QString &initial, const QStringList &filters) {
                initialName = initial;
                offered = filters;
                return std::optional<TSaveChoice>(TSaveChoice {name, filter});
            });
        // The export dialog accepts what it offers.
        m_previousExport = SetExportDialogHook(
            [](QWidget *, const TExportSettings &initial, QSize) { return initial; });
    }
    // Restores both hooks at the end of the scope, also when a failed check returns early from the
    // test, so no later dialog calls into a dead object.
    ~TDialogAnswer()
    {
        SetFileDialogHook(std::move(m_previous));
        SetExportDialogHook(std::move(m_previousExport));
    }
    // What the last save dialog was asked to propose, for the test to compare after the export has
    // returned.
    QString initialName;
    QStringList offered;

private:
    TFileDialogHook m_previous;
    TExportDialogHook m_previousExport;
};

} // namespace

// Some tests render straight through RenderPrint or RenderPictureFile and study the pixels or
// bytes; the others run a whole export or copy, with hooks answering in place of dialogs and the
// clipboard. A function ending in _data supplies the rows for the test of the same name, which Qt
// Test then runs once per row.
class DiagramExportTest : public QObject
{
    Q_OBJECT

private slots:
    void vectorMatchesPrintBitmap_data()
    {
        QTest::addColumn<bool>("histogram");
        QTest::newRow("oscilloscope") << false;
        QTest::newRow("histogram with law") << true;
    }

    // The same picture apart from anti-aliasing and rounding: every dark pixel of one has ink
    // next to it in the other, both ways, and they hold about as much ink. The vector path
    // draws every sample's extreme, as the bitmap does with its envelope on.
    void vectorMatchesPrintBitmap()
    {
        QFETCH(bool, histogram);
        TLoadedPlot plot(histogram);
        plot.d->SetEnvelope(true);
        const QImage bitmap = plot.printBitmap();
        const QImage vector = vectorImage(*plot.d, plot.d->size());
        // Sizes come first, since a shift or a different extent would make the pixel comparisons
        // below meaningless.
        QCOMPARE(vector.size(), bitmap.size());
        QCOMPARE(unmatched(bitmap, vector), 0);
        QCOMPARE(unmatched(vector, bitmap), 0);
        // The one-pixel tolerance alone would accept lines three pixels thick against lines one
        // pixel thick; their ink ratio of about 3 fails here. A blank bitmap fails as well,
        // because the quotient is then infinite or not a number.
        const double ratio = double(darkCount(vector)) / darkCount(bitmap);
        QVERIFY2(ratio > 0.8 && ratio < 1.25, qPrintable(QString::number(ratio)));
    }

    void printLeavesTheScreenAlone()
    {
        TLoadedPlot plot(false);
        TDiagram &d = *plot.d;
        // Picture, plan and redraw count are taken before the print, so any state the print leaves
        // behind shows as a difference.
        const QImage before = d.GetPicture().copy();
        const TDiagramPlan plan = d.GetLastPlan();
        const long long redraws = d.GetRedrawCount();
        // Deliberately not the plot's 640 by 420: at an equal size, a layout left over from the
        // print could look like the screen's own. The image is not filled because its pixels are
        // never examined.
        QImage big(1500, 900, QImage::Format_RGB32);
        {
            QPainter p(&big);
            d.RenderPrint(p, big.size());
        }
        QVERIFY(!d.GetPrintMode());
        QCOMPARE(d.GetLastPlan(), plan);
        // The getters are compared with the plan as well, since a restored plan with stale net
        // edges or precision would still misplace later mappings.
        QCOMPARE(d.Get_xb_net(), plan.layout.xb_net);
        QCOMPARE(d.Get_w_out(), plan.layout.w_out);
        QCOMPARE(d.GetPrecisionX(), plan.x.precision);
        QCOMPARE(d.GetRedrawCount(), redraws);
        QCOMPARE(d.GetPicture(), before);
    }

    // Twice the size, the same layout: the frame and every grid line land at twice their
    // columns and rows.
    void pngAtTwiceTheSize()
    {
        TLoadedPlot plot(false);
        TDiagram &d = *plot.d;
        // The callback lays the plot out at its own size for both formats, so the doubling has to
        // come from the painter that RenderPictureFile hands over.
        const QByteArray one = RenderPictureFile(
            pfPng, d.size(), [&d](QPainter &p) { d.RenderPrint(p, d.size()); }, {});
        const QByteArray two = RenderPictureFile(
            pfPng2x, d.size(), [&d](QPainter &p) { d.RenderPrint(p, d.size()); }, {});
        const QImage a = QImage::fromData(one, "PNG");
        const QImage b = QImage::fromData(two, "PNG");
        QCOMPARE(a.size(), d.size());
        QCOMPARE(b.size(), d.size() * 2);
        const TDiagramPlan &plan = d.GetLastPlan();
        // A row a third of the way down the net, away from the horizontal frame lines, so that
        // dark pixels at the sides belong to the vertical ones.
        const int probeY = d.Get_yb_net() + (d.Get_ye_net() - d.Get_yb_net()) / 3;
        // The tick marks lie where their values map, unrounded: at twice the size, on the
        // pixel there.
        for (const double t : plan.x.ticks) {
            const int px = d.MathToPhisX(t);
            // Ticks on or beyond the frame's columns are left out; the rest are probed just below
            // the net.
            if (px <= d.Get_xb_net() || px >= d.Get_xe_net() - 1)
                continue;
            QVERIFY(inked(a.pixel(px, d.Get_ye_net() + 2)));
            // Doubling comes before the cut to a whole pixel: a tick at 100.6 is sought in column
            // 201, not at twice a rounded column. The column to its left is accepted too.
            const int at = int(2.0 * d.MathToPhisXF(t));
            QVERIFY(inked(b.pixel(at, 2 * (d.Get_ye_net() + 2) + 1))
                    || inked(b.pixel(at - 1, 2 * (d.Get_ye_net() + 2) + 1)));
        }
        // Column x of the plain picture covers 2x and 2x + 1 here, and the second is probed. The
        // right frame line is at xe_net - 1, as xe_net lies one past it.
        QVERIFY(dark(b.pixel(2 * d.Get_xb_net() + 1, 2 * probeY)));
        QVERIFY(dark(b.pixel(2 * (d.Get_xe_net() - 1) + 1, 2 * probeY)));
        // Three columns left of the doubled frame there must be no ink, so a line that is shifted
        // or too thick fails.
        QVERIFY(!inked(b.pixel(2 * d.Get_xb_net() - 3, 2 * probeY)));
    }

    void svgKeepsTheTextAsText()
    {
        TLoadedPlot plot(false);
        TDiagram &d = *plot.d;
        const QByteArray svg = RenderPictureFile(
            pfSvg, d.size(), [&d](QPainter &p) { d.RenderPrint(p, d.size()); }, d.GetNameDiagram());
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        // The view box is in plot pixels from the origin, so one SVG unit equals one pixel of the
        // plot.
        QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), d.size()));
        // A text run of mixed scripts is written as pieces within one group.
        const QStringList texts = svgTexts(svg);
        // The list compares whole entries, so a name split over several groups, or drawn as
        // outlines, is not found.
        for (const QString &label :
             {QStringLiteral("t,мс"), QStringLiteral("x(t),мВ"), QStringLiteral("Осциллограф")})
            QVERIFY2(texts.contains(label), qPrintable(texts.join(QLatin1Char('|'))));
        // Tick labels come from the plan of the last screen drawing, so the SVG must show the same
        // values as the window.
        for (const std::string &label : d.GetLastPlan().x.labels)
            QVERIFY2(texts.contains(QString::fromStdString(label)), label.c_str());
        for (const std::string &label : d.GetLastPlan().y.labels)
            QVERIFY2(texts.contains(QString::fromStdString(label)), label.c_str());
    }

    // One page of the plot's size with its fonts embedded (poppler reads the text of such files
    // in the report's tests, which run the tools outside valgrind).
    void pdfIsOnePageOfThePlotsSize()
    {
        TLoadedPlot plot(true);
        TDiagram &d = *plot.d;
        const QByteArray pdf = RenderPictureFile(
            pfPdf, d.size(), [&d](QPainter &p) { d.RenderPrint(p, d.size()); }, d.GetNameDiagram());
        QVERIFY(pdf.startsWith("%PDF-"));
        // The newline in the pattern keeps the page tree's "/Type /Pages" out of the count.
        QCOMPARE(pdf.count("/Type /Page\n"), 1);
        // PDF sizes are in points, 72 to the inch: 640 by 420 pixels at 96 to the inch give 480 by
        // 315. Decimals are allowed if they are all zeros.
        QVERIFY(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 480(\\.0*)? 315(\\.0*)?\\]"))
                    .match(QString::fromLatin1(pdf))
                    .hasMatch());
        // The key under which a PDF stores an embedded TrueType font; without it the text would
        // depend on the reader's fonts.
        QVERIFY(pdf.contains("/FontFile2"));
    }

    void windowItems()
    {
        TDiagramIncrease w;
        // Lookup goes by object name, so renaming an item in the window breaks this test. The
        // button must be inside the toolbar, while the actions may hang anywhere below the window.
        auto *button = w.ToolBar1->findChild<QToolButton *>(QStringLiteral("SpeedButtonExport"));
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("Экспорт (Ctrl+E)"));
        QVERIFY(w.findChild<QAction *>(QStringLiteral("MenuExport")));
        QVERIFY(w.findChild<QAction *>(QStringLiteral("MenuExportData")));
        QVERIFY(w.findChild<QAction *>(QStringLiteral("MenuCopyData")));
    }

    void formatFollowsTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("magic");
        QTest::addColumn<int>("scale");
        // The escape ends at "P", which is not a hexadecimal digit, so the bytes are 0x89 and then
        // "PNG".
        QTest::newRow("png") << "plot.png" << int(pfPng) << "plot.png" << QByteArray("\x89PNG")
                             << 1;
        // Both PNG filters share an extension, so here the filter decides the scale. The
        // upper-case extension is recognised and kept as typed.
        QTest::newRow("png at 2x")
            << "plot.PNG" << int(pfPng2x) << "plot.PNG" << QByteArray("\x89PNG") << 2;
        // A known extension wins over the chosen filter; scale 0 marks a vector file, which has no
        // pixel size to check.
        QTest::newRow("svg chosen as png")
            << "plot.svg" << int(pfPng) << "plot.svg" << QByteArray("<?xml") << 0;
        QTest::newRow("pdf") << "plot.pdf" << int(pfSvg) << "plot.pdf" << QByteArray("%PDF") << 0;
        QTest::newRow("no extension, svg filter")
            << "plot" << int(pfSvg) << "plot.svg" << QByteArray("<?xml") << 0;
        // ".v2" is no known format, so it stays part of the name and the filter's extension is
        // added after it.
        QTest::newRow("other extension, pdf filter")
            << "plot.v2" << int(pfPdf) << "plot.v2.pdf" << QByteArray("%PDF") << 0;
    }

    void formatFollowsTheName()
    {
        QFETCH(QString, name);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(QByteArray, magic);
        QFETCH(int, scale);
        QTemporaryDir dir;
        TDiagramIncrease w;
        // A fixed size makes the expected pixels plain: 500 by 300, or 1000 by 600 at scale 2.
        w.Diagram1->resize(500, 300);
        TDialogAnswer answer(dir.filePath(name), filter);
        TMessageRecorder messages;
        QVERIFY(ExportDiagramPicture(*w.Diagram1, &w));
        // The proposed name does not depend on the row, because the filter is chosen only in the
        // dialog's answer.
        QCOMPARE(answer.initialName, QStringLiteral("Диаграмма.png"));
        QCOMPARE(answer.offered, PictureFilters());
        QVERIFY(messages.messages.isEmpty());
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith(magic));
        if (scale > 0)
            QCOMPARE(QImage::fromData(bytes).size(), QSize(500, 300) * scale);
        // A single file means that no temporary one stayed behind and nothing was also saved under
        // the name as typed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

    void failedWriteLeavesNothing_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("png") << int(pfPng);
        QTest::newRow("png at 2x") << int(pfPng2x);
        QTest::newRow("svg") << int(pfSvg);
        QTest::newRow("pdf") << int(pfPdf);
        // -1 is no picture format; it sends the test through the data export instead.
        QTest::newRow("csv") << -1;
    }

    void failedWriteLeavesNothing()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        // The folder is never created, so the write fails for every user, even one whom file
        // permissions would not stop.
        const QString folder = dir.filePath(QStringLiteral("gone"));
        const QString name
            = folder + (format < 0 ? QStringLiteral("/plot.csv") : QStringLiteral("/plot"));
        TDiagramIncrease w;
        TDialogAnswer answer(name, format < 0 ? 0 : format);
        TMessageRecorder messages;
        const bool ok = format < 0 ? ExportDiagramData(*w.Diagram1, &w)
                                   : ExportDiagramPicture(*w.Diagram1, &w);
        QVERIFY(!ok);
        QCOMPARE(messages.errors.size(), 1);
        // Errors are recorded among the messages too, so one of each means the failure was
        // reported once and nothing else was said.
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.errors.first().contains(QDir::toNativeSeparators(folder)));
        // The export must not create the missing folder to make the write succeed.
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
    }

    void cancelWritesNothing()
    {
        TDiagramIncrease w;
        const TFileDialogHook previous = SetFileDialogHook(
            [](QWidget *, const QString &, const QStringList &) { return std::nullopt; });
        TMessageRecorder messages;
        // Cancelled in the export dialog, and then in the file dialog.
        int exportDialogs = 0;
        // Counts its calls, which shows below that the first export really reached this dialog and
        // stopped there.
        const TExportDialogHook previousExport
            = SetExportDialogHook([&exportDialogs](QWidget *, const TExportSettings &, QSize) {
                  ++exportDialogs;
                  return std::optional<TExportSettings>();
              });
        QVERIFY(!ExportDiagramPicture(*w.Diagram1, &w));
        // Accepting here lets the second export go on to the file dialog, which cancels it. The
        // counting hook is replaced, so the count stays at 1, and the original is already held in
        // previousExport.
        SetExportDialogHook(
            [](QWidget *, const TExportSettings &initial, QSize) { return initial; });
        QVERIFY(!ExportDiagramPicture(*w.Diagram1, &w));
        QVERIFY(!ExportDiagramData(*w.Diagram1, &w));
        SetFileDialogHook(previous);
        SetExportDialogHook(previousExport);
        QCOMPARE(exportDialogs, 1);
        // Cancelling is the user's choice, not a failure, so no message may appear.
        QVERIFY(messages.messages.isEmpty());
    }

    // Every value of the visible series comes back bit for bit, a column pair per series.
    void csvReadsBackExactly()
    {
        TLoadedPlot plot(true);
        TDiagram &d = *plot.d;
        // Narrows the view to half of the bars' span, so the file shows whether values outside it
        // are left out.
        d.SetRangeX(-1.0, 1.0);
        QTemporaryDir dir;
        TDialogAnswer answer(dir.filePath(QStringLiteral("bins")), 0);
        QVERIFY(ExportDiagramData(d, nullptr));
        QCOMPARE(answer.initialName, QStringLiteral("Диаграмма.csv"));
        QCOMPARE(answer.offered, DataFilters());
        QFile file(dir.filePath(QStringLiteral("bins.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines
            = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The names contain commas themselves, so the header is quoted; unquoted, it would split
        // into eight cells instead of four.
        QCOMPARE(lines.first(), QStringLiteral("\"t,мс\",\"x(t),мВ\",\"t,мс\",\"x(t),мВ\""));
        const TSeriesTable table = DiagramSeriesTable(d);
        QCOMPARE(table.series.size(), std::size_t(2));
        // There are as many rows as the longer series has points, plus the header.
        QCOMPARE(lines.size() - 1,
                 qsizetype(std::max(table.series[0].x.size(), table.series[1].x.size())));
        // Bins 10 … 30 of -2 … 2 (step 0.1) lie within -1 … 1.
        QCOMPARE(table.series[0].x.size(), std::size_t(21));
        for (qsizetype row = 1; row < lines.size(); ++row) {
            // Splitting at each comma works for these rows because numbers are written with a
            // decimal point.
            const QStringList cells = lines[row].split(QLatin1Char(','));
            QCOMPARE(cells.size(), 4);
            for (std::size_t s = 0; s < 2; ++s) {
                const std::size_t i = std::size_t(row - 1);
                // The shorter series has run out on this row, and its cells stay empty to keep the
                // other pair in its columns.
                if (i >= table.series[s].x.size()) {
                    QVERIFY(cells[2 * s].isEmpty());
                    continue;
                }
                QCOMPARE(cells[2 * s].toDouble(), table.series[s].x[i]);
                QCOMPARE(cells[2 * s + 1].toDouble(), table.series[s].y[i]);
            }
        }
        // Compares with the plot's own input rather than the table: the first visible bin is
        // number 10, at -2 + 10 * 0.1 = -1.
        QCOMPARE(lines[1].split(QLatin1Char(','))[1].toDouble(), plot.bars[10]);
    }

    // A Russian spreadsheet reads every cell but the header as a number.
    void tsvPastesAsNumbers()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        TLoadedPlot plot(false);
        // Steps of 0.01 from 0 to 0.5 give 51 samples, both ends included, which is the row count
        // expected below.
        plot.d->SetRangeX(0.0, 0.5);
        QString copied;
        const TClipboardTextHook previous = SetClipboardTextHook([&copied](const QString &t) {
            copied = t;
            return true;
        });
        const bool ok = CopyDiagramData(*plot.d);
        SetClipboardTextHook(previous);
        // Made while the default is still Russian, so it reads commas after the default has been
        // put back. The hook and the locale are restored before the first check, because a failed
        // check returns at once and would leave them set for later tests.
        const QLocale russian;
        QLocale::setDefault(saved);
        QVERIFY(ok);
        const QStringList lines = copied.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QStringLiteral("t,мс\tx(t),мВ"));
        QCOMPARE(lines.size(), 1 + 51);
        // Adds the line's own remainder to the expected start, so the comparison holds exactly
        // when the first cell is "0,01".
        QCOMPARE(lines[2], QStringLiteral("0,01\t") + lines[2].section(QLatin1Char('\t'), 1));
        for (qsizetype row = 1; row < lines.size(); ++row) {
            const QStringList cells = lines[row].split(QLatin1Char('\t'));
            QCOMPARE(cells.size(), 2);
            bool okX = false, okY = false;
            // Row 1 holds sample 0, so x is counted from row - 1. The conversion fills okX here,
            // and it is checked after both cells are read.
            QCOMPARE(russian.toDouble(cells[0], &okX),
                     plot.d->GetKeeper(0)->GetXmin() + (row - 1) * plot.d->GetKeeper(0)->GetStep());
            QCOMPARE(russian.toDouble(cells[1], &okY), plot.trace[std::size_t(row - 1)]);
            QVERIFY(okX && okY);
            QVERIFY(!cells[1].contains(QLatin1Char('.')));
        }
    }
};

SB_REGISTER_TEST(DiagramExportTest);

#include "tst_diagram_export.moc"
