// The print of exports and of the report: every sample's extreme reaches the picture (the
// envelope, in SVG within one device pixel and on the screen with its item on), vectors take
// unrounded coordinates (a PDF at 600 dpi off the pixel grid), a series drawn over its data
// only stops there, the series' looks and legend, and the export dialog's choices.
#include "DiagramTestSupport.h"
#include "TestRegistry.h"

#include "DiagramExport.h"
#include "DiagramIncreaseUnit.h"
#include "ExportDialog.h"
#include "Messages.h"
#include "PictureExport.h"
#include "SaveFile.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

using namespace plottest;

namespace {

// A 64-bit linear congruential generator whose state is local, so the same n and seed give the
// same series and a failing row can be repeated. The series is a slow drift with white noise on
// top and rare spikes. n must not be negative, since it is cast to an unsigned size.
std::vector<double> realization(int n, std::uint64_t seed)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    std::uint64_t s = seed;
    double slow = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Unsigned arithmetic wraps modulo 2^64, which serves as the generator's modulus; with a
        // signed type this overflow would be undefined.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits are as many as a double holds exactly, so u lies in [0, 1) and does not
        // round up to 1.
        const double u = double(s >> 11) / double(1ull << 53);
        // Each step keeps 0.999 of the old value and adds at most 0.025 in size, so the drift
        // stays within 0.025 / 0.001 = 25 either way. The spikes come about once in 4000 samples
        // and reach up to 30 either way.
        slow = 0.999 * slow + 0.05 * (u - 0.5);
        // Rare spikes, the extremes a column's single value misses.
        v[i] = 20.0 * slow + 8.0 * (u - 0.5) + ((s >> 3) % 4000 == 0 ? 60.0 * (u - 0.5) : 0.0);
    }
    return v;
}

// A polyline of an SVG file with the look of the group it is drawn in.
struct TSvgLine
{
    std::vector<QPointF> points;
    QString stroke;
    // Empty for a solid line.
    QString dashes;
    double width = 1.0;
};

// Reads the file in one pass. The look of the last group opened is kept and copied into the
// polylines that follow. It is not put back when a group closes, so the reading suits a file whose
// polylines stand directly in the group that styles them.
std::vector<TSvgLine> svgLines(const QByteArray &svg)
{
    std::vector<TSvgLine> lines;
    QXmlStreamReader xml(svg);
    TSvgLine group;
    // The reader is also at its end after a parse error, so a broken file yields the lines read up
    // to there and does not loop forever.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("g")) {
            // An attribute the group lacks gives an empty string here and a width of 0 below, so
            // nothing is inherited from the group before.
            group.stroke = a.value(QLatin1String("stroke")).toString();
            group.dashes = a.value(QLatin1String("stroke-dasharray")).toString();
            group.width = a.value(QLatin1String("stroke-width")).toDouble();
        } else if (xml.name() == QLatin1String("polyline")) {
            // The copy brings the look alone: points are added to the copy, so those of the group
            // stay empty and no line starts with another's points.
            TSvgLine line = group;
            // Empty parts are dropped because a trailing space would otherwise give a pair without
            // a comma, and xy[1] would be read past the end of the list.
            const QStringList pairs = a.value(QLatin1String("points"))
                                          .toString()
                                          .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &pair : pairs) {
                const QStringList xy = pair.split(QLatin1Char(','));
                line.points.emplace_back(xy[0].toDouble(), xy[1].toDouble());
            }
            lines.push_back(line);
        }
    }
    return lines;
}

// Prints at the widget's own size, so coordinates read back from the file can be compared directly
// with MathToPhisXF and MathToPhisYF of the same diagram.
QByteArray svgOf(TDiagram &d, const TPrintStyle &style = {})
{
    const QSize size = d.size();
    return RenderPictureFile(pfSvg, size,
                             [&d, size, style](QPainter &p) { d.RenderPrint(p, size, style); }, {});
}

// The list must not be empty, as the end iterator would be dereferenced. The result refers into
// the caller's vector, so that vector has to be kept in a variable while the line is in use. Among
// lines of equal length the first is returned.
const TSvgLine &longest(const std::vector<TSvgLine> &lines)
{
    return *std::max_element(lines.begin(), lines.end(), [](const TSvgLine &a, const TSvgLine &b) {
        return a.points.size() < b.points.size();
    });
}

