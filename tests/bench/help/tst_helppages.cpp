// The manual's pages as shipped: every page opens with its title and its box of the bench's
// values, every link lands on a page and an anchor that exist, the search finds each page by a
// word of its title, and every number of a worked example is the model's, at the rounding the
// page shows.
#include "HelpExamples.h"
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "BenchController.h"
#include "HelpCommands.h"
#include "HelpLive.h"
#include "HelpPages.h"
#include "HelpWindow.h"
#include "Theory.h"
#include "TheoryViews.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

namespace {

// The marked numbers of a page: quantity name and the text shown.
QList<QPair<QString, QString>> markedNumbers(const QString &html)
{
    // Only a span whose sole attribute is data-q and which holds plain text matches. With a
    // further attribute or a nested tag the number goes unseen here and in
    // examplesQuoteNoUncheckedNumber, which then counts it as an unmarked number of the example.
    static const QRegularExpression marked(
        QStringLiteral("<span\\s+data-q=\"([^\"]+)\">([^<]*)</span>"));
    // Numbers keep the order of the page, and a quantity quoted twice gives two entries, so each
    // quotation is compared by itself.
    QList<QPair<QString, QString>> numbers;
    for (const QRegularExpressionMatch &match : marked.globalMatch(html))
        numbers << qMakePair(match.captured(1), match.captured(2));
    return numbers;
}

// The worked example of a page: from its heading to the end.
QString exampleOf(const QString &html)
{
    // The anchor is matched as literal text, so it must be written exactly like this in the page.
    // Without it the result is empty, and workedExampleNumbersAreTheModels fails because it finds
    // no marked number there.
    const qsizetype at = html.indexOf(QStringLiteral("<a name=\"example\">"));
    return at < 0 ? QString() : html.mid(at);
}

// The numbers a text shows, as written.
QStringList numbersIn(const QString &text)
{
    // The sign may be U+2212 or a hyphen, the decimal mark a comma or a point. "−1,50" comes out
    // whole, but a range such as "10-20" gives "10" and "-20", and a number with spaces between
    // its thousands falls into pieces.
    static const QRegularExpression number(QStringLiteral("[\\x{2212}-]?\\d+(?:[.,]\\d+)?"));
    QStringList found;
    for (const QRegularExpressionMatch &match : number.globalMatch(text))
        found << match.captured(0);
    return found;
}

QStringList modelPages()
{
    // The "keys" page has neither a box of values nor a worked example, so the checks on numbers
    // leave it out. A new page counts as a model page until it is removed here too.
    QStringList pages = HelpPageNames();
    pages.removeAll(QStringLiteral("keys"));
    return pages;
}

} // namespace

