/*
 * Maps page names to resource URLs and back, reads and caches the pages' HTML, and picks headings,
 * links and anchors out of it with regular expressions. HelpPageNames is the single list of valid
 * pages: HelpPageName and HelpPageSource reject any name that is not in it. The search normalizes
 * the query and the texts alike, and takes page titles from the cached source while the caller
 * supplies the texts.
 */
#include "HelpPages.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>

// The resource is registered when the manual is first opened, not at start-up.
static void registerHelpResource()
{
    // The static's initializer runs once, however often this is called. Q_INIT_RESOURCE must not
    // be used inside a namespace, so this function has to stay outside the unnamed one below.
    static const bool registered = [] {
        Q_INIT_RESOURCE(HelpPages);
        return true;
    }();
    (void)registered;
}

namespace {

const QString PagePrefix = QStringLiteral("/help/");
const QString PageSuffix = QStringLiteral(".html");

QString normalized(QString text)
{
    text = text.toLower();
    // Runs after lowercasing, so this one replacement covers Ё too: "Объём" becomes "объем".
    text.replace(QChar(0x0451), QChar(0x0435)); // ё → е
    return text;
}

} // namespace

QStringList HelpPageNames()
{
    return {QStringLiteral("bench"),  QStringLiteral("generators"), QStringLiteral("amplifier"),
            QStringLiteral("rms"),    QStringLiteral("ipv"),        QStringLiteral("histogram"),
            QStringLiteral("theory"), QStringLiteral("series"),     QStringLiteral("secondorder"),
            QStringLiteral("files"),  QStringLiteral("keys")};
}

QString HelpStartPage()
{
    return QStringLiteral("bench");
}

QUrl HelpPageUrl(const QString &name, const QString &section)
{
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(PagePrefix + name + PageSuffix);
    if (!section.isEmpty())
        url.setFragment(section);
    return url;
}

QString HelpPageName(const QUrl &url)
{
    // path() leaves out the fragment, so "qrc:/help/rms.html#x" still yields "rms".
    const QString path = url.path();
    if (url.scheme() != QLatin1String("qrc") || !path.startsWith(PagePrefix)
        || !path.endsWith(PageSuffix))
        return {};
    const QString name
        = path.mid(PagePrefix.size(), path.size() - PagePrefix.size() - PageSuffix.size());
    return HelpPageNames().contains(name) ? name : QString();
}

QString HelpPageSource(const QString &name)
{
    static QHash<QString, QString> sources;
    // Only a successful read is stored. An unknown name or a file that fails to open gives an
    // empty string and is tried again on the next call.
    if (const auto kept = sources.constFind(name); kept != sources.constEnd())
        return *kept;
    if (!HelpPageNames().contains(name))
        return {};
    registerHelpResource();
    QFile file(QLatin1Char(':') + PagePrefix + name + PageSuffix);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return sources[name] = QString::fromUtf8(file.readAll());
}

QString HelpPageTitle(const QString &name)
{
    static const QRegularExpression heading(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = heading.match(HelpPageSource(name));
    return match.hasMatch() ? HelpPlainText(match.captured(1)).trimmed() : QString();
}

QList<THelpSection> HelpSections(const QString &html)
{
    // Only headings whose anchor comes directly after the opening tag, whitespace aside, are
    // matched; an <h2> without one does not appear among the sections. The lazy group stops at the
    // first closing tag, so neighbouring headings do not merge.
    static const QRegularExpression heading(
        QStringLiteral("<h2[^>]*>\\s*<a name=\"([^\"]+)\"></a>(.*?)</h2>"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<THelpSection> sections;
    for (const QRegularExpressionMatch &match : heading.globalMatch(html))
        sections.append({match.captured(1), HelpPlainText(match.captured(2)).trimmed()});
    return sections;
}

QStringList HelpLinks(const QString &html)
{
    // Other attributes may come before href, but the value must be in double quotes. An empty href
    // still adds an empty entry.
    static const QRegularExpression link(QStringLiteral("<a\\s[^>]*href=\"([^\"]*)\""));
    QStringList links;
    for (const QRegularExpressionMatch &match : link.globalMatch(html))
        links << match.captured(1);
    return links;
}

QStringList HelpAnchors(const QString &html)
{
    static const QRegularExpression anchor(QStringLiteral("<a\\s[^>]*name=\"([^\"]*)\""));
    QStringList anchors;
    for (const QRegularExpressionMatch &match : anchor.globalMatch(html))
        anchors << match.captured(1);
    return anchors;
}

QString HelpPlainText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QStringList HelpSearchWords(const QString &query)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Skipping empty parts makes a blank query an empty list, which SearchHelpTexts relies on.
    return normalized(query).split(spaces, Qt::SkipEmptyParts);
}

QList<THelpHit> SearchHelpTexts(const QString &query, const QList<QPair<QString, QString>> &texts)
{
    const QStringList words = HelpSearchWords(query);
    // Without this return a blank query would match every page, because all starts as true and no
    // word would clear it.
    if (words.isEmpty())
        return {};
    struct TRanked
    {
        THelpHit Hit;
        bool InTitle = false;
    };
    std::vector<TRanked> ranked;
    for (const auto &[page, text] : texts) {
        const QString title = normalized(HelpPageTitle(page));
        const QString body = normalized(text);
        int count = 0;
        bool all = true;
        bool inTitle = true;
        for (const QString &word : words) {
            // Matches are substrings, not whole words, so a word's stem also finds its inflected
            // forms.
            const int occurs = static_cast<int>(body.count(word));
            // A word found only in the title keeps the page among the hits but adds nothing to its
            // count.
            all = all && (occurs > 0 || title.contains(word));
            inTitle = inTitle && title.contains(word);
            count += occurs;
        }
        if (all)
            ranked.push_back({{page, count}, inTitle});
    }
    // A page with all words in its title and 2 occurrences comes before one with 7 occurrences in
    // the text alone. The stable sort leaves ties in the order of texts.
    std::stable_sort(ranked.begin(), ranked.end(), [](const TRanked &a, const TRanked &b) {
        if (a.InTitle != b.InTitle)
            return a.InTitle;
        return a.Hit.Count > b.Hit.Count;
    });
    QList<THelpHit> hits;
    for (const TRanked &r : ranked)
        hits << r.Hit;
    return hits;
}
