// A student's whole session on the bench, end to end: the application built as the program
// entry builds it, then every command played through the real handlers and dialogs in the
// order a student uses them. Each modal window is played by an action scheduled for the
// moment it is shown; every reading is checked against a computation of this file's own.
#include "TestRegistry.h"

#include "BmpFile.h"
#include "Clipboard.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "EditFloatUnit.h"
#include "Forms.h"
#include "Generator.h"
#include "HelloUnit.h"
#include "ImageControl.h"
#include "Messages.h"
#include "Startup.h"
#include "Unit1.h"
#include "UnitAmplifier.h"
#include "UnitGenerator.h"
#include "UnitGist.h"
#include "UnitIPV.h"
#include "UnitInd.h"
#include "UnitTurn.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// What the bench computes, written again here straight from the formulas of the model.
namespace ref {

constexpr double TwoPi = 6.283185307179586;

// The share of the segment a → b that lies in the window [level − Δ/2, level + Δ/2].
double SegmentFraction(double delta, double level, double a, double b)
{
    const double lo = level - delta / 2.0;
    const double up = level + delta / 2.0;
    if ((a > up && b > up) || (a < lo && b < lo))
        return 0.0;
    const bool aInside = a >= lo && a <= up;
    const bool bInside = b >= lo && b <= up;
    if (aInside && bInside)
        return 1.0;
    if ((a <= lo && b >= up) || (a >= up && b <= lo))
        return delta / std::fabs(b - a);
    if (a <= lo && bInside)
        return 1.0 - (lo - a) / (b - a);
    if (a >= up && bInside)
        return 1.0 - (up - a) / (b - a);
    if (aInside && b >= up)
        return (up - a) / (b - a);
    if (aInside && b <= lo)
        return (lo - a) / (b - a);
    return 0.0;
}

// The level-window estimate with its convergence checkpoints from 40000 segments on.
double EstimatePdf(const double *x, int n, double delta, double level)
{
    double sum = 0.0;
    long long m = 0;
    long long checkpoint = 40000;
    double previous = 0.0;
    for (int k = 1; k < n; ++k) {
        sum += SegmentFraction(delta, level, x[k - 1], x[k]);
        ++m;
        if (m == checkpoint) {
            const double mean = sum / double(m);
            if (mean > 0.0 && std::fabs(mean - previous) / mean < 0.01)
                break;
            checkpoint += 5000;
            previous = mean;
        }
    }
    return sum / double(m) / delta;
}

// The mean square of the signal joined linearly between samples, over 3·N.
double Rms(const double *x, int n)
{
    double sum = 0.0;
    for (int i = 1; i < n; ++i) {
        const double a = x[i - 1];
        const double b = x[i];
        sum += a * a + a * b + b * b;
    }
    return std::sqrt(sum / (3.0 * n));
}

std::string Fixed(double v, int decimals)
{
    char buffer[64];
    const auto end
        = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    return std::string(buffer, end.ptr);
}

// A reading: fixed point with a decimal comma.
QString Reading(int decimals, double v)
{
    QString text = QString::fromStdString(Fixed(v, decimals));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text[point] = QLatin1Char(',');
    return text;
}

// A coordinate of the plot window's readout: at most 5 significant digits and at most d
// decimals, written with exactly d decimals and the comma of the Russian locale.
QString Readout(double v, int d)
{
    const int exponent = v == 0.0 ? 0 : int(std::floor(std::log10(std::fabs(v))));
    const int kept = std::max(0, std::min(d, 4 - exponent));
    std::string text = Fixed(v, kept);
    if (d > kept) {
        if (kept == 0)
            text += '.';
        text.append(std::size_t(d - kept), '0');
    }
    return QString::fromStdString(text).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The step of a plot window's stepper for a span and a label precision.
double Step(double span, int precision)
{
    if (span > 100 && span < 1000)
        return 10;
    if (span > 1000 && span < 10000)
        return 100;
    if (span > 10000 && span < 100000)
        return 1000;
    if (span > 100000 && span < 1000000)
        return 10000;
    return 1.0 / std::pow(10.0, precision);
}

struct THistogram
{
    double h = 0.0; // the window of the estimate at 0
    double binWidth = 0.0;
    double R = 0.0;
    double Lo = 0.0;
    int m = 0;
    std::vector<double> bins;
    double p0 = 0.0;
};

THistogram Histogram(const double *x, int n, double rms, bool automatic, double width)
{
    THistogram hist;
    double h = width;
    double r0 = 5.0 * rms;
    if (automatic)
        h = 0.1 * rms;
    if (h == 0.0) {
        h = 0.1;
        r0 = 1.0;
    }
    hist.h = h;
    hist.p0 = EstimatePdf(x, n, h, 0.0);
    // The automatic width is a tenth of the half range's fifth: fifty widths each side.
    const long long k = automatic && rms != 0.0 ? 50 : static_cast<long long>(r0 / h);
    hist.R = (double(k) + 0.5) * h;
    hist.Lo = -hist.R;
    long long m = 2 * k + 2;
    if (m > 10000) {
        m = 10000;
        h = (hist.R - hist.Lo) / 9999.0;
    }
    hist.m = int(m);
    hist.binWidth = h;
    double level = hist.Lo;
    for (int i = 0; i < hist.m; ++i) {
        hist.bins.push_back(EstimatePdf(x, n, h, level));
        level += h;
    }
    return hist;
}

double NormalLaw(double x, double sigma)
{
    return std::exp(-x * x / (2.0 * sigma * sigma)) / (std::sqrt(TwoPi) * sigma);
}

} // namespace ref

// Plays the student in a modal window that is about to open: once it is shown (a plot window
// once its first layout is made) the action runs, and the window is closed if the action left
// it open. A window that stays open far too long is closed all the same, so a fault can never
// hang the session.
class TShowWatcher : public QObject
{
public:
    static constexpr int WatchdogMs = 20000;

    TShowWatcher(QWidget *window, std::function<void()> action)
        : QObject(window)
        , m_window(window)
        , m_action(std::move(action))
    {
        window->installEventFilter(this);
    }

    bool shown = false;
    bool played = false;
    bool timedOut = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Show || shown)
            return false;
        shown = true;
        m_window->removeEventFilter(this);
        auto *plot = qobject_cast<TDiagramIncrease *>(m_window);
        if (plot && plot->FirstShow)
            connect(
                plot, &TDiagramIncrease::FirstShowLaidOut, this, [this] { play(); },
                Qt::SingleShotConnection);
        else
            QTimer::singleShot(0, this, [this] { play(); });
        QTimer::singleShot(WatchdogMs, this, [this] {
            if (played)
                return;
            played = timedOut = true;
            closeWindow();
        });
        return false;
    }

private:
    void play()
    {
        if (played)
            return;
        played = true;
        m_action();
        closeWindow();
    }

    void closeWindow()
    {
        if (!m_window->isVisible())
            return;
        if (auto *dialog = qobject_cast<QDialog *>(m_window))
            dialog->reject();
        else
            m_window->close();
    }

    QWidget *m_window;
    std::function<void()> m_action;
};

// The watchers of one command: armed before the command, checked and removed after it.
class TPlay
{
public:
    TPlay &when(QWidget *window, std::function<void()> action)
    {
        m_watchers.push_back(new TShowWatcher(window, std::move(action)));
        return *this;
    }

