/*
 * Lays a TReportData out as an A4 PDF in two passes over the same sections: the first only
 * measures and yields the page count, the second draws with that count in the footers. Both go
 * through TReportWriter, where a piece measures itself, asks place() for room, draws if allowed
 * and moves the cursor m_y. The cursor must move equally in both passes, or the page total goes
 * wrong. The finished bytes then pass through WithDocumentInfo for the author and subject.
 */
#include "ReportDocument.h"

#include "PdfInfo.h"
#include "Schematic.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <new>
#include <utility>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ReportDocument", text);
}

// The reading labels sit in the panel one pixel right of and two below the picture's origin.
constexpr QPoint PictureOrigin(1, 2);

// Leaves its font and pen on the painter; the caller saves and restores the state around it.
void readingText(QPainter &p, const QRect &panelRect, const QString &text)
{
    if (text.isEmpty())
        return;
    QFont font(QStringLiteral("Times New Roman"));
    // Pixels rather than points, so the text scales with the picture instead of following the
    // device's resolution.
    font.setPixelSize(16);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(Qt::black);
    // The label rectangles are in panel coordinates, so the origin is taken off: a label at (101,
    // 52) is drawn at (100, 50).
    p.drawText(panelRect.translated(-PictureOrigin), Qt::AlignCenter, text);
}

// setUp gives the writer this same resolution; mm() is right only while the two agree.
constexpr int Dpi = 300;
// Left, top, right, bottom, mm.
const QMarginsF PageMargins(30, 20, 15, 20);
// The lines a student writes the conclusions on.
constexpr int ConclusionLines = 10;

// Millimetres to device units: 25.4 mm gives 300, 2 mm about 23.6.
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

// A table: the share of the width of each column and its cells' alignment.
struct TTableColumns
{
    // Fractions of the text width; they should add up to 1 for the table to fill it.
    std::vector<double> Shares;
    // Applies to data rows only, as header cells are centred. It needs as many entries as Shares.
    std::vector<Qt::Alignment> Align;
};

// Writes the report top to bottom, starting a new page where the next piece does not fit and
// keeping a heading with the piece after it. A first pass measures only (no drawing) to count
// the pages; the second draws, with "стр. N из M" at the foot of every page.
class TReportWriter
{
public:
    // Width and height are those of the area inside the margins, so setUp must have run on pdf
    // before. The measuring pass can give 0 for pages, since it writes no footers.
    TReportWriter(QPdfWriter &pdf, QPainter &painter, bool measuring, int pages)
        : m_pdf(pdf)
        , m_p(painter)
        , m_measuring(measuring)
        , m_pages(pages)
        , m_width(pdf.width())
        , m_height(pdf.height())
    {
    }

    // The page being filled, which is the total only once the last piece is written.
    int Pages() const { return m_page; }

    // newPage() writes the footer of the page it leaves, so the last page needs this call.
    void Finish() { footer(); }

    void Title(const QString &text, double points, bool italic = false)
    {
        block(text, reportFont(points, !italic, italic), Qt::AlignHCenter);
        space(mm(2));
    }

    // Kept with what follows it on one page.
    void Heading(const QString &text) { m_heading = text; }

    void Paragraph(const QString &text, bool italic = false, double points = 11)
    {
        block(text, reportFont(points, false, italic), Qt::AlignLeft);
        space(mm(1.5));
    }