// The text of each group of an SVG file, its pieces joined (mixed scripts come in pieces).
QStringList svgTexts(const QByteArray &svg)
{
    QStringList texts;
    // Collects text until the group closes; std::exchange then hands it over and clears it for the
    // next group. Groups without text add no entry.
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

// The decompressed content streams of a PDF file.
QByteArray pdfContent(const QByteArray &pdf)
{
    QByteArray content;
    qsizetype at = 0;
    // The word "endstream" followed by a newline also contains this pattern. The search therefore
    // resumes nine characters after the start of each end mark, or the tail of one stream would be
    // taken for the beginning of the next.
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        QByteArray data = pdf.mid(start, end - start);
        // Searching backwards from the keyword finds the nearest dictionary opening, which holds
        // the entries describing this stream.
        const qsizetype dictionary = pdf.lastIndexOf("<<", at);
        const QByteArray head = pdf.mid(dictionary, at - dictionary);
        // Only the drawing: not the fonts' files.
        if (!head.contains("/FlateDecode") || head.contains("/Length1")) {
            content += data;
            at = end + 9;
            continue;
        }
        // qUncompress wants the length first; a generous guess grows as needed.
        const quint32 guess = quint32(data.size()) * 20 + 1024;
        // qUncompress expects four bytes of expected length, highest byte first, before the zlib
        // data. For 1000 compressed bytes the guess is 1000 * 20 + 1024 = 21024, or 0x5220, so the
        // header is 00 00 52 20.
        QByteArray framed(4, '\0');
        framed[0] = char(guess >> 24);
        framed[1] = char(guess >> 16);
        framed[2] = char(guess >> 8);
        framed[3] = char(guess);
        // Data that cannot be decompressed comes back as an empty array and adds nothing to the
        // result.
        content += qUncompress(framed + data);
        at = end + 9;
    }
    return content;
}

// Answers the export dialog with a choice and the file dialog with a name.
class TExportAnswer
{
public:
    // Installs both hooks and keeps the ones they replace. The export hook captures this and
    // writes into the object, so the object must stay at its address for as long as the hook is
    // installed. The file hook holds its own copy of the name.
    TExportAnswer(const TExportSettings &settings, const QString &name)
    {
        m_previousExport = SetExportDialogHook(
            [this, settings](QWidget *, const TExportSettings &initial, QSize plot) {
                offered = initial;
                plotSize = plot;
                return std::optional<TExportSettings>(settings);
            });
        m_previousFile = SetFileDialogHook([name](QWidget *, const QString &, const QStringList &) {
            return std::optional<TSaveChoice>(TSaveChoice {name, 0});
        });
    }
    // Puts the earlier hooks back. With two of these objects alive at once they have to be
    // destroyed in reverse order, or a hook pointing to a dead object would be restored.
    ~TExportAnswer()
    {
        SetExportDialogHook(std::move(m_previousExport));
        SetFileDialogHook(std::move(m_previousFile));
    }
    // What the export code passed to the dialog as its starting choice. It holds default settings
    // until the hook runs, so equality with the defaults does not by itself show that the dialog
    // was asked.
    TExportSettings offered;
    // Starts as an invalid QSize, so a comparison with a real size also proves that the hook was
    // called.
    QSize plotSize;

private:
    TExportDialogHook m_previousExport;
    TFileDialogHook m_previousFile;
};

// Removing the group name removes the keys below it and leaves the application's other settings
// alone.
void forgetExportSettings()
{
    QSettings(QStringLiteral("signalbench"), QStringLiteral("signalbench"))
        .remove(QStringLiteral("export"));
}

} // namespace