    // True when every window was shown and played by its action, not by the watchdog.
    bool allPlayed() const
    {
        return std::all_of(m_watchers.begin(), m_watchers.end(),
                           [](const auto &w) { return w && w->played && !w->timedOut; });
    }

    ~TPlay()
    {
        for (const QPointer<TShowWatcher> &w : m_watchers)
            delete w.data();
    }

private:
    std::vector<QPointer<TShowWatcher>> m_watchers;
};

// A mouse move without buttons, as the window system delivers it to the widget under the
// pointer.
void moveMouse(QWidget *widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Replaces the text of a numeric field as typed and commits it with Enter.
void typeInto(TEditFloat *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    for (qsizetype i = field->text().size(); i > 0; --i)
        QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Moves a closed drop-down list by the arrow keys, as a student does with the keyboard.
void stepList(QComboBox *list, int steps)
{
    const Qt::Key key = steps > 0 ? Qt::Key_Down : Qt::Key_Up;
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(list, key);
}

// A point in the half of a stepper that gives the wanted arrow.
QPoint arrowPoint(const TUpDown *stepper, TUDBtnType arrow)
{
    const QPoint first(stepper->width() / 4, stepper->height() / 4);
    const QPoint last(stepper->width() * 3 / 4, stepper->height() * 3 / 4);
    return stepper->ButtonAt(first) == arrow ? first : last;
}

struct TView
{
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

TView viewOf(const TDiagram *d)
{
    return {d->GetXmin(), d->GetXmax(), d->GetYmin(), d->GetYmax()};
}

bool near(double a, double b, double tolerance = 1e-9)
{
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

QString viewText(const TView &v)
{
    return QStringLiteral("x %1 … %2, y %3 … %4")
        .arg(v.xmin, 0, 'g', 17)
        .arg(v.xmax, 0, 'g', 17)
        .arg(v.ymin, 0, 'g', 17)
        .arg(v.ymax, 0, 'g', 17);
}

// Empty when the views agree, otherwise both of them.
QString viewMismatch(const TView &actual, const TView &expected)
{
    if (near(actual.xmin, expected.xmin) && near(actual.xmax, expected.xmax)
        && near(actual.ymin, expected.ymin) && near(actual.ymax, expected.ymax))
        return {};
    return viewText(actual) + QStringLiteral(" instead of ") + viewText(expected);
}

#define VERIFY_VIEW(a, e) QVERIFY2(viewMismatch(a, e).isEmpty(), qPrintable(viewMismatch(a, e)))

quint32 le32(const QByteArray &bytes, int at)
{
    quint32 value = 0;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

quint16 le16(const QByteArray &bytes, int at)
{
    quint16 value = 0;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

// Checks a file is an uncompressed 24-bit Windows bitmap of the given size; empty when it is.
QString bmpProblem(const QString &name, QSize size)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot open ") + name;
    const QByteArray bytes = file.readAll();
    const int stride = (size.width() * 3 + 3) / 4 * 4;
    const qint64 expected = 54 + qint64(stride) * size.height();
    if (bytes.size() != expected)
        return QStringLiteral("size %1 instead of %2").arg(bytes.size()).arg(expected);
    if (!bytes.startsWith("BM"))
        return QStringLiteral("no BM signature");
    if (le32(bytes, 2) != quint32(expected) || le32(bytes, 10) != 54 || le32(bytes, 14) != 40)
        return QStringLiteral("wrong file or information header");
    const qint32 height = qint32(le32(bytes, 22));
    if (qint32(le32(bytes, 18)) != size.width() || std::abs(height) != size.height())
        return QStringLiteral("dimensions %1 x %2").arg(le32(bytes, 18)).arg(height);
    if (le16(bytes, 26) != 1 || le16(bytes, 28) != 24 || le32(bytes, 30) != 0)
        return QStringLiteral("not an uncompressed 24-bit bitmap");
    return {};
}

// Answers the bitmap save dialog with a chosen name while it lives.
class TSaveAnswer
{
public:
    explicit TSaveAnswer(const QString &answer)
    {
        m_previous = SetSaveDialogHook([this, answer](QWidget *owner, const QString &initial) {
            owners << owner;
            initialNames << initial;
            return std::optional<QString>(answer);
        });
    }
    ~TSaveAnswer() { SetSaveDialogHook(std::move(m_previous)); }

    QList<QWidget *> owners;
    QStringList initialNames;

private:
    TSaveDialogHook m_previous;
};

// Stands in for the clipboard while it lives.
class TClipboardCatch
{
public:
    TClipboardCatch()
    {
        m_previous = SetClipboardHook([this](const QImage &image) {
            images << image;
            return true;
        });
    }
    ~TClipboardCatch() { SetClipboardHook(std::move(m_previous)); }

    QList<QImage> images;

private:
    TClipboardHook m_previous;
};

bool hasColour(const QImage &picture, QRgb colour)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    }
    return false;
}

// n × m / d to the nearest pixel, halves away from zero: the proportional scaling of a panel.
int scaled(int n, int m, int d)
{
    return int(std::floor(double(n) * m / d + 0.5));
}

// Records the size of the main window's scroll area at the first paint of the schematic area,
// the room the first paint fits the schematic to. Installed after the window's own filter, so it
// sees the paint first.
class TFirstPaintProbe : public QObject
{
public:
    explicit TFirstPaintProbe(TForm1 *form)
        : QObject(form)
        , m_form(form)
    {
        for (QWidget *area :
             {form->ScrollBox1->viewport(), form->Panel1->parentWidget(), form->Panel1})
            area->installEventFilter(this);
    }

    std::optional<QSize> scrollAreaSize;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !scrollAreaSize)
            scrollAreaSize = m_form->ScrollBox1->size();
        return false;
    }

private:
    TForm1 *m_form;
};

const QString Ready = QStringLiteral("Готово");
const QString Changed = QStringLiteral("Изменено");

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private:
    QLocale m_locale;
    std::unique_ptr<TMessageRecorder> m_messages;
    std::unique_ptr<QTemporaryDir> m_dir;
    TForm1 *form = nullptr;
    bool m_started = false;
    // The settings the session has made so far.
    double m_level = 0.0;
    double m_interval = 0.1;
    int m_rmsDecimals = 2;
    int m_ipvDecimals = 2;
    double m_period = 0.005;
    int m_length = 50000;
    // The view of the histogram window after the previous build.
    std::optional<TView> m_histogramView;

    TBench &bench() { return form->Bench(); }
    const double *samples() { return bench().Realization.data(); }

    QString generatorDescription(int n) const
    {
        return QStringLiteral("Генератор Г%1: выключен").arg(n);
    }

    // Every reading and hint of the schematic against the realization in hand.
    void verifyReadings()
    {
        const double rms = ref::Rms(samples(), m_length);
        const double pdf = ref::EstimatePdf(samples(), m_length, m_interval, m_level);
        QVERIFY2(near(bench().RmsValue, rms, 1e-12),
                 qPrintable(QString::number(bench().RmsValue, 'g', 17)));
        QVERIFY2(near(bench().PdfAtLevel, pdf, 1e-12),
                 qPrintable(QString::number(bench().PdfAtLevel, 'g', 17)));
        QCOMPARE(form->StatusText(1), Ready);
        QCOMPARE(form->Label1->text(), ref::Reading(m_rmsDecimals, rms));
        QCOMPARE(form->Label2->text(), ref::Reading(m_ipvDecimals, pdf));
        QCOMPARE(form->Label1->toolTip(), form->Label1->text());
        QCOMPARE(form->Label2->toolTip(), form->Label2->text());
        QCOMPARE(form->Hint(15), QStringLiteral("Индикатор ИПВ: ") + form->Label2->text());
        QCOMPARE(form->Hint(16), QStringLiteral("Индикатор СКО: ") + form->Label1->text());
    }

    // The realization is 2 × (Г1 + Г2): a 1 mV, 1 kHz cosine from phase 0 plus Gaussian
    // noise of σ 0,5 mV, that is 0,5/1,66 times a centred sum of 50 uniform numbers, each a
    // whole number of millionths less one half.
    void verifyRealization()
    {
        const int n = m_length;
        const double step = ref::TwoPi * 1.0 * m_period;
        double sum = 0.0;
        double sumSquares = 0.0;
        double worstLattice = 0.0;
        double largest = 0.0;
        for (int k = 0; k < n; ++k) {
            const double noise = samples()[k] / 2.0 - std::cos(step * k);
            const double centredSum = noise * 1.66 / 0.5;
            sum += noise;
            sumSquares += noise * noise;
            largest = std::max(largest, std::fabs(centredSum));
            const double millionths = centredSum * 1e6;
            worstLattice = std::max(worstLattice, std::fabs(millionths - std::round(millionths)));
        }
        const double mean = sum / n;
        const double sd = std::sqrt(sumSquares / n - mean * mean);
        const double expectedSd = 0.5 * std::sqrt(50.0 / 12.0) / 1.66;
        QVERIFY2(std::fabs(mean) < 5.0 * expectedSd / std::sqrt(double(n)),
                 qPrintable(QString::number(mean)));
        QVERIFY2(std::fabs(sd / expectedSd - 1.0) < 0.03, qPrintable(QString::number(sd)));
        QVERIFY2(largest <= 25.0, qPrintable(QString::number(largest)));
        QVERIFY2(worstLattice < 1e-4, qPrintable(QString::number(worstLattice)));
        QCOMPARE(bench().RealizationLength, n);
    }

    void verifyStale()
    {
        QCOMPARE(form->StatusText(1), Changed);
        QVERIFY(form->Label1->text().isEmpty());
        QVERIFY(form->Label2->text().isEmpty());
        QVERIFY(form->Label1->toolTip().isEmpty());
        QVERIFY(form->Label2->toolTip().isEmpty());
        QCOMPARE(form->Hint(15), QStringLiteral("Индикатор ИПВ: "));
        QCOMPARE(form->Hint(16), QStringLiteral("Индикатор СКО: "));
    }

    // The splash is the only thing that may hold the screen cursor between commands.
    void verifyCursorFree()
    {
        if (form->HelloForm()) {
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        } else {
            QVERIFY(QApplication::overrideCursor() == nullptr);
        }
    }

    void verifyNoMessages()
    {
        QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->messages.join('\n')));
    }