    // A command line on a line of its own, never broken (a shell must get it whole): smaller
    // where it would not fit.
    void Command(const QString &text)
    {
        QFont font(QStringLiteral("Liberation Mono"));
        font.setPointSizeF(9);
        m_p.setFont(font);
        // The huge box keeps the measured width from being limited by the page.
        const double width = m_p.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, text)
                                 .width();
        if (width > m_width)
            font.setPointSizeF(std::max(5.0, 9.0 * m_width / width));
        m_p.setFont(font);
        // Measured again, since the font may have shrunk.
        const double h
            = m_p.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, text).height();
        place(h);
        if (!m_measuring) {
            // Set again because place() may have written a footer or heading and left another font
            // on the painter.
            m_p.setFont(font);
            m_p.setPen(Qt::black);
            m_p.drawText(QRectF(0, m_y, m_width, h), Qt::TextSingleLine | Qt::AlignLeft, text);
        }
        m_y += h + mm(1.5);
    }

    // The name in the left column, the value in the right one; both wrap.
    void Row(const QString &name, const QString &value)
    {
        const QFont font = reportFont(11);
        m_p.setFont(font);
        // Half the width each, with a 3 mm gap taken from the name's half.
        const double split = m_width * 0.5;
        const QRectF nameBox
            = m_p.boundingRect(QRectF(0, 0, split - mm(3), 1e6), Qt::TextWordWrap, name);
        const QRectF valueBox
            = m_p.boundingRect(QRectF(0, 0, m_width - split, 1e6), Qt::TextWordWrap, value);
        // The taller cell decides; the extra 1.5 mm holds the grey line under the row.
        const double h = std::max(nameBox.height(), valueBox.height()) + mm(1.5);
        place(h);
        if (!m_measuring) {
            m_p.setFont(font);
            m_p.setPen(Qt::black);
            m_p.drawText(QRectF(0, m_y, split - mm(3), h), Qt::TextWordWrap, name);
            m_p.drawText(QRectF(split, m_y, m_width - split, h), Qt::TextWordWrap, value);
            m_p.setPen(QPen(QColor(160, 160, 160), mm(0.2)));
            m_p.drawLine(QPointF(0, m_y + h - mm(0.5)), QPointF(m_width, m_y + h - mm(0.5)));
        }
        m_y += h;
    }

    // A table with a header row, which comes again on every page the table goes on to.
    void Table(const TTableColumns &columns, const QStringList &header,
               const std::vector<QStringList> &rows)
    {
        const double headerHeight = rowHeight(columns, header, true);
        // With no rows not even the header is drawn, and a waiting heading passes on to the next
        // piece.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double h = rowHeight(columns, rows[i], false);
            // Adds the header even for a row that would continue under the present one, so that
            // this test and the one in place() agree. With a page of 1000, a header of 50 and a
            // row of 40, a row at 920 gives 1010 and moves on: header at 0, row at 50.
            const bool newPage = m_y > 0 && m_y + headerHeight + h > m_height;
            if (i == 0 || newPage) {
                place(headerHeight + h);
                tableRow(columns, header, true, headerHeight);
            }
            // Needs no place() of its own, as its room was checked above.
            tableRow(columns, rows[i], false, h);
        }
        space(mm(2));
    }

    // A picture of `size` pixels, as wide as the text or at most 45 % of a page high, with its
    // caption below it, all on one page.
    void Picture(QSize size, const std::function<void(QPainter &)> &paint, const QString &caption,
                 const QString &note)
    {
        // Returns before place(), so a waiting heading is kept for the next piece.
        if (size.isEmpty() || !paint)
            return;
        // The smaller ratio keeps the proportions within both limits. The text area is about 1949
        // x 3035 units: a 900 x 600 picture is limited by width (2.17), a 900 x 900 one by height
        // (1.52).
        const double scale = std::min(m_width / size.width(), m_height * 0.45 / size.height());
        const double h = size.height() * scale;
        const QFont captionFont = reportFont(11);
        const QFont noteFont = reportFont(10, false, true);
        const double captionHeight = textHeight(caption, captionFont, Qt::AlignHCenter);
        const double noteHeight
            = note.isEmpty() ? 0.0 : textHeight(note, noteFont, Qt::AlignHCenter);
        // Room for picture, caption and note is reserved in one go, so the place() calls inside
        // block() below do not part them.
        place(h + mm(2) + captionHeight + noteHeight + mm(2));
        if (!m_measuring) {
            // Keeps the shift, scale, clip and whatever paint() sets from reaching the text that
            // follows.
            m_p.save();
            m_p.translate((m_width - size.width() * scale) / 2, m_y);
            m_p.scale(scale, scale);
            // Set after the scaling, so the clip is in the picture's own pixels.
            m_p.setClipRect(QRect(QPoint(0, 0), size));
            paint(m_p);
            m_p.restore();
        }
        m_y += h + mm(2);
        block(caption, captionFont, Qt::AlignHCenter);
        if (!note.isEmpty())
            block(note, noteFont, Qt::AlignHCenter);
        space(mm(4));
    }

    // Ruled lines to write on.
    void Ruled(int lines)
    {
        const double step = mm(8);
        for (int i = 0; i < lines; ++i) {
            // Asked line by line, so the ruled lines can run on to the next page while a heading
            // stays with the first.
            place(step);
            if (!m_measuring) {
                m_p.setPen(QPen(QColor(150, 150, 150), mm(0.2)));
                m_p.drawLine(QPointF(0, m_y + step - mm(1)), QPointF(m_width, m_y + step - mm(1)));
            }
            m_y += step;
        }
    }

