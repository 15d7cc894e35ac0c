// The help window: the contents on the left (the pages with their sections, or the pages a
// search found), the page on the right with its links, back and forward; non-modal, one for the
// program, resizable, its size kept in the user's settings from one start to the next.
#pragma once

#include <QTextBrowser>
#include <QWidget>

#include <functional>

class QLineEdit;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// A browser of the manual's pages: a page is asked of the fill function each time it is shown,
// so its live values are those of the moment.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    using TFill = std::function<QString(const QString &page)>;

    THelpBrowser(TFill fill, QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    TFill m_fill;
};

struct TKeyRow;

class TFormHelp : public QWidget
{
    Q_OBJECT

public:
    // fill gives a page as shown; searchText its text as searched (without live values).
    TFormHelp(THelpBrowser::TFill fill, THelpBrowser::TFill searchText, QWidget *parent = nullptr);

    static constexpr int DefaultWidth = 980;
    static constexpr int DefaultHeight = 680;

    // The window's own commands with their keys, as its buttons and the keyboard page show them.
    static QList<TKeyRow> KeyRows();

    // Shows the page at its section (the top when section is empty).
    void ShowTopic(const QString &page, const QString &section = QString());
    QString CurrentPage() const;
    QString CurrentSection() const;
    // Lists the pages that hold every word of query in place of the contents; an empty query
    // brings the contents back.
    void Search(const QString &query);
    // The page again with the values of the moment, at the same place.
    void Reload();

    QToolButton *ButtonBack = nullptr;
    QToolButton *ButtonForward = nullptr;
    QToolButton *ButtonHome = nullptr;
    QLineEdit *EditSearch = nullptr;
    QTreeWidget *TreeContents = nullptr;
    THelpBrowser *BrowserPage = nullptr;
    QSplitter *Splitter = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillContents();
    void openItem(QTreeWidgetItem *item);
    void followSource(const QUrl &url);
    void restoreSize();

    THelpBrowser::TFill m_searchText;
    QList<QPair<QString, QString>> m_texts; // page → its text, made at the first search
    QStringList m_searchWords;
    QString m_keptSection; // the section kept at the top until the student moves on
};