// Three kinds of test share this class. Some read only the page sources and compare them with the
// tables in helptest; some start the main window and drive the help through THelp; some fill a
// TBenchController of their own and look at the HTML made from it. Page lists come from
// HelpPageNames(), so a new page is covered by most checks at once, but the search test needs a
// row of its own.
class TestHelpPages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, also when a QVERIFY has
    // returned early. It therefore runs after tests that started no window as well.
    void cleanup() { benchtest::StopWindows(); }

    void everyPageOpens_data()
    {
        // One row for each page, so a failure names its page and the other pages are still
        // checked. typography() uses the same rows.
        QTest::addColumn<QString>("page");
        for (const QString &page : HelpPageNames())
            QTest::newRow(page.toLatin1()) << page;
    }

    void everyPageOpens()
    {
        QFETCH(QString, page);
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        QVERIFY(help);
        help->ShowTopic({page, QString()});
        // The window is made on first use, so it can be fetched only after ShowTopic.
        TFormHelp *window = help->Window();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->CurrentPage(), page);
        const QString shown = window->BrowserPage->toPlainText();
        const QString title = HelpPageTitle(page);
        QVERIFY(!title.isEmpty());
        // The title is compared with the start of the rendered text, so nothing visible may stand
        // before it. On failure the first 80 characters are printed.
        QVERIFY2(shown.startsWith(title), qPrintable(shown.left(80)));
        // Every placeholder is filled; a model page has its box of the bench's values.
        const QString html = help->PageHtml(page, true);
        // The HTML is searched rather than the text shown, so a placeholder left inside a tag is
        // found too.
        QVERIFY2(!html.contains(QStringLiteral("{{")), qPrintable(page));
        // The comparison works both ways: a model page must show the box and the "keys" page must
        // not.
        QCOMPARE(shown.contains(QStringLiteral("На вашей установке сейчас")),
                 modelPages().contains(page));
        // The source is counted because the check of the shown text would also pass with two boxes
        // on one page.
        QCOMPARE(HelpPageSource(page).count(QStringLiteral("{{live}}")),
                 modelPages().contains(page) ? 1 : 0);
        // The sections the contents lists start where their anchors are.
        const QList<THelpSection> sections = HelpSections(HelpPageSource(page));
        QVERIFY(!sections.isEmpty());
        QSet<QString> anchors;
        for (const THelpSection &section : sections) {
            // An anchor used twice would let a link name only one of the two sections, and the
            // CurrentSection() check below could not tell them apart.
            QVERIFY2(!anchors.contains(section.Anchor), qPrintable(section.Anchor));
            anchors << section.Anchor;
            window->ShowTopic(page, section.Anchor);
            QCOMPARE(window->CurrentSection(), section.Anchor);
        }
    }

    // A section opens with its heading at the top of the view (unless the page ends first).
    void sectionsOpenAtTheirHeading()
    {
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        // This first call makes the window, so that the browser pointer taken below serves for the
        // whole loop.
        help->ShowTopic({HelpStartPage(), QString()});
        TFormHelp *window = help->Window();
        QTextBrowser *browser = window->BrowserPage;
        for (const QString &page : HelpPageNames()) {
            for (const THelpSection &section : HelpSections(HelpPageSource(page))) {
                help->ShowTopic({page, section.Anchor});
                // Pending layout and scrolling must be done before the scroll bar and the top line
                // are read.
                QCoreApplication::processEvents();
                const QScrollBar *bar = browser->verticalScrollBar();
                // At the end of its range the bar cannot bring the heading any higher. A page that
                // fits the view has value and maximum both 0 and is skipped as well.
                if (bar->value() == bar->maximum())
                    continue;
                // The point is in the viewport's coordinates, just inside its top left corner, so
                // the block found is the first one in view.
                const QTextBlock top = browser->cursorForPosition(QPoint(4, 4)).block();
                QVERIFY2(top.text().trimmed() == section.Title,
                         qPrintable(page + QLatin1Char('#') + section.Anchor + QStringLiteral(": ")
                                    + top.text()));
            }
        }
    }

    // A unit stays on the line of its number, and a negative number has a minus sign.
    void typography_data() { everyPageOpens_data(); }

    void typography()
    {
        QFETCH(QString, page);
        // Matches an ordinary space or a line break between a digit and its unit, also when the
        // number closes a marked span: "5 мВ" and "5</span> мВ" are both caught. With a no-break
        // space in that place there is no match.
        static const QRegularExpression breakingUnit(
            QStringLiteral("\\d(</span>)?[ \\n](мВ|мс|кГц|дБ|%|1/мВ)"));
        // Only a hyphen after white space, "(" or ">" counts as a sign. " -5" is caught, while
        // "10-20" passes because a digit stands before the hyphen.
        static const QRegularExpression hyphenMinus(QStringLiteral("[\\s(>]-\\d"));
        TBenchController bench;
        bench.Bench().Generators[0].Kind = gkHarmonic;
        bench.Bench().Generators[0].Amplitude = 1.0;
        bench.Bench().Generators[0].Frequency = 1.0;
        // Both the written page and the box made by code are checked, as each has numbers of its
        // own. For "keys" the box is empty and the source alone counts.
        for (const QString &html : {HelpPageSource(page), LiveBoxHtml(page, bench)}) {
            const QRegularExpressionMatch unit = breakingUnit.match(html);
            QVERIFY2(!unit.hasMatch(), qPrintable(unit.captured(0)));
            const QRegularExpressionMatch minus = hyphenMinus.match(html);
            QVERIFY2(!minus.hasMatch(), qPrintable(minus.captured(0)));
        }
    }

    void everyLinkResolves()
    {
        // Counts the links checked, so that the test cannot pass merely because HelpLinks found
        // none.
        int links = 0;
        for (const QString &page : HelpPageNames()) {
            const QUrl base = HelpPageUrl(page);
            for (const QString &href : HelpLinks(HelpPageSource(page))) {
                // A relative link is resolved as a browser would do it: "#why" stays on its own
                // page, "rms.html#why" leads to another.
                const QUrl target = base.resolved(QUrl(href));
                const QString name = HelpPageName(target);
                QVERIFY2(!name.isEmpty(), qPrintable(page + QStringLiteral(": ") + href));
                // A link without a fragment needs only its page; one with a fragment must name an
                // anchor in the source of the target page, not of the page it stands on.
                if (!target.fragment().isEmpty()) {
                    QVERIFY2(HelpAnchors(HelpPageSource(name)).contains(target.fragment()),
                             qPrintable(page + QStringLiteral(": ") + href));
                }
                ++links;
            }
        }
        QVERIFY(links > 0);
    }

    void followingALinkOpensItsSection()
    {
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        help->ShowTopic({QStringLiteral("generators"), QString()});
        TFormHelp *window = help->Window();
        // A click on the link, where the browser lays it out.
        QTextBrowser *browser = window->BrowserPage;
        int at = -1;
        // The break below leaves only the inner loop; the test of at < 0 here ends the outer one.
        for (QTextBlock block = browser->document()->begin(); block.isValid() && at < 0;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().anchorHref() == QLatin1String("rms.html#why")) {
                    // One past the start puts the cursor within the link's text, not at its left
                    // edge, where a click could fall on the character before it. It also makes a
                    // found position at least 1, which the check after the loop relies on.
                    at = it.fragment().position() + 1;
                    break;
                }
            }
        }
        QVERIFY(at > 0);
        QTextCursor cursor(browser->document());
        cursor.setPosition(at);
        browser->setTextCursor(cursor);
        // Scrolling has to come before cursorRect(), which gives viewport coordinates: a rectangle
        // taken earlier would point to the wrong place once the view moves.
        browser->ensureCursorVisible();
        const QPoint point = browser->cursorRect().center();
        // The viewport is the widget that gets the mouse events. The click takes the browser's own
        // way of following links, with no call of ShowTopic.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(window->CurrentPage(), QStringLiteral("rms"));
        QCOMPARE(window->CurrentSection(), QStringLiteral("why"));
        QVERIFY(window->BrowserPage->toPlainText().contains(QStringLiteral("Правило отрезков")));
    }

    void searchFindsEachPageByAWordOfItsTitle_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("word");
        QTest::newRow("bench") << "bench" << "лабораторная";
        QTest::newRow("generators") << "generators" << "Генераторы";
        QTest::newRow("amplifier") << "amplifier" << "дискретизация";
        QTest::newRow("rms") << "rms" << "СКО";
        QTest::newRow("ipv") << "ipv" << "плотности";
        QTest::newRow("histogram") << "histogram" << "гистограмма";
        QTest::newRow("theory") << "theory" << "критерии";
        QTest::newRow("series") << "series" << "опытов";
        QTest::newRow("secondorder") << "secondorder" << "корреляционная";
        QTest::newRow("files") << "files" << "пакетный";
        QTest::newRow("keys") << "keys" << "клавиши";
        // The last three rows test how words are compared: capitals do not matter, "е" finds "ё",
        // and of two words both must be in the title.
        QTest::newRow("any case") << "series" << "ОПЫТОВ";
        QTest::newRow("ё as е") << "files" << "отчет";
        QTest::newRow("two words") << "secondorder" << "спектральная плотность";
    }

    void searchFindsEachPageByAWordOfItsTitle()
    {
        QFETCH(QString, page);
        QFETCH(QString, word);
        // Checks the row before the search: each of its words must be in the title, split by the
        // same HelpSearchWords. A failure here points to a changed title or a wrong row, not to
        // the window.
        for (const QString &w : HelpSearchWords(word))
            QVERIFY2(HelpSearchWords(HelpPageTitle(page)).contains(w), qPrintable(w));
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        help->ShowTopic({HelpStartPage(), QString()});
        TFormHelp *window = help->Window();
        // Setting the text is enough to refill the tree with the hits; no key is needed. Each top
        // item keeps its page name under Qt::UserRole.
        window->EditSearch->setText(word);
        QStringList listed;
        for (int i = 0; i < window->TreeContents->topLevelItemCount(); ++i)
            listed << window->TreeContents->topLevelItem(i)->data(0, Qt::UserRole).toString();
        QVERIFY2(listed.contains(page), qPrintable(listed.join(QLatin1Char(' '))));
        // A page with the words in its title comes first.
        QCOMPARE(listed.first(), page);
        // Opening a hit shows the page with the word selected.
        window->EditSearch->setFocus();
        // Return opens the expected page, which the check above has shown to be the first hit.
        QTest::keyClick(window->EditSearch, Qt::Key_Return);
        QCOMPARE(window->CurrentPage(), page);
        QVERIFY(window->BrowserPage->textCursor().hasSelection());
        // An empty search brings the contents back.
        window->EditSearch->clear();
        QCOMPARE(window->TreeContents->topLevelItemCount(), HelpPageNames().size());
    }

    void searchNeedsEveryWord()
    {
        const QList<QPair<QString, QString>> texts
            = {{QStringLiteral("rms"), QStringLiteral("правило отрезков и делитель")},
               {QStringLiteral("ipv"), QStringLiteral("окно уровня, отрезков много: отрезков")}};
        // Hits are ordered by the number of matches, not by the order of the texts: "отрезков"
        // stands twice in "ipv" and once in "rms", so "ipv" comes first although it is given
        // second.
        QCOMPARE(SearchHelpTexts(QStringLiteral("отрезков"), texts),
                 (QList<THelpHit> {{QStringLiteral("ipv"), 2}, {QStringLiteral("rms"), 1}}));
        // The count is the sum over the words: one "отрезков" and one "делитель" make 2 for "rms".
        // "ipv" has no "делитель" and drops out, however often the other word occurs.
        QCOMPARE(SearchHelpTexts(QStringLiteral("Отрезков делитель"), texts),
                 (QList<THelpHit> {{QStringLiteral("rms"), 2}}));
        QVERIFY(SearchHelpTexts(QStringLiteral("отрезков нигде"), texts).isEmpty());
        // A query of spaces has no words and gives no hits, rather than every page.
        QVERIFY(SearchHelpTexts(QStringLiteral("   "), texts).isEmpty());
    }

    void contentsListEveryPageAndSection()
    {
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        help->ShowTopic({QStringLiteral("ipv"), QStringLiteral("stop")});
        const QTreeWidget *tree = help->Window()->TreeContents;
        // With the counts equal, the index into HelpPageNames() below stays in range, and the loop
        // also checks the order of the pages.
        QCOMPARE(tree->topLevelItemCount(), HelpPageNames().size());
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = tree->topLevelItem(i);
            const QString page = HelpPageNames()[i];
            QCOMPARE(item->text(0), HelpPageTitle(page));
            QCOMPARE(item->childCount(), HelpSections(HelpPageSource(page)).size());
        }
        // The item of the section shown is the current one.
        QCOMPARE(tree->currentItem()->data(0, Qt::UserRole + 1).toString(),
                 QStringLiteral("stop"));
    }

    void workedExampleNumbersAreTheModels_data()
    {
        QTest::addColumn<QString>("page");
        for (const QString &page : modelPages())
            QTest::newRow(page.toLatin1()) << page;
    }

    void workedExampleNumbersAreTheModels()
    {
        QFETCH(QString, page);
        const QString source = HelpPageSource(page);
        // Marked numbers are taken from the whole page, so those quoted before the example are
        // compared too; the next check asks for at least one inside the example.
        const QList<QPair<QString, QString>> numbers = markedNumbers(source);
        QVERIFY2(!markedNumbers(exampleOf(source)).isEmpty(), "the example quotes no number");
        const auto &quantities = helptest::ExampleQuantities();
        for (const auto &[name, shown] : numbers) {
            const auto quantity = quantities.constFind(name);
            // A name in the page that the table lacks is a failure, so renaming a quantity means
            // changing both places.
            QVERIFY2(quantity != quantities.constEnd(), qPrintable(name));
            const double value = (*quantity)();
            // The value is written in the form of the text shown and the two texts are compared,
            // so the page's own digits set the precision and no tolerance is needed.
            QVERIFY2(helptest::FormatLike(shown, value) == shown,
                     qPrintable(QStringLiteral("%1: the page shows %2, the model gives %3")
                                    .arg(name, shown)
                                    .arg(value, 0, 'g', 10)));
        }
    }

    // Every other number of an example is one it sets: a generator's parameter, N, T, a seed.
    void examplesQuoteNoUncheckedNumber_data() { workedExampleNumbersAreTheModels_data(); }

    void examplesQuoteNoUncheckedNumber()
    {
        QFETCH(QString, page);
        static const QRegularExpression marked(
            QStringLiteral("<span\\s+data-q=\"[^\"]+\">[^<]*</span>"));
        QString example = exampleOf(HelpPageSource(page));
        // Marked numbers are left to workedExampleNumbersAreTheModels. A space takes their place
        // so that digits on either side do not join into a new number.
        example.replace(marked, QStringLiteral(" "));
        // A page without an entry gets an empty list, and then each number left in its example is
        // reported.
        const QStringList allowed = helptest::ExampleInputs().value(page);
        QStringList unchecked;
        for (const QString &number : numbersIn(HelpPlainText(example))) {
            // Numbers are compared as text, so "5" in the list does not allow "5,0" in the page.
            // All strays are gathered first, so one failure shows them together.
            if (!allowed.contains(number))
                unchecked << number;
        }
        QVERIFY2(unchecked.isEmpty(), qPrintable(unchecked.join(QLatin1Char(' '))));
    }

    void everyQuantityIsQuoted()
    {
        // The reverse of workedExampleNumbersAreTheModels: there each quoted name must be in the
        // table, here each name in the table must be quoted on some page.
        QSet<QString> quoted;
        for (const QString &page : HelpPageNames()) {
            for (const auto &[name, shown] : markedNumbers(HelpPageSource(page)))
                quoted << name;
        }
        for (auto it = helptest::ExampleQuantities().begin();
             it != helptest::ExampleQuantities().end(); ++it)
            QVERIFY2(quoted.contains(it.key()), qPrintable(it.key()));
    }

    // The series example's claim: every mean lies within 2 standard errors of the theory.
    void seriesExampleAgreesWithTheory()
    {
        const QString example = exampleOf(HelpPageSource(QStringLiteral("series")));
        // The sentence itself is looked for, so that the page's claim and the limit of 2.0 below
        // cannot drift apart unnoticed.
        QVERIFY(example.contains(QStringLiteral("меньше 2 стандартных ошибок")));
        // The quantities run the series; its biases come with it.
        QVERIFY(helptest::ExampleQuantities().value(QStringLiteral("series.rms-sd-10000"))() > 0);
        QVERIFY(helptest::SeriesLargestBias() < 2.0);
    }

    void numbersAsThePagesWriteThem_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("significant");
        QTest::addColumn<QString>("text");
        // The digits asked for are significant ones: 0.0151204 with 3 gives "0,0151", as leading
        // zeros do not count, and 249.995 with 4 gives "250,0". Digits before the comma are not
        // rounded away, so 50000 with 3 stays "50000". A tiny value stops at seven decimals, and
        // the minus goes when only zeros are left.
        QTest::newRow("three digits") << 1.22532 << 3 << "1,23";
        QTest::newRow("trailing zero kept") << 1.0004 << 3 << "1,00";
        QTest::newRow("negative") << -1.49864 << 3 << "\u22121,50";
        QTest::newRow("small") << 0.0151204 << 3 << "0,0151";
        QTest::newRow("large") << 249.995 << 4 << "250,0";
        QTest::newRow("whole") << 50000.0 << 3 << "50000";
        QTest::newRow("zero") << 0.0 << 3 << "0";
        QTest::newRow("rounds to zero: no sign") << -1e-12 << 3 << "0,0000000";
        QTest::newRow("not a number") << std::nan("") << 3 << "—";
    }

    void numbersAsThePagesWriteThem()
    {
        QFETCH(double, value);
        QFETCH(int, significant);
        QFETCH(QString, text);
        QCOMPARE(HelpNumber(value, significant), text);
    }

    void liveBoxesShowTheBenchNow()
    {
        TBenchController bench;
        TGenerator &g1 = bench.Bench().Generators[0];
        g1.Kind = gkUniformNoise;
        g1.Sigma = 1.0;
        // Taken after the generator is set, so the values expected below belong to this noise.
        const TBenchTheory &theory = CurrentTheory(bench);
        const QString generators = HelpPlainText(LiveBoxHtml(QStringLiteral("generators"), bench));
        // The page's text as searched: no-break spaces read as spaces.
        QVERIFY2(generators.contains(QStringLiteral("шум с равномерным распределением, СКО 1 мВ")),
                 qPrintable(generators));
        // The expected text is built from the theory with HelpNumber, so these checks fix which
        // value the box shows and with how many digits, not a literal number.
        QVERIFY(generators.contains(HelpNumber(theory.Moments.Sd, 4) + QStringLiteral(" мВ")));
        QVERIFY(generators.contains(HelpNumber(theory.RmsReading, 4)));
        QVERIFY(generators.contains(QStringLiteral("эксцесс ")
                                    + HelpNumber(theory.Moments.ExcessKurtosis, 3)));
        const QString ipv = HelpPlainText(LiveBoxHtml(QStringLiteral("ipv"), bench));
        QVERIFY(ipv.contains(HelpNumber(theory.ExpectedPdf(0.0, 0.1), 4)));
        QVERIFY(ipv.contains(QStringLiteral("45000")));
        // Before a run, after it, and after a change.
        const auto readings = [&bench] {
            return HelpPlainText(LiveBoxHtml(QStringLiteral("bench"), bench));
        };
        QVERIFY(readings().contains(QStringLiteral("пуска ещё не было")));
        bench.RunBench();
        QVERIFY(readings().contains(QStringLiteral("СКО ") + bench.RmsReadingText()
                                    + QStringLiteral(" мВ")));
        // No parameter is changed here: the mark alone must make the box say that the bench was
        // changed.
        bench.MarkResultsStale();
        QVERIFY(readings().contains(QStringLiteral("установка изменена")));
        QVERIFY(LiveBoxHtml(QStringLiteral("keys"), bench).isEmpty());
    }

    // The page shown follows the bench: a run renews its box at once.
    void thePageShownFollowsTheBench()
    {
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        help->ShowTopic({QStringLiteral("bench"), QString()});
        const QTextBrowser *browser = help->Window()->BrowserPage;
        QVERIFY(browser->toPlainText().contains(QStringLiteral("пуска ещё не было")));
        form->Controller().RunBench();
        // Read straight after the run, with neither ShowTopic nor processEvents in between, so the
        // box must have been renewed by the run itself.
        QVERIFY(browser->toPlainText().contains(QStringLiteral("СКО ")
                                                + form->Controller().RmsReadingText()));
    }
};

SB_REGISTER_TEST(TestHelpPages);
#include "tst_helppages.moc"