private:
    // Stops at the bottom of the page: a gap does not start a page itself, but the next piece with
    // any height will.
    void space(double h) { m_y = std::min(m_y + h, double(m_height)); }

    // Wraps at the full text width with practically unlimited height. It leaves font set on the
    // painter.
    double textHeight(const QString &text, const QFont &font, Qt::Alignment align)
    {
        m_p.setFont(font);
        return m_p.boundingRect(QRectF(0, 0, m_width, 1e6), int(align) | Qt::TextWordWrap, text)
            .height();
    }

    // Room for h more (and the heading waiting to go before it): a new page when it does not
    // fit; then the heading.
    void place(double h)
    {
        double headingHeight = 0.0;
        const QFont headingFont = reportFont(13, true);
        // The heading's share includes 4 mm above and 2 mm below it, so it moves to the new page
        // together with its piece.
        if (!m_heading.isEmpty())
            headingHeight = mm(4) + textHeight(m_heading, headingFont, Qt::AlignLeft) + mm(2);
        // No break at the top of a page: a piece taller than a page would only leave an empty one
        // before it.
        if (m_y > 0 && m_y + headingHeight + h > m_height)
            newPage();
        if (!m_heading.isEmpty()) {
            // Cleared as it is taken, so the heading is written once.
            const QString heading = std::exchange(m_heading, QString());
            if (m_y > 0)
                m_y += mm(4);
            // Uses draw() and not block(), which would call place() again from within it.
            draw(heading, headingFont, Qt::AlignLeft);
            m_y += mm(2);
        }
    }

    // The footer comes first, while the painter is still on the old page and m_page holds its
    // number. Measuring counts the page without adding one to the scratch document.
    void newPage()
    {
        footer();
        if (!m_measuring)
            m_pdf.newPage();
        ++m_page;
        m_y = 0;
    }

    void footer()
    {
        // The total is still unknown in the measuring pass.
        if (m_measuring)
            return;
        m_p.setFont(reportFont(10));
        m_p.setPen(Qt::black);
        const QString text = tr("стр. %1 из %2").arg(m_page).arg(m_pages);
        // Below the text area, inside the 20 mm bottom margin: the box spans 6 to 14 mm under the
        // text.
        m_p.drawText(QRectF(0, m_height + mm(6), m_width, mm(8)), Qt::AlignHCenter | Qt::AlignTop,
                     text);
    }

    // Reserves exactly the height by which draw() then advances, as both measure with the same
    // font and width.
    void block(const QString &text, const QFont &font, Qt::Alignment align)
    {
        place(textHeight(text, font, align));
        draw(text, font, align);
    }

    void draw(const QString &text, const QFont &font, Qt::Alignment align)
    {
        const int flags = int(align) | Qt::TextWordWrap;
        const double h = textHeight(text, font, align);
        if (!m_measuring) {
            m_p.setFont(font);
            m_p.setPen(Qt::black);
            m_p.drawText(QRectF(0, m_y, m_width, h), flags, text);
        }
        // Outside the condition, so that measuring breaks pages where drawing will.
        m_y += h;
    }

    double cellWidth(const TTableColumns &columns, std::size_t c) const
    {
        return m_width * columns.Shares[c];
    }

    // Shared by rowHeight() and tableRow(), so cells are drawn in the font they were measured in.
    static QFont cellFont(bool header) { return reportFont(header ? 8.5 : 9.5, header); }

    double rowHeight(const TTableColumns &columns, const QStringList &cells, bool header)
    {
        m_p.setFont(cellFont(header));
        double h = 0.0;
        // The 2 mm taken off the width are the 1 mm paddings that tableRow() leaves left and
        // right. Cells beyond the columns are ignored.
        for (std::size_t c = 0; c < columns.Shares.size() && c < std::size_t(cells.size()); ++c)
            h = std::max(h,
                         m_p.boundingRect(QRectF(0, 0, cellWidth(columns, c) - mm(2), 1e6),
                                          Qt::TextWordWrap, cells[qsizetype(c)])
                             .height());
        return h + mm(2);
    }

    void tableRow(const TTableColumns &columns, const QStringList &cells, bool header, double h)
    {
        if (!m_measuring) {
            m_p.setFont(cellFont(header));
            double x = 0.0;
            m_p.setPen(QPen(Qt::black, mm(0.2)));
            for (std::size_t c = 0; c < columns.Shares.size(); ++c) {
                const double w = cellWidth(columns, c);
                const QRectF cell(x, m_y, w, h);
                m_p.drawRect(cell);
                // A short row still gets its empty boxes, so the grid stays whole.
                if (c < std::size_t(cells.size()))
                    m_p.drawText(cell.adjusted(mm(1), mm(1), -mm(1), -mm(1)),
                                 int(header ? Qt::AlignHCenter | Qt::AlignVCenter
                                            : columns.Align[c] | Qt::AlignVCenter)
                                     | Qt::TextWordWrap,
                                 cells[qsizetype(c)]);
                x += w;
            }
        }
        m_y += h;
    }

    QPdfWriter &m_pdf;
    QPainter &m_p;
    bool m_measuring;
    int m_pages;
    double m_width;
    double m_height;
    // The next free position from the top of the text area; 0 marks a page with nothing on it yet.
    double m_y = 0;
    int m_page = 1;
    // Waits here until place() writes it. A second Heading() before that replaces the first.
    QString m_heading;
};