// Results are read back from what was drawn: polylines and texts of the SVG, path operators of the
// PDF, pixels of the picture. No stored reference images are needed, and the expected positions
// come from the diagram's own mapping.
class DiagramPrintTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a choice stored by one
    // export test does not become the starting choice of the next.
    void init() { forgetExportSettings(); }

    void envelopeReachesEverySamplesExtreme_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("seed");
        // At 900 pixels of widget width there are over a hundred samples to a column here and more
        // than twenty-five in the shorter row below, so a single value per column would miss
        // extremes.
        QTest::newRow("100000 samples") << 100000 << 3;
        QTest::newRow("another 100000") << 100000 << 17;
        QTest::newRow("25000 samples") << 25000 << 5;
        QTest::newRow("fewer samples than columns") << 600 << 9;
    }

    void envelopeReachesEverySamplesExtreme()
    {
        QFETCH(int, samples);
        QFETCH(int, seed);
        const std::vector<double> y = realization(samples, std::uint64_t(seed));
        auto d = MakeDiagram(900, 420);
        d->EnableLine(false);
        const double period = 0.005;
        d->GetKeeper(0)->InitSamples(y.data(), samples, 0.0, (samples - 1) * period);
        // A range is cut by the limits, so these are set first. For 100000 samples both end at
        // 99999 * 0.005 = 499.995, the place of the last sample.
        d->SetLimitX(0.0, (samples - 1) * period);
        d->SetRangeX(0.0, (samples - 1) * period);
        d->AutoRangeY();
        d->EnableLine(true);
        d->ShowDiagram();
        const auto [low, high] = std::minmax_element(y.begin(), y.end());
        const std::vector<TSvgLine> lines = svgLines(svgOf(*d));
        // Taking the longest polyline picks the curve out from the frame, the grid and the labels'
        // marks. It also means the curve has to come as one piece: if it were split, the extremes
        // of the other pieces would not be seen. The size bound at the end is four points per
        // column plus eight, so 800 columns would allow 3208 points for 100000 samples.
        const TSvgLine &curve = longest(lines);
        // The starting values are reversed, top at the largest double and bottom at its negative,
        // so the first point replaces both.
        double top = std::numeric_limits<double>::max(), bottom = -top;
        for (const QPointF &p : curve.points) {
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        // Rows grow downwards: the highest sample is the topmost point.
        QVERIFY2(std::abs(top - d->MathToPhisYF(*high)) <= 1.0,
                 qPrintable(QStringLiteral("%1 / %2").arg(top).arg(d->MathToPhisYF(*high))));
        QVERIFY2(std::abs(bottom - d->MathToPhisYF(*low)) <= 1.0,
                 qPrintable(QStringLiteral("%1 / %2").arg(bottom).arg(d->MathToPhisYF(*low))));
        // Light where the samples outnumber the columns, every sample where they do not.
        if (samples > (d->Get_xe_net() - d->Get_xb_net()))
            QVERIFY(curve.points.size()
                    <= std::size_t(4 * (d->Get_xe_net() - d->Get_xb_net()) + 8));
        else
            QVERIFY(curve.points.size() >= std::size_t(samples));
    }

    // With its item on, the screen shows in every column the lowest and the highest sample.
    void screenEnvelopeShowsEveryColumnsExtremes()
    {
        const int n = 100000;
        const std::vector<double> y = realization(n, 23);
        auto d = MakeDiagram(800, 400);
        d->EnableLine(false);
        // Grey grid lines leave red to the series, so a red pixel found below can be counted as
        // part of the curve.
        d->SetColorNetLine(clGray);
        d->GetKeeper(0)->InitSamples(y.data(), n, 0.0, n - 1.0);
        d->GetKeeper(0)->SetColor(clRed);
        d->SetLimitX(0.0, n - 1.0);
        d->SetRangeX(0.0, n - 1.0);
        d->AutoRangeY();
        d->EnableLine(true);
        // No ShowDiagram follows, so the picture must be up to date right after the item is
        // switched.
        d->SetEnvelope(true);
        const QImage &picture = d->GetPicture();
        // Accepts a red pixel anywhere in the 3 by 3 square around the place, a tolerance of one
        // pixel each way. The callers must keep one pixel away from the picture's edge.
        const auto red = [&picture](int x, int y) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (FromQRgb(picture.pixel(x + dx, y + dy)) == clRed)
                        return true;
            return false;
        };
        int checked = 0;
        for (int c = d->Get_x0_out() + 1; c < d->Get_x0_out() + d->Get_w_out() - 1; ++c) {
            double low = std::numeric_limits<double>::max(), high = -low;
            // Samples are assigned to columns by the diagram's own mapping, so the rounding at
            // column borders agrees with the plot. Each column scans all samples, some 70 million
            // mappings for 700 columns; raising n makes the test slower in proportion.
            for (int i = 0; i < n; ++i) {
                if (d->MathToPhisX(double(i)) != c)
                    continue;
                low = std::min(low, y[std::size_t(i)]);
                high = std::max(high, y[std::size_t(i)]);
            }
            // The reversed starting values are untouched when no sample falls in the column, and
            // there is nothing to look for.
            if (low > high)
                continue;
            QVERIFY2(red(c, d->MathToPhisY(high)), qPrintable(QString::number(c)));
            QVERIFY2(red(c, d->MathToPhisY(low)), qPrintable(QString::number(c)));
            ++checked;
        }
        // Guards against a pass in which nearly all columns were skipped.
        QVERIFY(checked > 700);
        // Off again, the picture is the bench's one value per column.
        auto plain = MakeDiagram(800, 400);
        plain->EnableLine(false);
        plain->SetColorNetLine(clGray);
        plain->GetKeeper(0)->InitSamples(y.data(), n, 0.0, n - 1.0);
        plain->GetKeeper(0)->SetColor(clRed);
        plain->SetLimitX(0.0, n - 1.0);
        plain->SetRangeX(0.0, n - 1.0);
        plain->AutoRangeY();
        plain->EnableLine(true);
        plain->ShowDiagram();
        // Both diagrams now have the same size, data, colours and ranges, so the pictures must
        // agree pixel for pixel; any trace the envelope leaves behind fails here.
        d->SetEnvelope(false);
        QCOMPARE(d->GetPicture(), plain->GetPicture());
    }

    // The normal law at 600 dpi: its path lies off the pixel grid, no staircase.
    void pdfAt600DpiHasSubPixelCoordinates()
    {
        auto d = MakeDiagram(640, 400);
        d->EnableLine(false);
        d->GetKeeper(0)->InitFunction(
            [](double x) { return std::exp(-0.5 * x * x) / std::sqrt(2 * 3.141592653589793); }, 100,
            -3.0, 3.0);
        d->SetRangeX(-3.5, 3.5);
        d->SetRangeY(0.0, 0.45);
        d->EnableLine(true);
        d->ShowDiagram();
        const QSize size = d->size();
        const QByteArray pdf = RenderPictureFile(
            pfPdf, size, [&d, size](QPainter &p) { d->RenderPrint(p, size); }, {},
            TPictureOptions {600, false});
        QVERIFY(pdf.startsWith("%PDF"));
        // The curve is the path of most lines; the grid's lines do sit on half pixels.
        const QList<QByteArray> paths = pdfContent(pdf).split('S');
        const QByteArray curve = *std::max_element(paths.begin(), paths.end(),
                                                   [](const QByteArray &a, const QByteArray &b) {
                                                       return a.count(" l\n") < b.count(" l\n");
                                                   });
        // Matches the PDF line operator, x y l. The second group is the height, which follows the
        // curve and so shows whether values were rounded.
        static const QRegularExpression lineTo(QStringLiteral("(-?[0-9.]+) (-?[0-9.]+) l\\n"));
        int points = 0, offGrid = 0;
        for (auto m = lineTo.globalMatch(QString::fromLatin1(curve)); m.hasNext();) {
            const auto match = m.next();
            const double y = match.captured(2).toDouble();
            ++points;
            // The bitmap's lines sit on whole or half pixels.
            offGrid += std::abs(2.0 * y - std::round(2.0 * y)) > 0.01 ? 1 : 0;
        }
        // At 600 dpi the 640 pixels of the layout become 640 * 600 / 96 = 4000 dots. More than
        // 2000 points therefore require a curve computed for the file's resolution; one point per
        // screen pixel would give fewer than 640.
        QVERIFY2(points > 2000, qPrintable(QString::number(points)));
        // Evenly spread heights would land within the tolerance of the grid in about 2% of cases,
        // so the demand for 80% leaves ample room for chance hits.
        QVERIFY2(offGrid > points * 8 / 10,
                 qPrintable(QStringLiteral("%1 of %2").arg(offGrid).arg(points)));
    }

    // The correlation and spectrum views draw their series over their data only.
    void dataOnlySeriesStopsAtItsData()
    {
        // The values stay between 0.1 and 0.9 and do not touch zero, while the visible range
        // includes zero. Red beside the data can thus come from a line drawn at 0 where there are
        // no samples.
        std::vector<double> y(41);
        for (std::size_t i = 0; i < y.size(); ++i)
            y[i] = 0.5 + 0.4 * std::cos(double(i) * 0.3);
        auto d = MakeDiagram(600, 360);
        d->EnableLine(false);
        d->SetColorNetLine(clGray);
        TKeeper *k = d->GetKeeper(0);
        k->InitSamples(y.data(), 41, 0.0, 0.2);
        k->SetColor(clRed);
        k->SetDataOnly(true);
        // Wider than the data's 0 .. 0.2 on both sides, which leaves an empty strip left and right
        // to be checked.
        d->SetRangeX(-0.05, 0.3);
        d->SetRangeY(-0.2, 1.0);
        d->EnableLine(true);
        d->ShowDiagram();
        const QImage &picture = d->GetPicture();
        const int first = d->MathToPhisX(0.0), last = d->MathToPhisX(0.2);
        const QRect inside(QPoint(d->Get_xb_net() + 1, d->Get_yb_net() + 1),
                           QPoint(d->Get_xe_net() - 2, d->Get_ye_net() - 2));
        // The strips stop two columns short of the data's ends; the column directly beside each
        // end is not judged, since the line's own thickness may reach it.
        QCOMPARE(
            CountColor(picture, QRect(inside.topLeft(), QPoint(first - 2, inside.bottom())), clRed),
            0);
        QCOMPARE(
            CountColor(picture, QRect(QPoint(last + 2, inside.top()), inside.bottomRight()), clRed),
            0);
        // Shows that the curve is there at all; without it an empty plot would satisfy the two
        // zero counts above.
        QVERIFY(CountColor(picture,
                           QRect(QPoint(first, inside.top()), QPoint(last, inside.bottom())), clRed)
                > 100);
        for (const TSvgLine &line : svgLines(svgOf(*d))) {
            if (line.width < 1.5)
                continue; // the frame and the grid
            // A coordinate with three digits before the point keeps three after it, as in 123.456.
            // Its rounding error is at most 0.0005, within the 0.001 allowed here.
            for (const QPointF &p : line.points) {
                // SVG writes six significant digits.
                QVERIFY(p.x() >= d->MathToPhisXF(0.0) - 1e-3);
                QVERIFY(p.x() <= d->MathToPhisXF(0.2) + 1e-3);
            }
        }
        // A series of the bench's own views reads 0 beside its data, as it always did.
        k->SetDataOnly(false);
        // The series' setter is followed by an explicit redraw before the picture is read again.
        d->ShowDiagram();
        QVERIFY(CountColor(d->GetPicture(),
                           QRect(QPoint(last + 2, inside.top()), inside.bottomRight()), clRed)
                > 0);
    }

    void looksAndLegend_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::newRow("monochrome") << false;
        QTest::newRow("colour") << true;
    }

    // Estimate solid, theory dashed, law dash-dotted (grey in monochrome), each in the legend.
    void looksAndLegend()
    {
        QFETCH(bool, colour);
        std::vector<double> bars(41), theory(41);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const double x = -2.0 + 0.1 * double(i);
            // The ripple and the different divisors keep the three curves apart: at x = 0 the law
            // gives 0.4 and the theory 1 / 2.4 = 0.417. All stay below the 0.5 at which the range
            // ends.
            bars[i] = std::exp(-0.5 * x * x) / 2.5 + 0.02 * std::sin(7.0 * x);
            theory[i] = std::exp(-0.5 * x * x) / 2.4;
        }
        auto d = MakeDiagram(700, 420);
        d->EnableLine(false);
        TKeeper *b = d->GetKeeper(0);
        b->InitSamples(bars.data(), 41, -2.0, 2.0);
        b->SetHistogram();
        // The lowest byte of the colour number is red. 0xFF0000 is therefore blue and is written
        // as #0000ff in the SVG, while the 255 given to the theory below becomes #ff0000.
        b->SetColor(0xFF0000);
        b->SetLegend("оценка");
        TKeeper *law = d->PNewKeeper();
        law->InitFunction([](double x) { return std::exp(-0.5 * x * x) / 2.5; }, 100, -2.0, 2.0);
        law->SetColor(0x00B000);
        law->SetLook(klLaw);
        law->SetLegend("нормальный закон, σ = 1 мВ");
        TKeeper *t = d->PNewKeeper();
        t->InitSamples(theory.data(), 41, -2.0, 2.0);
        t->SetColor(255);
        t->SetLook(klTheory);
        t->SetLegend("теория");
        d->SetRangeX(-2.5, 2.5);
        d->SetRangeY(0.0, 0.5);
        d->EnableLine(true);
        d->ShowDiagram();
        const QByteArray svg = svgOf(*d, TPrintStyle {0.0, colour, false});
        const std::vector<TSvgLine> lines = svgLines(svg);
        // Widths are compared with a small tolerance because they are parsed back from decimal
        // text.
        const auto with = [&lines](const QString &dashes, double width) {
            return std::count_if(lines.begin(), lines.end(), [&](const TSvgLine &l) {
                return l.dashes == dashes && std::abs(l.width - width) < 1e-6;
            });
        };
        // The curves and their samples in the legend.
        QVERIFY(with(QStringLiteral("7.5,4.5"), 1.5) >= 2);
        // QPen counts dashes in pen widths and SVG in plain units. At a width of 1.5 the lengths
        // 9, 3, 1.5, 3 stand for 6, 2, 1 and 2 pen widths, and 7.5, 4.5 for 5 and 3. A change of
        // the pen's width changes these strings too.
        QVERIFY(with(QStringLiteral("9,3,1.5,3"), 1.5) >= 2);
        // Returns the stroke of the first match. If no line has the pattern the result is empty,
        // and the comparison fails with a readable message.
        const auto strokeOf = [&lines](const QString &dashes) {
            for (const TSvgLine &l : lines)
                if (l.dashes == dashes)
                    return l.stroke;
            return QString();
        };
        QCOMPARE(strokeOf(QStringLiteral("7.5,4.5")),
                 colour ? QStringLiteral("#ff0000") : QStringLiteral("#000000"));
        QCOMPARE(strokeOf(QStringLiteral("9,3,1.5,3")),
                 colour ? QStringLiteral("#00b000") : QStringLiteral("#606060"));
        // An empty dash list fits any solid line, so pattern, width and stroke have to agree on
        // one and the same line.
        const bool barsSolid = std::any_of(lines.begin(), lines.end(), [&](const TSvgLine &l) {
            return l.dashes.isEmpty() && std::abs(l.width - 1.0) < 1e-6
                && l.stroke == (colour ? QStringLiteral("#0000ff") : QStringLiteral("#000000"));
        });
        QVERIFY(barsSolid);
        const QStringList texts = svgTexts(svg);
        for (const QString &text :
             {QStringLiteral("оценка"), QStringLiteral("нормальный закон, σ = 1 мВ"),
              QStringLiteral("теория")})
            QVERIFY2(texts.contains(text), qPrintable(texts.join(QLatin1Char('|'))));
        // One series alone needs no legend.
        law->Hide();
        t->Hide();
        QVERIFY(!svgOf(*d).contains("оценка"));
    }

    // The first choice is today's picture; the presets; what was chosen comes back.
    void exportSizes()
    {
        // One pixel is 25.4 / 96 = 0.2646 mm, so 788 pixels become 208.49 mm. The way back gives
        // the same pixels as long as the millimetres are not rounded coarsely in between.
        for (const QSize size : {QSize(788, 501), QSize(1884, 987), QSize(500, 300)}) {
            QCOMPARE(ExportPicturePixels(ExportSizeMm(TExportSettings(), size)), size);
        }
        TExportSettings column;
        column.Size = esColumn;
        // A column is 85 mm wide and keeps the plot's 2:1 shape, so 42.5 mm high. 85 / 25.4 * 96 =
        // 321.3 gives 321, and 42.5 / 25.4 * 96 = 160.6 gives 161.
        QCOMPARE(ExportPicturePixels(ExportSizeMm(column, QSize(800, 400))), QSize(321, 161));
        TExportSettings page;
        page.Size = esPage;
        QCOMPARE(ExportSizeMm(page, QSize(800, 400)), QSizeF(170.0, 85.0));
        // The store was emptied before the test, so this is the answer for missing keys.
        QCOMPARE(LoadExportSettings(), TExportSettings());
        const TExportSettings chosen {esCustom, QSizeF(120.5, 80.0), 9.5, 600, true, true};
        SaveExportSettings(chosen);
        QCOMPARE(LoadExportSettings(), chosen);
        // What cannot be used is the first choice again.
        QSettings s(QStringLiteral("signalbench"), QStringLiteral("signalbench"));
        s.setValue(QStringLiteral("export/dpi"), 100000);
        s.setValue(QStringLiteral("export/width_mm"), -3);
        // Writes the values out, so that the settings object opened by the load sees them. The
        // height stored before is still valid; one unusable side is enough to drop the custom
        // size.
        s.sync();
        const TExportSettings read = LoadExportSettings();
        QCOMPARE(read.Dpi, 96);
        QCOMPARE(read.Size, esWindow);
    }

    void exportDialog()
    {
        TExportSettings initial;
        TFormExport dialog(initial, QSize(800, 400), 12.0);
        // The list's entries must stand in the order of the enumeration, because the index is
        // compared with its value.
        QCOMPARE(dialog.ComboBoxSize->currentIndex(), int(esWindow));
        QCOMPARE(dialog.Settings(), initial);
        // Choosing a preset fills both edits from the plot's 800 by 400 shape.
        dialog.ComboBoxSize->setCurrentIndex(esColumn);
        QCOMPARE(dialog.EditWidth->value(), 85.0);
        QCOMPARE(dialog.EditHeight->value(), 42.5);
        // A size typed in is the student's own.
        dialog.EditHeight->setValue(60.0);
        // A changed value moves the choice to the custom size. The width stays at 85, so the
        // plot's proportions are no longer enforced.
        QCOMPARE(dialog.ComboBoxSize->currentIndex(), int(esCustom));
        dialog.EditFont->setValue(9.0);
        dialog.ComboBoxColour->setCurrentIndex(1);
        const TExportSettings chosen = dialog.Settings();
        QCOMPARE(chosen.Size, esCustom);
        QCOMPARE(chosen.CustomMm, QSizeF(85.0, 60.0));
        QCOMPARE(chosen.FontPoints, 9.0);
        QVERIFY(chosen.Colour);
    }

    // The window's export takes the dialog's size, fonts, resolution and background, and
    // remembers them.
    void exportTakesTheChoice()
    {
        QTemporaryDir dir;
        TDiagramIncrease w;
        w.Diagram1->resize(500, 300);
        w.Diagram1->ShowDiagram();
        const TExportSettings chosen {esColumn, QSizeF(), 9.0, 300, true, false};
        {
            // The enclosing block ends this answer's life before the second one is created, so the
            // earlier hooks are back in place by then.
            TExportAnswer answer(chosen, dir.filePath(QStringLiteral("plot.png")));
            TMessageRecorder messages;
            QVERIFY(ExportDiagramPicture(*w.Diagram1, &w));
            QCOMPARE(answer.offered, TExportSettings());
            QCOMPARE(answer.plotSize, QSize(500, 300));
        }
        QCOMPARE(LoadExportSettings(), chosen);
        const QImage png(dir.filePath(QStringLiteral("plot.png")));
        const QSize layout = ExportPicturePixels(ExportSizeMm(chosen, QSize(500, 300)));
        // The layout is fixed at 96 dpi first and then scaled. The column's 85 by 51 mm give 321
        // by 193 pixels, and times 300 / 96 the file has 1003 by 603. Scaling the millimetres
        // directly would give 1004 by 602.
        QCOMPARE(png.size(),
                 QSize(int(std::lround(layout.width() * 300.0 / 96.0)),
                       int(std::lround(layout.height() * 300.0 / 96.0))));
        // PNG stores its resolution per metre: 300 / 0.0254 = 11811.
        QCOMPARE(png.dotsPerMeterX(), int(std::lround(300 / 0.0254)));
        QVERIFY(png.hasAlphaChannel());
        // The corner lies outside the drawing, so it shows the background alone.
        QCOMPARE(qAlpha(png.pixel(0, 0)), 0);
        // The labels at 9 pt: 12 pixels at the layout's 96 dots per inch.
        const TExportSettings svgChoice {esWindow, QSizeF(), 9.0, 96, false, false};
        TExportAnswer answer(svgChoice, dir.filePath(QStringLiteral("plot.svg")));
        QVERIFY(ExportDiagramPicture(*w.Diagram1, &w));
        QFile svg(dir.filePath(QStringLiteral("plot.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray text = svg.readAll();
        QVERIFY(text.contains("font-size=\"12\""));
        // 16 pixels would be 12 pt; a label left at that size would mean the chosen font did not
        // reach all texts.
        QVERIFY(!text.contains("font-size=\"16\""));
    }
};

SB_REGISTER_TEST(DiagramPrintTest);

#include "tst_diagram_print.moc"
