// The class summary of a check as one landscape A4 page: the table of every file, each row
// coloured by its verdict, drawn as a text document so the table breaks its lines to fit.
#include "ClassCheck.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <cmath>

namespace {

// Titles, file names and remarks can hold markup characters; without this a title such as a<b
// would be read as the start of a tag and garble the table.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// A deviation in standard deviations with a decimal comma, or a dash.
QString deviationText(double d)
{
    if (!std::isfinite(d))
        return QStringLiteral("—");
    return QLocale(QLocale::Russian).toString(d, 'f', 1);
}

QString tableHtml(const std::vector<TClassCheckRow> &rows, const QString &keyPath)
{
    // The three texts go in through one arg call, which replaces the markers in a single pass, so
    // a %1 inside the key's path is left as it is.
    QString html = QStringLiteral(
        "<html><body style=\"font-family:'Liberation Serif'; font-size:8pt\">"
        "<h2 style=\"font-size:14pt\">Проверка работ</h2><p>%1. %2%3</p>"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">"
        "<tr><th>Файл</th><th>Название</th><th>Подлинность</th><th>СКО, мВ</th>"
        "<th>ожидается</th><th>σ</th><th>ИПВ, 1/мВ</th><th>ожидается</th><th>σ</th>"
        "<th>Вариант</th><th>Замечания</th></tr>")
                       .arg(QLocale(QLocale::Russian)
                                .toString(QDateTime::currentDateTime(), QStringLiteral(
                                                                           "d MMMM yyyy, HH:mm")),
                            escaped(ClassCheckSummary(rows)),
                            keyPath.isEmpty() ? QString()
                                              : QStringLiteral(". Ключ: ")
                                    + escaped(QDir::toNativeSeparators(keyPath)));
    const QLocale russian(QLocale::Russian);
    for (const TClassCheckRow &row : rows) {
        const TWorkCheck &c = row.Check;
        // Same condition as in ClassCheckCsv, so both tables leave the same cells blank.
        const bool readings = row.Fault.isEmpty() && c.Genuine != TGenuineness::gnNoResults;
        // These cells stay on one line, which leaves the remarks, written below without nowrap, as
        // the column that can break to fit the width.
        const auto cell = [](const QString &text) {
            return QStringLiteral("<td style=\"white-space:nowrap\">") + escaped(text)
                + QStringLiteral("</td>");
        };
        html += QStringLiteral("<tr style=\"background-color:%1\">").arg(VerdictColour(row));
        html += cell(QFileInfo(row.File).fileName()) + cell(row.Title) + cell(GenuineText(row));
        html += cell(readings ? QString::fromStdString(c.Rms.Reading) : QString());
        // Four significant digits with a decimal comma: 12.3456 is shown as 12,35.
        html += cell(readings ? russian.toString(c.Rms.Expected, 'g', 4) : QString());
        html += cell(readings ? deviationText(c.Rms.Deviation) : QString());
        html += cell(readings ? QString::fromStdString(c.Ipv.Reading) : QString());
        html += cell(readings ? russian.toString(c.Ipv.Expected, 'g', 4) : QString());
        html += cell(readings ? deviationText(c.Ipv.Deviation) : QString());
        html += cell(VariantText(row)) + QStringLiteral("<td>") + escaped(RemarksText(row))
            + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table></body></html>");
}

} // namespace

QByteArray ClassCheckPdf(const std::vector<TClassCheckRow> &rows, const QString &keyPath)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(QStringLiteral("Проверка работ"));
    pdf.setCreator(QStringLiteral("signalbench"));
    pdf.setResolution(300);
    // Resolution and layout must be set before the drawable area is taken from them: 297 × 210 mm
    // less 15 mm on each side leaves 267 × 180 mm, about 3153 × 2126 pixels at 300 dpi.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                  QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QTextDocument document;
    // Laid out on the writer itself, so the fonts' sizes in points are those of the page.
    document.documentLayout()->setPaintDevice(&pdf);
    document.setHtml(tableHtml(rows, keyPath));
    const QRectF page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    // The width is the page's, so lines break at its edge; the huge height keeps the document from
    // being split into pages, and its size then gives the height of the whole table.
    document.setPageSize(QSizeF(page.width(), 1e9));
    QPainter painter;
    if (!painter.begin(&pdf))
        return {};
    // A long class is shrunk to stay on the one page.
    const qreal height = document.size().height();
    // Both axes take the same factor so that letters keep their shape: content 4252 high on a page
    // of 2126 is drawn at half size, and so half as wide. A shorter table isn't enlarged.
    if (height > page.height())
        painter.scale(page.height() / height, page.height() / height);
    document.drawContents(&painter);
    // Ending the painter finishes the PDF in the buffer, so bytes must not be returned before it.
    painter.end();
    return bytes;
}