void titleSection(TReportWriter &w, const TReportData &d)
{
    w.Title(tr("Отчёт о лабораторной работе"), 16);
    w.Title(tr("Исследование случайных сигналов на лабораторной установке"), 12, true);
    if (!d.Title.isEmpty())
        w.Title(d.Title, 13);
    w.Row(tr("Студент"), d.Author.Student);
    w.Row(tr("Группа"), d.Author.Group);
    w.Row(tr("Преподаватель"), d.Author.Teacher);
    if (d.When.isValid())
        w.Row(tr("Дата"), d.When.toString(QStringLiteral("dd.MM.yyyy, HH:mm")));
}

void taskSection(TReportWriter &w, const TReportData &d)
{
    if (d.Task.isEmpty())
        return;
    w.Heading(tr("Задание"));
    w.Paragraph(d.Task);
}

void benchSection(TReportWriter &w, const TReportData &d)
{
    w.Heading(tr("Лабораторная установка"));
    if (d.Generators.isEmpty())
        w.Paragraph(tr("Все генераторы выключены."));
    for (const QString &description : d.Generators)
        w.Paragraph(description);
    for (const TReportRow &row : d.Settings)
        w.Row(row.Name, row.Value);
    // Empty until the bench has run, as there is nothing to repeat.
    if (!d.Repeat.isEmpty()) {
        w.Paragraph(tr("Повторить этот запуск в пакетном режиме:"), false, 10);
        w.Command(d.Repeat);
    }
}

void resultsSection(TReportWriter &w, const TReportData &d)
{
    w.Heading(tr("Результаты измерений"));
    // Tested before Stale, so a bench that has not run gets its own message. Each branch writes
    // something, which also brings out the heading.
    if (!d.Ran) {
        w.Paragraph(tr("Установка ещё не запускалась: показаний нет."));
        return;
    }
    if (d.Stale) {
        w.Paragraph(tr("Параметры установки изменены после последнего запуска: показаний нет."));
        return;
    }
    // Seven shares adding up to 1, in the order of the cells below.
    const TTableColumns results {{0.22, 0.11, 0.11, 0.12, 0.16, 0.15, 0.13},
                                 {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
                                  Qt::AlignRight, Qt::AlignRight, Qt::AlignHCenter}};
    std::vector<QStringList> rows;
    for (const TReportResultRow &r : d.Results)
        rows.push_back(
            {r.Quantity, r.Measured, r.Theory, r.Difference, r.Relative, r.ExpectedSd, r.Within});
    w.Table(results,
            {tr("Величина"), tr("Измерено"), tr("Теория"), tr("Разность"),
             tr("Относительная разность, %"), tr("Ожидаемое СКО показания"), tr("В пределах 2σ")},
            rows);
    if (!d.ResultsNote.isEmpty())
        w.Paragraph(d.ResultsNote);
    if (!d.Moments.empty()) {
        w.Heading(tr("Отсчёты реализации"));
        const TTableColumns moments {{0.5, 0.25, 0.25},
                                     {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight}};
        std::vector<QStringList> momentRows;
        for (const TReportResultRow &r : d.Moments)
            momentRows.push_back({r.Quantity, r.Measured, r.Theory});
        w.Table(moments, {tr("Величина"), tr("Измерено"), tr("Теория")}, momentRows);
    }
    for (const QString &line : d.Fit)
        w.Paragraph(line);
}

