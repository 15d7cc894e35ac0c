#include "ReportDocument.h"

#include "Schematic.h"
#include "Setup.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <new>

namespace {

// The reading labels sit in the panel one pixel right of and two below the picture's origin.
constexpr QPoint PictureOrigin(1, 2);

void readingText(QPainter &p, const QRect &panelRect, const QString &text)
{
    if (text.isEmpty())
        return;
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(panelRect.translated(-PictureOrigin), Qt::AlignCenter, text);
}

constexpr int Dpi = 300;

double mm(double v)
{
    return v * Dpi / 25.4;
}

QFont reportFont(double points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Writes the report top to bottom, starting a new page where the next piece does not fit.
class TReportWriter
{
public:
    TReportWriter(QPdfWriter &pdf, QPainter &painter)
        : m_pdf(pdf)
        , m_p(painter)
        , m_width(pdf.width())
        , m_height(pdf.height())
    {
    }

    void Heading(const QString &text, double points)
    {
        space(mm(points > 14 ? 0 : 4));
        block(text, reportFont(points, true), Qt::AlignLeft);
        space(mm(2));
    }

    void Paragraph(const QString &text, bool italic = false)
    {
        block(text, reportFont(11, false, italic), Qt::AlignLeft);
        space(mm(1.5));
    }

    // The name in the left column, the value in the right one; both wrap.
    void Row(const QString &name, const QString &value)
    {
        const QFont font = reportFont(11);
        m_p.setFont(font);
        const double split = m_width * 0.45;
        const QRectF nameBox
            = m_p.boundingRect(QRectF(0, 0, split - mm(3), 1e6), Qt::TextWordWrap, name);
        const QRectF valueBox
            = m_p.boundingRect(QRectF(0, 0, m_width - split, 1e6), Qt::TextWordWrap, value);
        const double h = std::max(nameBox.height(), valueBox.height()) + mm(1.5);
        fit(h);
        m_p.setPen(Qt::black);
        m_p.drawText(QRectF(0, m_y, split - mm(3), h), Qt::TextWordWrap, name);
        m_p.drawText(QRectF(split, m_y, m_width - split, h), Qt::TextWordWrap, value);
        m_p.setPen(QPen(QColor(160, 160, 160), mm(0.2)));
        m_p.drawLine(QPointF(0, m_y + h - mm(0.5)), QPointF(m_width, m_y + h - mm(0.5)));
        m_y += h;
    }

    // A picture of `size` pixels, as wide as the text or at most half a page high, on one page
    // with its caption above it.
    void Picture(QSize size, const std::function<void(QPainter &)> &paint, const QString &caption,
                 const QString &note)
    {
        if (size.isEmpty() || !paint)
            return;
        const double scale = std::min(m_width / size.width(), m_height * 0.5 / size.height());
        const double h = size.height() * scale;
        const QFont captionFont = reportFont(11, false, true);
        m_p.setFont(captionFont);
        const double captionHeight = caption.isEmpty()
            ? 0.0
            : m_p.boundingRect(QRectF(0, 0, m_width, 1e6), Qt::TextWordWrap, caption).height()
                + mm(1.5);
        fit(captionHeight + h + mm(8));
        if (!caption.isEmpty()) {
            block(caption, captionFont, Qt::AlignLeft);
            space(mm(1.5));
        }
        m_p.save();
        m_p.translate((m_width - size.width() * scale) / 2, m_y);
        m_p.scale(scale, scale);
        m_p.setClipRect(QRect(QPoint(0, 0), size));
        paint(m_p);
        m_p.restore();
        m_y += h + mm(1.5);
        if (!note.isEmpty())
            block(note, reportFont(10, false, true), Qt::AlignHCenter);
        space(mm(3));
    }

private:
    void space(double h) { m_y = std::min(m_y + h, double(m_height)); }

    void fit(double h)
    {
        if (m_y > 0 && m_y + h > m_height) {
            m_pdf.newPage();
            m_y = 0;
        }
    }

    void block(const QString &text, const QFont &font, Qt::Alignment align)
    {
        m_p.setFont(font);
        const int flags = int(align) | Qt::TextWordWrap;
        const QRectF box = m_p.boundingRect(QRectF(0, 0, m_width, 1e6), flags, text);
        fit(box.height());
        m_p.setPen(Qt::black);
        m_p.drawText(QRectF(0, m_y, m_width, box.height()), flags, text);
        m_y += box.height();
    }

    QPdfWriter &m_pdf;
    QPainter &m_p;
    double m_width;
    double m_height;
    double m_y = 0;
};

void titleSection(TReportWriter &w, const TReportData &d)
{
    w.Heading(QStringLiteral("Отчёт о лабораторной работе"), 18);
    if (!d.Title.isEmpty())
        w.Heading(d.Title, 14);
    w.Paragraph(QStringLiteral("Исследование случайных сигналов на лабораторной установке"), true);
    if (d.When.isValid())
        w.Paragraph(QStringLiteral("Дата и время: ")
                    + d.When.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

void taskSection(TReportWriter &w, const TReportData &d)
{
    if (d.Task.isEmpty())
        return;
    w.Heading(QStringLiteral("Задание"), 13);
    w.Paragraph(d.Task);
}

void benchSection(TReportWriter &w, const TReportData &d)
{
    w.Heading(QStringLiteral("Лабораторная установка"), 13);
    if (d.Generators.isEmpty())
        w.Paragraph(QStringLiteral("Все генераторы выключены."));
    for (const QString &description : d.Generators)
        w.Paragraph(description);
    for (const TReportRow &row : d.Settings)
        w.Row(row.Name, row.Value);
}

void readingsSection(TReportWriter &w, const TReportData &d)
{
    w.Heading(QStringLiteral("Показания"), 13);
    if (!d.Ran) {
        w.Paragraph(QStringLiteral("Установка ещё не запускалась: показаний нет."));
        return;
    }
    if (d.Stale) {
        w.Paragraph(QStringLiteral("Параметры установки изменены после последнего запуска: "
                                   "показаний нет."));
        return;
    }
    const bool theory = std::any_of(d.Readings.begin(), d.Readings.end(),
                                    [](const TReportReading &r) { return !r.Theory.isEmpty(); });
    for (const TReportReading &r : d.Readings)
        w.Row(r.Name,
              theory && !r.Theory.isEmpty()
                  ? r.Shown + QStringLiteral(" (теория: ") + r.Theory + QStringLiteral(")")
                  : r.Shown);
}

void schematicSection(TReportWriter &w, const TReportData &d)
{
    w.Heading(QStringLiteral("Схема установки"), 13);
    const QString rms = d.SchematicRms, ipv = d.SchematicIpv;
    w.Picture(SchematicPictureSize,
              [rms, ipv](QPainter &p) { PaintSchematicWithReadings(p, rms, ipv); }, {}, {});
}

void plotsSection(TReportWriter &w, const TReportData &d)
{
    if (!d.PlotsCollected)
        return;
    w.Heading(QStringLiteral("Графики"), 13);
    if (!d.Ran || d.Plots.empty()) {
        w.Paragraph(QStringLiteral("После последнего запуска графики не открывались."));
        return;
    }
    for (const TReportPlot &plot : d.Plots)
        w.Picture(plot.Size, plot.Paint, plot.Caption, plot.Ranges);
}

} // namespace

QString PlotRangesText(const QString &nameX, double xmin, double xmax, const QString &nameY,
                       double ymin, double ymax)
{
    return QStringLiteral("Пределы: %1 от %2 до %3; %4 от %5 до %6")
        .arg(nameX, CommaNumber(xmin), CommaNumber(xmax), nameY, CommaNumber(ymin),
             CommaNumber(ymax));
}

QByteArray RenderLabReport(const TReportData &data)
{
    // Left undestroyed when memory runs out: its destructor would end the painting once more
    // and throw again while the first exception unwinds, which ends the program.
    QPainter *painting = nullptr;
    try {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setTitle(data.Title.isEmpty() ? QStringLiteral("Отчёт о лабораторной работе")
                                          : data.Title);
        pdf.setResolution(Dpi);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter));
        painting = new QPainter;
        QPainter &painter = *painting;
        if (!painter.begin(&pdf)) {
            delete painting;
            return {};
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        TReportWriter writer(pdf, painter);
        titleSection(writer, data);
        taskSection(writer, data);
        benchSection(writer, data);
        readingsSection(writer, data);
        schematicSection(writer, data);
        plotsSection(writer, data);
        painter.end();
        delete painting;
        return bytes;
    } catch (const std::bad_alloc &) {
        return {};
    }
}

QString CommaNumber(double v)
{
    QString s = QString::number(v, 'g', 6);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString GeneratorDescriptionText(int index, const TGeneratorSetup &g)
{
    const QString caption = QStringLiteral("Генератор Г%1").arg(index + 1);
    switch (g.Kind) {
    case gkHarmonic:
        return caption + QStringLiteral(": гармонический сигнал: амплитуда ")
            + CommaNumber(g.Amplitude) + QStringLiteral("мВ; частота ") + CommaNumber(g.Frequency)
            + QStringLiteral("кГц;")
            + (g.RandomPhase ? QStringLiteral(" cлучайная начальная фаза")
                             : QStringLiteral(" начальная фаза ") + CommaNumber(g.InitialPhase)
                       + QStringLiteral("градус(ов)"));
    case gkUniformNoise:
        return caption
            + QStringLiteral(": шум с равномерным распределением: "
                             "среднеквадратическое отклонение: ")
            + CommaNumber(g.Sigma) + QStringLiteral("мВ");
    case gkGaussNoise:
        return caption + QStringLiteral(": гауссов шум: среднеквадратическое отклонение: ")
            + CommaNumber(g.Sigma) + QStringLiteral("мВ");
    case gkOff:
        break;
    }
    return caption + QStringLiteral(": выключен");
}

void PaintSchematicWithReadings(QPainter &painter, const QString &rms, const QString &ipv)
{
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), SchematicPictureSize), Qt::white);
    PaintSchematic(painter);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    readingText(painter, SchematicLabel1Rect(), rms);
    readingText(painter, SchematicLabel2Rect(), ipv);
    painter.restore();
}
