// The pages of the built-in manual: their list in the order of the contents, their HTML as
// shipped in the program's resources (registered on first use), their sections, links and
// anchors, and a search over their text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The page names in the order of the contents; a page is the resource help/<name>.html.
QStringList HelpPageNames();
// The page the help opens on.
QString HelpStartPage();

// qrc:/help/<name>.html, with #section when one is given.
QUrl HelpPageUrl(const QString &name, const QString &section = QString());
// The page name of a help URL, empty when the URL names no page of the manual.
QString HelpPageName(const QUrl &url);

// The page's HTML as shipped, with its placeholders ({{live}}, {{keys}}); empty for no page.
QString HelpPageSource(const QString &name);
// The text of its <h1>.
QString HelpPageTitle(const QString &name);

struct THelpSection
{
    QString Anchor;
    QString Title;

    bool operator==(const THelpSection &) const = default;
};

// The <h2> headings of a page's HTML, each with the anchor it starts with.
QList<THelpSection> HelpSections(const QString &html);
// The targets of its links (href values), and the anchors it defines (<a name>).
QStringList HelpLinks(const QString &html);
QStringList HelpAnchors(const QString &html);

// The text of a piece of HTML as the browser shows it.
QString HelpPlainText(const QString &html);

// One page that holds every word of a query: how often the words occur in it.
struct THelpHit
{
    QString Page;
    int Count = 0;

    bool operator==(const THelpHit &) const = default;
};

// Pages whose title and text hold every word of query (case and ё/е ignored), those with the
// words in their title first, then by how often the words occur. texts: page name → its text.
QList<THelpHit> SearchHelpTexts(const QString &query, const QList<QPair<QString, QString>> &texts);
// The words of a query as they are searched for.
QStringList HelpSearchWords(const QString &query);