void figuresSection(TReportWriter &w, const TReportData &d)
{
    w.Heading(tr("Рисунки"));
    // The schematic takes number 1 and the collected plots go on from 2; plots left out get no
    // number.
    int figure = 1;
    const QString rms = d.SchematicRms, ipv = d.SchematicIpv;
    w.Picture(SchematicPictureSize,
              [rms, ipv](QPainter &p) { PaintSchematicWithReadings(p, rms, ipv); },
              tr("Рисунок %1 — Схема установки с показаниями индикаторов").arg(figure++), {});
    if (!d.PlotsCollected)
        return;
    if (!d.Ran) {
        w.Paragraph(tr("Графики не включены: установка ещё не запускалась."), true);
        return;
    }
    if (d.Stale) {
        w.Paragraph(tr("Графики не включены: параметры установки изменены после последнего "
                       "запуска, показаний нет."),
                    true);
        return;
    }
    for (const TReportPlot &plot : d.Plots)
        w.Picture(plot.Size, plot.Paint, tr("Рисунок %1 — %2").arg(figure++).arg(plot.Caption),
                  plot.Ranges);
    // With plots left out, the lines below already explain why there are no pictures.
    if (d.Plots.empty() && d.PlotsLeftOut.isEmpty())
        w.Paragraph(tr("После последнего запуска графики не открывались."), true);
    for (const QString &line : d.PlotsLeftOut)
        w.Paragraph(line, true);
}

void conclusionsSection(TReportWriter &w, const TReportData &d)
{
    w.Heading(tr("Выводы"));
    // Conclusions of nothing but spaces count as absent and give ruled lines for handwriting.
    if (d.Conclusions.trimmed().isEmpty())
        w.Ruled(ConclusionLines);
    else
        w.Paragraph(d.Conclusions);
}

// One pass over the whole report; the number of pages it took.
int writeReport(QPdfWriter &pdf, QPainter &painter, const TReportData &data, bool measuring,
                int pages)
{
    // A new writer for each pass starts at page 1 with the cursor at 0, so nothing carries over
    // from measuring.
    TReportWriter writer(pdf, painter, measuring, pages);
    titleSection(writer, data);
    taskSection(writer, data);
    benchSection(writer, data);
    resultsSection(writer, data);
    figuresSection(writer, data);
    conclusionsSection(writer, data);
    writer.Finish();
    return writer.Pages();
}

// Must run on both writers before the painter begins: resolution and layout decide the text's
// measures and so the page breaks.
void setUp(QPdfWriter &pdf, const TReportData &data)
{
    pdf.setTitle(data.Title.isEmpty() ? tr("Отчёт о лабораторной работе") : data.Title);
    pdf.setCreator(data.Creator);
    pdf.setResolution(Dpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, PageMargins,
                                  QPageLayout::Millimeter));
}

} // namespace

QString PlotRangesText(const QString &nameX, double xmin, double xmax, const QString &nameY,
                       double ymin, double ymax)
{
    // One arg() call fills the six places together, so a "%1" inside an axis name is not taken for
    // a placeholder.
    return tr("Пределы: %1 от %2 до %3; %4 от %5 до %6")
        .arg(nameX, CommaNumber(xmin), CommaNumber(xmax), nameY, CommaNumber(ymin),
             CommaNumber(ymax));
}

// Returns an empty array when a painter cannot begin or memory runs out.
QByteArray RenderLabReport(const TReportData &data)
{
    // Left undestroyed when memory runs out: a painter's destructor would end the painting once
    // more and throw again while the first exception unwinds, which ends the program.
    QPainter *painting = nullptr;
    try {
        int pages = 1;
        {
            QByteArray scratch;
            QBuffer buffer(&scratch);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buffer);
            setUp(pdf, data);
            painting = new QPainter;
            if (!painting->begin(&pdf)) {
                delete painting;
                return {};
            }
            pages = writeReport(pdf, *painting, data, true, 0);
            // The painting has to end before the writer and buffer it works on leave this block.
            painting->end();
            delete painting;
            painting = nullptr;
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        setUp(pdf, data);
        painting = new QPainter;
        QPainter &painter = *painting;
        if (!painter.begin(&pdf)) {
            delete painting;
            return {};
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        writeReport(pdf, painter, data, false, pages);
        // Ending the painting completes the PDF, so bytes may be used only after it.
        painter.end();
        delete painting;
        buffer.close();
        return WithDocumentInfo(bytes, data.Author.Student, data.Title);
    } catch (const std::bad_alloc &) {
        return {};
    }
}

QString CommaNumber(double v)
{
    // Six significant digits: 0.5 gives "0,5", and 1234567 gives "1,23457e+06".
    QString s = QString::number(v, 'g', 6);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// The white fill goes first and the readings last, so that they lie on top of the schematic.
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