private slots:
    void initTestCase()
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        m_messages = std::make_unique<TMessageRecorder>();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void cleanupTestCase()
    {
        DestroyApplicationWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_messages.reset();
        m_dir.reset();
        QLocale::setDefault(m_locale);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void cleanup() { QVERIFY(!QApplication::activeModalWidget()); }

    // The program entry's start-up: the main window with its splash, the windows created
    // hidden in their order, the window shown maximized, and its first paint.
    void startUp()
    {
        CreateApplicationWindows();
        const TForms &forms = Forms();
        form = forms.Form1;
        QVERIFY(form);
        QVERIFY(forms.FormAmplifier && forms.DiagramIncrease && forms.FormTurn && forms.FormIPV
                && forms.FormGist);

        // The splash is up, over everything, with the application-starting cursor.
        THelloForm *splash = form->HelloForm();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(splash->size(), QSize(400, 300));
        QVERIFY(splash->Timer1->isActive());
        QCOMPARE(splash->Timer1->interval(), 5000);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

        // Created in the order of the start-up, after the splash, all hidden.
        const QObjectList children = form->children();
        const QList<QWidget *> order = {splash,         forms.FormAmplifier, forms.DiagramIncrease,
                                        forms.FormTurn, forms.FormIPV,       forms.FormGist};
        for (int i = 1; i < order.size(); ++i) {
            QVERIFY(children.indexOf(order[i - 1]) < children.indexOf(order[i]));
            QVERIFY(order[i]->isHidden());
        }
        QVERIFY(form->FirstPaintPending());
        for (const TGenerator &generator : bench().Generators)
            QCOMPARE(generator.Kind, gkOff);
        QCOMPARE(bench().RealizationLength, 50000);
        QVERIFY(std::all_of(bench().Realization.begin(), bench().Realization.end(),
                            [](double v) { return v == 0.0; }));

        // Shown maximized as the program entry shows it; the first paint does the set-up.
        const auto *probe = new TFirstPaintProbe(form);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            form->resize(screen->availableGeometry().size());
        form->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTRY_VERIFY(!form->FirstPaintPending());

        for (int i = 0; i < 10; ++i) {
            TFormGenerator *dialog = form->FormGenerators[i];
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Генератор Г%1").arg(i + 1));
            QCOMPARE(dialog->Description, generatorDescription(i + 1));
            QCOMPARE(form->Hint(i + 2), generatorDescription(i + 1));
            QVERIFY(dialog->isHidden());
        }
        QVERIFY(form->FormIndIPV && form->FormIndRMS);
        QCOMPARE(form->FormIndIPV->windowTitle(), QStringLiteral("Индикатор ИПВ"));
        QCOMPARE(form->FormIndRMS->windowTitle(), QStringLiteral("Индикатор СКО"));
        QCOMPARE(forms.DiagramIncrease->windowTitle(), QStringLiteral("Осциллограф"));
        QVERIFY2(form->DiagramHistogram, "the histogram window is created at the first paint");
        QCOMPARE(form->DiagramHistogram->windowTitle(), QStringLiteral("Гистограмма"));
        QVERIFY(form->DiagramHistogram->isHidden());
        // The first-paint windows come after those of the start-up, in their own order.
        const QList<QObject *> later
            = {forms.FormGist,   form->FormGenerators[0], form->FormGenerators[9],
               form->FormIndIPV, form->FormIndRMS,        form->DiagramHistogram};
        for (int i = 1; i < later.size(); ++i)
            QVERIFY(form->children().indexOf(later[i - 1]) < form->children().indexOf(later[i]));

        // The first paint fitted the schematic to four fifths of the scroll area's width (or
        // of its height when that would be too tall), from the panel's design size, and every
        // later resize fitted it again to the room it has now, "Авто" being checked.
        QVERIFY(probe->scrollAreaSize);
        const int w = form->ScrollBox1->width();
        const int h = form->ScrollBox1->height();
        double x = double(w * 4) / double(770 * 5);
        int m = w * 4;
        int d = 770 * 5;
        if (int(278 * x) > h) {
            m = h * 4;
            d = 278 * 5;
            x = double(m) / double(d);
        }
        QCOMPARE(form->ZoomM(), m);
        QCOMPARE(form->ZoomD(), d);
        QCOMPARE(form->StatusText(0), QStringLiteral("Масштаб: %1%").arg(int(x * 100)));
        QCOMPARE(form->Panel1->size(), QSize(scaled(770, m, d), scaled(278, m, d)));
        // And centred it.
        const int left = (form->ScrollBox1->width() - form->Panel1->width()) / 2;
        const int top = (form->ScrollBox1->height() - form->Panel1->height()) / 2;
        QCOMPARE(form->Panel1->pos(), QPoint(left < 0 ? 1 : left, top < 0 ? 1 : top));
        QCOMPARE(form->StatusText(1), Ready);
        QCOMPARE(form->StatusText(2), QStringLiteral("Элемент не выбран"));
        QCOMPARE(form->Label1->text(), QStringLiteral("0,0"));
        QCOMPARE(form->Label2->text(), QStringLiteral("0,0"));
        QVERIFY(form->isMaximized());
        verifyNoMessages();
        m_started = true;
    }

    // Г1 harmonic 1 mV / 1 kHz and Г2 Gaussian noise 0,5 mV, each through its dialog opened
    // by a click on its box in the schematic.
    void generatorDialogs()
    {
        QVERIFY(m_started);
        TFormGenerator *g1 = form->FormGenerators[0];
        bool harmonicFields = false;
        TPlay play1;
        play1.when(g1, [&] {
            stepList(g1->ComboBox1, 1);
            harmonicFields = g1->ComboBox1->currentText() == QStringLiteral("Гармонический")
                && g1->EditFloatA->isEnabled() && g1->EditFloatFr->isEnabled()
                && g1->EditFloatFi->isEnabled() && !g1->EditFloatD->isEnabled()
                && g1->CheckBox1->isEnabled();
            typeInto(g1->EditFloatA, QStringLiteral("1"));
            typeInto(g1->EditFloatFr, QStringLiteral("1"));
            g1->Button1->click();
        });
        QTest::mouseClick(form->Image(2), Qt::LeftButton);
        QVERIFY(play1.allPlayed());
        QVERIFY(harmonicFields);
        const QString g1Text = QStringLiteral("Генератор Г1: гармонический сигнал: амплитуда 1мВ; "
                                              "частота 1кГц; начальная фаза 0градус(ов)");
        QCOMPARE(form->Hint(2), g1Text);
        QCOMPARE(bench().Generators[0].Kind, gkHarmonic);
        QCOMPARE(bench().Generators[0].Amplitude, 1.0);
        QCOMPARE(bench().Generators[0].Frequency, 1.0);
        QCOMPARE(bench().Generators[0].InitialPhase, 0.0);
        QVERIFY(!bench().Generators[0].RandomPhase);
        verifyStale();

        TFormGenerator *g2 = form->FormGenerators[1];
        bool noiseFields = false;
        TPlay play2;
        play2.when(g2, [&] {
            stepList(g2->ComboBox1, 3);
            noiseFields = g2->ComboBox1->currentText() == QStringLiteral("Гауссов шум")
                && g2->EditFloatD->isEnabled() && !g2->EditFloatA->isEnabled()
                && !g2->EditFloatFr->isEnabled() && !g2->EditFloatFi->isEnabled()
                && !g2->CheckBox1->isEnabled();
            typeInto(g2->EditFloatD, QStringLiteral("0,5"));
            g2->Button1->click();
        });
        form->GeneratorItems[1]->trigger(); // "Генераторы" ▸ "Г2..."
        QVERIFY(play2.allPlayed());
        QVERIFY(noiseFields);
        const QString g2Text
            = QStringLiteral("Генератор Г2: гауссов шум: среднеквадратическое отклонение: 0,5мВ");
        QCOMPARE(form->Hint(3), g2Text);
        QCOMPARE(bench().Generators[1].Kind, gkGaussNoise);
        QCOMPARE(bench().Generators[1].Sigma, 0.5);
        for (int i = 2; i < 10; ++i)
            QCOMPARE(bench().Generators[i].Kind, gkOff);
        verifyStale();

        // The pointer over a generator box shows its description in status panel 2.
        moveMouse(form->Image(3), QPoint(5, 5));
        QCOMPARE(form->StatusText(2), g2Text);
        moveMouse(form->Image(2), QPoint(5, 5));
        QCOMPARE(form->StatusText(2), g1Text);
        moveMouse(form->Image(1), QPoint(700, 20));
        QCOMPARE(form->StatusText(2), QStringLiteral("Элемент не выбран"));
        verifyCursorFree();
        verifyNoMessages();
    }

    void amplifierGainTwo()
    {
        QVERIFY(m_started);
        TFormAmplifier *amplifier = Forms().FormAmplifier;
        QString shownGain;
        TPlay play;
        play.when(amplifier, [&] {
            shownGain = amplifier->EditFloat1->text();
            typeInto(amplifier->EditFloat1, QStringLiteral("2"));
            amplifier->Button1->click();
        });
        QTest::mouseClick(form->Image(12), Qt::LeftButton);
        QVERIFY(play.allPlayed());
        QCOMPARE(shownGain, QStringLiteral("1"));
        QCOMPARE(form->Hint(12), QStringLiteral("Усилитель: коэффициент усиления 2"));
        verifyStale();
        moveMouse(form->Image(12), QPoint(3, 3));
        QCOMPARE(form->StatusText(2), form->Hint(12));
        verifyNoMessages();
    }

    // "Пуск": the realization of 2 × (Г1 + Г2), both readings and the hints that repeat them.
    void run()
    {
        QVERIFY(m_started);
        QVERIFY(form->SpeedButton3->isVisible());
        QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
        verifyRealization();
        verifyReadings();
        // 4 × (1/2 + (2/3) × 0,6148²) for the cosine and the noise joined linearly.
        const double expected = std::sqrt(4.0 * (0.5 + 2.0 / 3.0 * 0.614832 * 0.614832));
        QVERIFY2(std::fabs(bench().RmsValue / expected - 1.0) < 0.02,
                 qPrintable(QString::number(bench().RmsValue)));
        moveMouse(form->Image(16), QPoint(3, 3));
        QCOMPARE(form->StatusText(2), QStringLiteral("Индикатор СКО: ") + form->Label1->text());
        moveMouse(form->Image(15), QPoint(3, 3));
        QCOMPARE(form->StatusText(2), QStringLiteral("Индикатор ИПВ: ") + form->Label2->text());

        // The splash goes at its timer's tick (if it has not gone already while the session
        // ran), and the cursor comes back with it.
        if (THelloForm *splash = form->HelloForm())
            splash->Timer1Timer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form->HelloForm());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        verifyNoMessages();
    }

    // A new level renews only the ИПВ reading, on the realization in hand.
    void ipvLevel()
    {
        QVERIFY(m_started);
        const std::vector<double> before = bench().Realization;
        const QString rmsText = form->Label1->text();
        TFormIPV *ipv = Forms().FormIPV;
        TPlay play;
        play.when(ipv, [&] {
            typeInto(ipv->EditFloatL, QStringLiteral("0,5"));
            ipv->Button1->click();
        });
        QTest::mouseClick(form->Image(13), Qt::LeftButton);
        QVERIFY(play.allPlayed());
        m_level = 0.5;
        QCOMPARE(form->Hint(13),
                 QStringLiteral("Измеритель плотности вероятности: "
                                "уровень 0,5мВ; интервал 0,1мВ"));
        QVERIFY(bench().Realization == before);
        QCOMPARE(form->Label1->text(), rmsText);
        verifyReadings();
        verifyCursorFree();
        verifyNoMessages();
    }

    // Four decimals on the СКО indicator and three on the ИПВ indicator, at once.
    void indicatorDecimals()
    {
        QVERIFY(m_started);
        TFormInd *rms = form->FormIndRMS;
        QString shown;
        TPlay playRms;
        playRms.when(rms, [&] {
            shown = rms->Edit1->text();
            stepList(rms->ComboBox1, 2);
            rms->Button1->click();
        });
        const QString rmsBefore = form->Label1->text();
        QTest::mouseClick(form->Image(16), Qt::LeftButton);
        QVERIFY(playRms.allPlayed());
        QCOMPARE(shown, rmsBefore + QStringLiteral("     мВ"));
        m_rmsDecimals = 4;

        TFormInd *ipv = form->FormIndIPV;
        TPlay playIpv;
        playIpv.when(ipv, [&] {
            shown = ipv->Edit1->text();
            stepList(ipv->ComboBox1, 1);
            ipv->Button1->click();
        });
        const QString ipvBefore = form->Label2->text();
        form->N27->trigger(); // "Индикаторы" ▸ "Индикатор ИПВ..."
        QVERIFY(playIpv.allPlayed());
        QCOMPARE(shown, ipvBefore + QStringLiteral("     1/мВ"));
        m_ipvDecimals = 3;
        verifyReadings();
        verifyNoMessages();
    }

    // The oscilloscope: the opening view, the readout under the mouse, the steppers, the
    // initial ranges and closing.
    void oscilloscope()
    {
        QVERIFY(m_started);
        TDiagramIncrease *window = Forms().DiagramIncrease;
        TDiagram *d = window->Diagram1;
        const std::vector<double> before = bench().Realization;

        struct TSeen
        {
            bool maximized = false;
            bool visible = false;
            TView opening, initial;
            TView limits;
            int count = 0;
            QString names[3];
            // The readout at one point, with what it depends on.
            QPoint at;
            TView viewAt;
            int x0 = 0, y0 = 0, w = 0, h = 0, px = 0, py = 0;
            QString readout, readoutEdge, readoutInside;
            bool feelerDrawn = false;
            int xb = 0;
            // The steppers: each press with the view before and after.
            bool steppersShown = false;
            struct TPress
            {
                int stepper;
                TUDBtnType arrow;
                TView before, after;
                int precisionBefore;
            };
            std::vector<TPress> presses;
            bool seriesHiddenWhileHeld = false, seriesBackAfter = false;
            TView returned;
        } seen;

        TPlay play;
        play.when(window, [&] {
            seen.visible = window->isVisible();
            seen.maximized = window->isMaximized();
            seen.opening = viewOf(d);
            seen.initial = {window->InitialXmin, window->InitialXmax, window->InitialYmin,
                            window->InitialYmax};
            seen.limits
                = {d->GetLimitXmin(), d->GetLimitXmax(), d->GetLimitYmin(), d->GetLimitYmax()};
            seen.count = d->GetKeeper(0)->GetCount();
            seen.names[0] = d->GetNameY();
            seen.names[1] = d->GetNameX();
            seen.names[2] = d->GetNameDiagram();

            // The mouse over the plot, at a third of the width and a quarter of the height.
            seen.x0 = d->Get_x0_out();
            seen.y0 = d->Get_y0_out();
            seen.w = d->Get_w_out();
            seen.h = d->Get_h_out();
            seen.at = QPoint(seen.x0 + seen.w / 3, seen.y0 + seen.h / 4);
            seen.viewAt = viewOf(d);
            seen.px = d->GetPrecisionX();
            seen.py = d->GetPrecisionY();
            moveMouse(d, seen.at);
            seen.readout = window->Panel2->text();
            seen.feelerDrawn = d->GetFeelerDrawn();
            // One pixel inside the net is still outside the readout's area; two are inside.
            seen.xb = d->Get_xb_net();
            moveMouse(d, QPoint(seen.xb + 1, seen.at.y()));
            seen.readoutEdge = window->Panel2->text();
            moveMouse(d, QPoint(seen.xb + 2, seen.at.y()));
            seen.readoutInside = window->Panel2->text();

            // The steppers: shown by "Пределы", then one press on each bound.
            window->SpeedButtonLimit->click();
            seen.steppersShown = window->UpDown1->isVisible() && window->UpDown2->isVisible()
                && window->UpDown3->isVisible() && window->UpDown4->isVisible();
            TUpDown *steppers[]
                = {nullptr, window->UpDown1, window->UpDown2, window->UpDown3, window->UpDown4};
            const std::pair<int, TUDBtnType> presses[]
                = {{1, btNext}, {2, btPrev}, {4, btNext}, {3, btPrev}, {3, btNext}, {4, btPrev}};
            for (const auto &[number, arrow] : presses) {
                TSeen::TPress press {number, arrow, viewOf(d), {}, 0};
                press.precisionBefore = number <= 2 ? d->GetPrecisionY() : d->GetPrecisionX();
                QTest::mouseClick(steppers[number], Qt::LeftButton, {},
                                  arrowPoint(steppers[number], arrow));
                press.after = viewOf(d);
                seen.presses.push_back(press);
            }
            // Fast stepping: with the button down the series are not drawn while an arrow is
            // held, and come back when it is released.
            window->SpeedButton1->click();
            const QPoint up = arrowPoint(window->UpDown1, btNext);
            QTest::mousePress(window->UpDown1, Qt::LeftButton, {}, up);
            seen.seriesHiddenWhileHeld = !d->GetLineEnabled();
            QTest::mouseRelease(window->UpDown1, Qt::LeftButton, {}, up);
            seen.seriesBackAfter = d->GetLineEnabled();
            window->SpeedButton1->click();

            window->SpeedButtonRetLim->click();
            seen.returned = viewOf(d);
            window->SpeedButtonClose->click();
        });
        QTest::mouseClick(form->Image(14), Qt::LeftButton);
        QVERIFY(play.allPlayed());
        QVERIFY(!window->isVisible());
        QVERIFY(seen.visible);
        QVERIFY(seen.maximized);
        QVERIFY(bench().Realization == before); // current readings: no new run

        // The opening view: the first 1000 sampling periods, the y range fitted to the whole
        // realization; the limits and names of the oscilloscope.
        const int n = m_length;
        const auto [lowest, highest] = std::minmax_element(samples(), samples() + n);
        const TView opening {0.0, 1000 * m_period, *lowest, *highest};
        VERIFY_VIEW(seen.opening, opening);
        VERIFY_VIEW(seen.initial, opening);
        VERIFY_VIEW(seen.limits, (TView {0.0, (n - 1) * m_period, -1000.0, 1000.0}));
        QCOMPARE(seen.count, n);
        QCOMPARE(seen.names[0], QStringLiteral("x(t),мВ"));
        QCOMPARE(seen.names[1], QStringLiteral("t,мс"));
        QCOMPARE(seen.names[2], QStringLiteral("Осциллограф"));

        // The readout: the mouse position mapped back into the view.
        const TView &v = seen.viewAt;
        const double x = v.xmin + (v.xmax - v.xmin) * (seen.at.x() - seen.x0) / seen.w;
        const double y = v.ymax + (v.ymin - v.ymax) * (seen.at.y() - seen.y0) / seen.h;
        QCOMPARE(seen.readout,
                 QStringLiteral("(") + ref::Readout(x, seen.px + 2) + QStringLiteral("; ")
                     + ref::Readout(y, seen.py + 2) + QStringLiteral(")"));
        QVERIFY(seen.feelerDrawn);
        QCOMPARE(seen.readoutEdge, QString());
        const double xInside = v.xmin + (v.xmax - v.xmin) * (seen.xb + 2 - seen.x0) / seen.w;
        QCOMPARE(seen.readoutInside,
                 QStringLiteral("(") + ref::Readout(xInside, seen.px + 2) + QStringLiteral("; ")
                     + ref::Readout(y, seen.py + 2) + QStringLiteral(")"));

        // Each press moves its own bound by the step of its axis, within the limits.
        QVERIFY(seen.steppersShown);
        QCOMPARE(int(seen.presses.size()), 6);
        for (const TSeen::TPress &press : seen.presses) {
            const bool vertical = press.stepper <= 2;
            const double span = vertical ? press.before.ymax - press.before.ymin
                                         : press.before.xmax - press.before.xmin;
            const double step
                = ref::Step(span, press.precisionBefore) * (press.arrow == btNext ? 1.0 : -1.0);
            TView expected = press.before;
            switch (press.stepper) {
            case 1:
                expected.ymax = std::min(1000.0, expected.ymax + step);
                break;
            case 2:
                expected.ymin = std::max(-1000.0, expected.ymin + step);
                break;
            case 3:
                expected.xmin = std::max(0.0, expected.xmin + step);
                break;
            case 4:
                expected.xmax = std::min((n - 1) * m_period, expected.xmax + step);
                break;
            }
            VERIFY_VIEW(press.after, expected);
        }
        // The lower time bound already sat on its limit 0: the left arrow kept it there.
        QCOMPARE(seen.presses[3].after.xmin, 0.0);
        QVERIFY(seen.seriesHiddenWhileHeld);
        QVERIFY(seen.seriesBackAfter);
        VERIFY_VIEW(seen.returned, opening);
        verifyCursorFree();
        verifyNoMessages();
    }

    // The three choices of the histogram dialog, in a student's order: the normal law, the
    // uniform law, then the bars alone with a width typed in instead of the automatic one.
    void histograms_data()
    {
        QTest::addColumn<int>("law"); // 0 bars only, 1 normal, 2 uniform
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("width");
        QTest::addColumn<bool>("returnToInitial");
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("normal law") << 1 << true << QString() << false << false;
        QTest::newRow("uniform law, from the menu") << 2 << true << QString() << false << true;
        QTest::newRow("histogram only, width 0,3, initial ranges")
            << 0 << false << QStringLiteral("0,3") << true << false;
    }

    void histograms()
    {
        QFETCH(int, law);
        QFETCH(bool, automatic);
        QFETCH(QString, width);
        QFETCH(bool, returnToInitial);
        QFETCH(bool, fromMenu);
        QVERIFY(m_started);
        TFormGist *gist = Forms().FormGist;
        TDiagramIncrease *window = form->DiagramHistogram;
        QVERIFY(window);
        TDiagram *d = window->Diagram1;
        const double sigmaBefore = bench().LawSigma;
        const TView before = viewOf(d);

        bool widthFieldEnabled = false;
        struct TSeen
        {
            bool maximized = false;
            QString caption;
            TView view, initial, limits, returned;
            QString names[3];
            int series = 0;
            std::vector<double> bars;
            double barsFrom = 0, barsTo = 0;
            KEEPER_TYPE barType = kpAnalog;
            TColor barColour = 0, lawColour = 0;
            bool barsShown = false, lawShown = false;
            int lawCount = 0;
            double lawFrom = 0, lawTo = 0;
            std::vector<double> lawAt; // at 0, σ, and 1,1 half widths
            bool blue = false, red = false;
        } seen;
        const auto lawPoints = [&] {
            const double s = bench().LawSigma;
            return std::array<double, 3> {0.0, s, 1.1 * std::sqrt(3.0) * s};
        };

        TPlay play;
        play.when(gist, [&] {
            QRadioButton *choice[] = {gist->RadioButton3, gist->RadioButton1, gist->RadioButton2};
            choice[law]->click();
            if (gist->CheckBox1->isChecked() != automatic)
                gist->CheckBox1->click();
            widthFieldEnabled = gist->EditFloat1->isEnabled();
            if (!width.isEmpty())
                typeInto(gist->EditFloat1, width);
            gist->Button1->click();
        });
        play.when(window, [&] {
            seen.maximized = window->isMaximized();
            seen.caption = window->windowTitle();
            seen.view = viewOf(d);
            seen.initial = {window->InitialXmin, window->InitialXmax, window->InitialYmin,
                            window->InitialYmax};
            seen.limits
                = {d->GetLimitXmin(), d->GetLimitXmax(), d->GetLimitYmin(), d->GetLimitYmax()};
            seen.names[0] = d->GetNameY();
            seen.names[1] = d->GetNameX();
            seen.names[2] = d->GetNameDiagram();
            seen.series = d->GetKeeperListLength();
            TKeeper *bars = d->GetKeeper(0);
            for (int i = 0; i < bars->GetCount(); ++i)
                seen.bars.push_back(bars->GetSample(i));
            seen.barsFrom = bars->GetXmin();
            seen.barsTo = bars->GetXmax();
            seen.barType = bars->GetType();
            seen.barColour = bars->GetColor();
            seen.barsShown = bars->GetShow();
            if (TKeeper *curve = d->GetKeeper(1)) {
                seen.lawColour = curve->GetColor();
                seen.lawShown = curve->GetShow();
                seen.lawCount = curve->GetCount();
                seen.lawFrom = curve->GetXmin();
                seen.lawTo = curve->GetXmax();
                for (double at : lawPoints())
                    seen.lawAt.push_back(curve->GetAnalogValue(at));
            }
            seen.blue = hasColour(d->GetPicture(), qRgb(0, 0, 255));
            seen.red = hasColour(d->GetPicture(), qRgb(255, 0, 0));
            if (returnToInitial) {
                window->MenuRetLim->trigger();
                seen.returned = viewOf(d);
            }
            window->MenuClose->trigger();
        });
        if (fromMenu)
            form->MenuHistogram->trigger(); // "Лабораторная установка" ▸ "Построить гистограмму"
        else
            QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
        QVERIFY(play.allPlayed());
        QCOMPARE(widthFieldEnabled, !automatic);

        const ref::THistogram expected = ref::Histogram(samples(), m_length, bench().RmsValue,
                                                        automatic, width.isEmpty() ? 0.1 : 0.3);
        QVERIFY(seen.maximized);
        QCOMPARE(seen.caption, QStringLiteral("Гистограмма"));
        QCOMPARE(seen.names[0], QStringLiteral("w(x),1/мВ"));
        QCOMPARE(seen.names[1], QStringLiteral("x,мВ"));
        QCOMPARE(seen.names[2], QStringLiteral("Гистограмма"));
        QCOMPARE(int(seen.bars.size()), expected.m);
        for (int i = 0; i < expected.m; ++i)
            QVERIFY2(near(seen.bars[i], expected.bins[i], 1e-12),
                     qPrintable(QStringLiteral("bin %1: %2 instead of %3")
                                    .arg(i)
                                    .arg(seen.bars[i], 0, 'g', 17)
                                    .arg(expected.bins[i], 0, 'g', 17)));
        QVERIFY(near(seen.barsFrom, expected.Lo) && near(seen.barsTo, expected.R));
        QCOMPARE(seen.barType, kpHistogram);
        QCOMPARE(seen.barColour, TColor(0xFF0000));
        QVERIFY(seen.barsShown);
        QVERIFY(seen.blue);
        VERIFY_VIEW(seen.limits, (TView {-1.5 * expected.R, 1.5 * expected.R, -1.0, 10000.0}));
        const auto [lowest, highest]
            = std::minmax_element(expected.bins.begin(), expected.bins.end());
        const TView built {expected.Lo, expected.R, *lowest, *highest};
        VERIFY_VIEW(seen.view, built);
        // "Исходные пределы" returns to the view the window had before this build, pulled
        // inside the new limits.
        const TView initial {std::max(before.xmin, -1.5 * expected.R),
                             std::min(before.xmax, 1.5 * expected.R), std::max(before.ymin, -1.0),
                             std::min(before.ymax, 10000.0)};
        VERIFY_VIEW(seen.initial, initial);
        if (m_histogramView) {
            const TView &previous = *m_histogramView;
            QVERIFY(previous.xmin >= -1.5 * expected.R && previous.xmax <= 1.5 * expected.R);
            VERIFY_VIEW(seen.initial, previous);
        }
        if (returnToInitial)
            VERIFY_VIEW(seen.returned, initial);
        m_histogramView = returnToInitial ? seen.returned : seen.view;

        // The law: its σ from the estimate at 0 with the bin width as window, a red curve of
        // 100 points over the bars; the bars alone keep σ and hide the curve.
        QCOMPARE(seen.series, 2);
        QCOMPARE(seen.lawColour, TColor(255));
        const double p0 = expected.p0;
        if (law == 0) {
            QCOMPARE(bench().LawSigma, sigmaBefore);
            QVERIFY(sigmaBefore > 0.0);
            QVERIFY(!seen.lawShown);
            QVERIFY(!seen.red);
        } else {
            const double sigma
                = law == 1 ? 1.0 / (p0 * std::sqrt(6.28)) : 1.0 / (p0 * std::sqrt(12.0));
            QVERIFY2(near(bench().LawSigma, sigma, 1e-12),
                     qPrintable(QString::number(bench().LawSigma, 'g', 17)));
            QVERIFY(seen.lawShown);
            QVERIFY(seen.red);
            QCOMPARE(seen.lawCount, 100);
            QVERIFY(near(seen.lawFrom, expected.Lo) && near(seen.lawTo, expected.R));
            QCOMPARE(int(seen.lawAt.size()), 3);
            const std::array<double, 3> at = lawPoints();
            for (int i = 0; i < 3; ++i) {
                const double value = law == 1 ? ref::NormalLaw(at[i], sigma)
                                              : (std::fabs(at[i]) <= std::sqrt(3.0) * sigma
                                                     ? 1.0 / (2.0 * std::sqrt(3.0) * sigma)
                                                     : 0.0);
                QVERIFY2(near(seen.lawAt[i], value, 1e-12),
                         qPrintable(QStringLiteral("law at %1: %2 instead of %3")
                                        .arg(at[i])
                                        .arg(seen.lawAt[i])
                                        .arg(value)));
            }
            // The uniform law is as high as the estimate at 0.
            if (law == 2)
                QVERIFY(near(seen.lawAt[0], p0, 1e-12));
        }
        verifyReadings();
        verifyCursorFree();
        verifyNoMessages();
    }

    // N = 100000 and T = 0,01 ms: the readings are cleared, and the next command — the
    // oscilloscope — runs the bench first with the new settings and the chosen decimals.
    void modelSettings()
    {
        QVERIFY(m_started);
        TFormTurn *turn = Forms().FormTurn;
        QString chosen[2];
        TPlay play;
        play.when(turn, [&] {
            stepList(turn->ComboBoxT, 1);
            stepList(turn->ComboBoxN, 2);
            chosen[0] = turn->ComboBoxT->currentText();
            chosen[1] = turn->ComboBoxN->currentText();
            turn->Button1->click();
        });
        form->N24->trigger(); // "Настройки..."
        QVERIFY(play.allPlayed());
        QCOMPARE(chosen[0], QStringLiteral("0,01"));
        QCOMPARE(chosen[1], QStringLiteral("100000"));
        QCOMPARE(bench().RealizationLength, 100000);
        for (const TGenerator &generator : bench().Generators)
            QCOMPARE(generator.SamplingPeriod, 0.01);
        verifyStale();
        m_period = 0.01;
        m_length = 100000;

        // A histogram asked for and then cancelled is no command: nothing is run or shown.
        const std::vector<double> staleRealization = bench().Realization;
        TFormGist *gist = Forms().FormGist;
        bool histogramShown = false;
        {
            TPlay cancel;
            cancel.when(gist, [&] { gist->Button2->click(); });
            TPlay never;
            never.when(form->DiagramHistogram, [&] { histogramShown = true; });
            QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
            QVERIFY(cancel.allPlayed());
        }
        QVERIFY(!histogramShown);
        QVERIFY(!gist->Accepted);
        QVERIFY(bench().Realization == staleRealization);
        verifyStale();

        TDiagramIncrease *window = Forms().DiagramIncrease;
        TDiagram *d = window->Diagram1;
        bool staleWhenShown = true;
        TView opening, limits;
        int count = 0;
        TPlay scope;
        scope.when(window, [&] {
            staleWhenShown = form->IsStale();
            opening = viewOf(d);
            limits = {d->GetLimitXmin(), d->GetLimitXmax(), d->GetLimitYmin(), d->GetLimitYmax()};
            count = d->GetKeeper(0)->GetCount();
            window->SpeedButtonClose->click();
        });
        form->MenuOscilloscope->trigger(); // "Осциллограф..."
        QVERIFY(scope.allPlayed());
        QVERIFY(!staleWhenShown);
        verifyRealization();
        verifyReadings();
        QCOMPARE(form->Label1->text().section(QLatin1Char(','), 1).size(), 4);
        QCOMPARE(form->Label2->text().section(QLatin1Char(','), 1).size(), 3);
        QCOMPARE(count, 100000);
        const auto [lowest, highest] = std::minmax_element(samples(), samples() + m_length);
        VERIFY_VIEW(opening, (TView {0.0, 10.0, *lowest, *highest}));
        VERIFY_VIEW(limits, (TView {0.0, 999.99, -1000.0, 1000.0}));
        verifyCursorFree();
        verifyNoMessages();
    }

    // The schematic and a plot saved to files the student names, and both copied.
    void savePictures()
    {
        QVERIFY(m_started);
        const QImage schematic = form->Image(1)->Picture();
        QCOMPARE(schematic.size(), QSize(768, 275));
        {
            const QString name = m_dir->filePath(QStringLiteral("Схема.bmp"));
            TSaveAnswer answer(name);
            QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
            QCOMPARE(answer.initialNames, QStringList {QStringLiteral("Рисунок.bmp")});
            QCOMPARE(answer.owners, QList<QWidget *> {form->Image(1)});
            const QString problem = bmpProblem(name, QSize(768, 275));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QCOMPARE(QFile(name).size(), qint64(54 + 768 * 275 * 3));
            QImage written(name);
            QCOMPARE(written.convertToFormat(QImage::Format_RGB32),
                     schematic.convertToFormat(QImage::Format_RGB32));
        }
        {
            TClipboardCatch clipboard;
            form->MenuCopy->trigger();
            QCOMPARE(clipboard.images.size(), 1);
            QCOMPARE(clipboard.images[0].convertToFormat(QImage::Format_RGB32),
                     schematic.convertToFormat(QImage::Format_RGB32));
        }
        verifyNoMessages();

        // The oscilloscope's plot, saved under a name with another extension: the name is
        // corrected after a message, and the picture is written in print mode.
        TDiagramIncrease *window = Forms().DiagramIncrease;
        TDiagram *d = window->Diagram1;
        const QString chosen = m_dir->filePath(QStringLiteral("Осциллограмма.png"));
        const QString corrected = m_dir->filePath(QStringLiteral("Осциллограмма.bmp"));
        TSaveAnswer answer(chosen);
        TClipboardCatch clipboard;
        QSize plotSize;
        QRgb screenCorner = 0, cornerAfter = 0;
        bool printModeAfter = true;
        TPlay play;
        play.when(window, [&] {
            plotSize = d->size();
            screenCorner = d->GetPicture().pixel(0, 0);
            window->SpeedButtonBmp->click();
            window->SpeedButtonCopy->click();
            printModeAfter = d->GetPrintMode();
            cornerAfter = d->GetPicture().pixel(0, 0);
            window->SpeedButtonClose->click();
        });
        QTest::mouseClick(form->Image(14), Qt::LeftButton);
        QVERIFY(play.allPlayed());
        QCOMPARE(answer.initialNames, QStringList {QStringLiteral("Диаграмма.bmp")});
        QCOMPARE(answer.owners, QList<QWidget *> {d});
        QCOMPARE(m_messages->messages,
                 QStringList {chosen
                              + QStringLiteral(":\nФормат файлов .png не поддерживается."
                                               "Произведена коррекция.")});
        m_messages->clear();
        QVERIFY(!QFile::exists(chosen));
        const QString problem = bmpProblem(corrected, plotSize);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QImage written(corrected);
        QCOMPARE(written.size(), plotSize);
        // Print mode: a white picture with the trace in black; the screen keeps its colours.
        QCOMPARE(written.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
        QVERIFY(hasColour(written, qRgb(0, 0, 0)));
        QCOMPARE(clipboard.images.size(), 1);
        QCOMPARE(clipboard.images[0].size(), plotSize);
        QCOMPARE(clipboard.images[0].convertToFormat(QImage::Format_RGB32),
                 written.convertToFormat(QImage::Format_RGB32));
        QVERIFY(!printModeAfter);
        QCOMPARE(cornerAfter, screenCorner);
        QVERIFY((screenCorner & 0xFFFFFF) != 0xFFFFFFu);
        verifyCursorFree();
    }

    // Every item of both scale menus; the panel follows each ratio from the one in force,
    // and the saved picture stays the stored one whatever the zoom.
    void zoomThroughEveryScaleItem()
    {
        QVERIFY(m_started);
        struct TFixed
        {
            int m, d, percent;
        };
        const TFixed fixed[TForm1::ZoomItemCount]
            = {{0, 0, 0},   {1, 4, 25},  {1, 2, 50},  {3, 4, 75}, {1, 1, 100},
               {5, 4, 125}, {3, 2, 150}, {2, 1, 200}, {4, 1, 400}};
        // The panel and the Г1 box as the proportional scaling leaves them, step by step.
        int m = form->ZoomM();
        int d = form->ZoomD();
        QSize panel = form->Panel1->size();
        QRect g1 = form->Image(2)->geometry();
        const auto scale = [&](int sm, int sd) {
            if (sm == sd)
                return;
            panel = QSize(scaled(panel.width(), sm, sd), scaled(panel.height(), sm, sd));
            g1 = QRect(scaled(g1.x(), sm, sd), scaled(g1.y(), sm, sd), scaled(g1.width(), sm, sd),
                       scaled(g1.height(), sm, sd));
        };

        const QImage stored = form->Image(1)->Picture();
        // Down the "Вид" ▸ "Масштаб" menu, then back up the tool button's drop-down menu.
        std::vector<std::pair<bool, int>> order;
        for (int item = 1; item < TForm1::ZoomItemCount; ++item)
            order.push_back({false, item});
        order.push_back({false, TForm1::zmAuto});
        for (int item = TForm1::ZoomItemCount - 1; item >= 0; --item)
            order.push_back({true, item});

        for (const auto &[popup, item] : order) {
            const QString what = QStringLiteral("%1 %2").arg(popup ? "popup" : "view").arg(item);
            QAction *action = popup ? form->PopupScaleItems[item] : form->ViewScaleItems[item];
            action->trigger();

            if (m != d)
                scale(d, m);
            QString status;
            if (item == TForm1::zmAuto) {
                const int w = form->ScrollBox1->width();
                const int h = form->ScrollBox1->height();
                double x = double(w * 4) / double(panel.width() * 5);
                m = w * 4;
                d = panel.width() * 5;
                if (int(panel.height() * x) > h) {
                    m = h * 4;
                    d = panel.height() * 5;
                    x = double(m) / double(d);
                }
                status = QStringLiteral("Масштаб: %1%").arg(int(x * 100));
            } else {
                m = fixed[item].m;
                d = fixed[item].d;
                status = QStringLiteral("Масштаб: %1%").arg(fixed[item].percent);
            }
            scale(m, d);

            QVERIFY2(form->ZoomM() == m && form->ZoomD() == d, qPrintable(what));
            QCOMPARE(form->StatusText(0), status);
            QVERIFY2(form->Panel1->size() == panel, qPrintable(what));
            QVERIFY2(form->Image(2)->geometry() == g1, qPrintable(what));
            for (int other = 0; other < TForm1::ZoomItemCount; ++other) {
                QCOMPARE(form->ViewScaleItems[other]->isChecked(), other == item);
                QCOMPARE(form->PopupScaleItems[other]->isChecked(), other == item);
            }
            const int w = form->ScrollBox1->width();
            const int h = form->ScrollBox1->height();
            const int left = (w - panel.width()) / 2;
            const int top = (h - panel.height()) / 2;
            QCOMPARE(form->Panel1->pos(), QPoint(left < 0 ? 1 : left, top < 0 ? 1 : top));

            if (item == TForm1::zm400) {
                TClipboardCatch clipboard;
                form->SpeedButton2->click();
                QCOMPARE(clipboard.images.size(), 1);
                QCOMPARE(clipboard.images[0].convertToFormat(QImage::Format_RGB32),
                         stored.convertToFormat(QImage::Format_RGB32));
            }
        }
        QCOMPARE(form->Image(1)->Picture(), stored);
        // The readings survive every zoom.
        verifyReadings();
        verifyNoMessages();
    }
};

SB_REGISTER_TEST(TestSession);

#include "tst_session.moc"
