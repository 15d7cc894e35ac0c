/*
 * Builds the help window and ties together its contents tree, search field and page browser. A
 * choice in the tree, the home button or a caller leads to ShowTopic, which sets the browser's
 * source; the browser takes the page's HTML from the fill function through loadResource, and its
 * sourceChanged signal brings the tree's current item into step. Links and history change the
 * source inside the browser and reach the tree by the same signal. Typing a query swaps the
 * contents for search hits, and m_searchWords is empty just while the contents are listed. Size
 * and splitter state are saved when the window hides and read back in the constructor.
 */
#include "HelpWindow.h"

#include "HelpKeys.h"
#include "HelpPages.h"
#include "Mnemonics.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The buttons, their tooltips and KeyRows share these constants, so a key changed here changes in
// all three.
const QKeySequence BackKey(Qt::ALT | Qt::Key_Left);
const QKeySequence ForwardKey(Qt::ALT | Qt::Key_Right);
const QKeySequence HomeKey(Qt::ALT | Qt::Key_Home);
const QString BackText = QStringLiteral("Назад");
const QString ForwardText = QStringLiteral("Вперёд");
const QString HomeText = QStringLiteral("Начальная страница");
const QString SearchText = QStringLiteral("Поиск по всем страницам");
const QString EscapeText = QStringLiteral("Очистить поиск, затем закрыть окно");

const QString SizeKey = QStringLiteral("help/size");
const QString SplitterKey = QStringLiteral("help/splitter");
// An item that can be opened has its page name under PageRole; only section items also have an
// anchor under SectionRole. A role that was not set reads as an empty string, which openItem takes
// as nothing to open for a page and as the top of the page for a section.
constexpr int PageRole = Qt::UserRole;
constexpr int SectionRole = Qt::UserRole + 1;

// QSettings cannot be copied, so the object must be returned as an unnamed temporary, which is
// built directly in the caller's place.
QSettings settings()
{
    return QSettings(QStringLiteral("signalbench"), QStringLiteral("signalbench"));
}

// The look of the pages: one place for their fonts, formulas, examples and boxes.
const QString PageStyle = QStringLiteral(
    "body { font-family: 'Liberation Sans', 'Arial', sans-serif; font-size: 10pt; }"
    "h1 { font-size: 15pt; margin-bottom: 6px; }"
    "h2 { font-size: 12pt; margin-top: 14px; margin-bottom: 4px; }"
    "p.formula { font-family: 'Liberation Serif', 'Times New Roman', serif; font-size: 12pt;"
    " margin-left: 28px; margin-top: 6px; margin-bottom: 6px; }"
    "p.livehead { margin-top: 0px; }"
    "table.grid { border-collapse: collapse; border-color: #b8b8b8; }"
    "code { font-family: 'Liberation Mono', monospace; }");

QToolButton *toolButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                        const QString &tip, const QKeySequence &key)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setShortcut(key);
    button->setToolTip(HintWithShortcut(tip, key));
    return button;
}

} // namespace

THelpBrowser::THelpBrowser(TFill fill, QWidget *parent)
    : QTextBrowser(parent)
    , m_fill(std::move(fill))
{
    setObjectName(QStringLiteral("BrowserPage"));
    // The default style sheet affects only HTML set after it, so it has to be in place before the
    // first page is loaded.
    document()->setDefaultStyleSheet(PageStyle);
    // The manual has no link that leaves it.
    setOpenExternalLinks(false);
}

// Page requests go to the fill function by name. A URL that names no page gives an empty document
// and does not fall through to the base class, which would look for a file; other resource types,
// such as images, do go there.
QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::HtmlResource) {
        const QString page = HelpPageName(name);
        if (!page.isEmpty())
            return m_fill(page);
        return QString();
    }
    return QTextBrowser::loadResource(type, name);
}

// The order matters: the browser must exist before the event filter is installed, because
// eventFilter uses BrowserPage, and before fillContents, which ends by reading the browser's
// source. restoreSize comes last, since it needs the finished splitter.
TFormHelp::TFormHelp(THelpBrowser::TFill fill, THelpBrowser::TFill searchText, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_searchText(std::move(searchText))
{
    setObjectName(QStringLiteral("FormHelp"));
    setWindowTitle(QStringLiteral("Справка"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto *bar = new QHBoxLayout;
    ButtonBack = toolButton(this, "ButtonBack", QStyle::SP_ArrowBack, BackText, BackKey);
    ButtonForward
        = toolButton(this, "ButtonForward", QStyle::SP_ArrowForward, ForwardText, ForwardKey);
    ButtonHome = toolButton(this, "ButtonHome", QStyle::SP_DirHomeIcon, HomeText, HomeKey);
    EditSearch = new QLineEdit(this);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    EditSearch->setPlaceholderText(QStringLiteral("Поиск по справке"));
    EditSearch->setClearButtonEnabled(true);
    EditSearch->setToolTip(HintWithShortcut(QStringLiteral("Страницы, где есть все слова"),
                                            QKeySequence(QKeySequence::Find)));
    bar->addWidget(ButtonBack);
    bar->addWidget(ButtonForward);
    bar->addWidget(ButtonHome);
    bar->addSpacing(8);
    bar->addWidget(EditSearch, 1);
    layout->addLayout(bar);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    TreeContents = new QTreeWidget(Splitter);
    TreeContents->setObjectName(QStringLiteral("TreeContents"));
    TreeContents->setHeaderHidden(true);
    TreeContents->setColumnCount(1);
    TreeContents->setMinimumWidth(160);
    BrowserPage = new THelpBrowser(std::move(fill), Splitter);
    Splitter->addWidget(TreeContents);
    Splitter->addWidget(BrowserPage);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    // First-run widths, 310 for the tree and 980 - 310 = 670 for the page; restoreSize replaces
    // them when a splitter state was saved. With the stretch factors above, extra width goes to
    // the page.
    Splitter->setSizes({310, DefaultWidth - 310});
    layout->addWidget(Splitter, 1);

    // The browser reports only changes of its history, so the buttons start disabled to match the
    // empty one.
    ButtonBack->setEnabled(false);
    ButtonForward->setEnabled(false);
    connect(ButtonBack, &QToolButton::clicked, BrowserPage, &QTextBrowser::backward);
    connect(ButtonForward, &QToolButton::clicked, BrowserPage, &QTextBrowser::forward);
    connect(ButtonHome, &QToolButton::clicked, this, [this] { ShowTopic(HelpStartPage()); });
    connect(BrowserPage, &QTextBrowser::backwardAvailable, ButtonBack, &QWidget::setEnabled);
    connect(BrowserPage, &QTextBrowser::forwardAvailable, ButtonForward, &QWidget::setEnabled);
    connect(BrowserPage, &QTextBrowser::sourceChanged, this, &TFormHelp::followSource);
    // Wheel turns and clicks on the text arrive at the viewport, keys at the browser, and drags of
    // the scroll bar at the bar itself. All three are watched, so that each way of moving through
    // the page releases the kept section.
    BrowserPage->viewport()->installEventFilter(this);
    BrowserPage->installEventFilter(this);
    BrowserPage->verticalScrollBar()->installEventFilter(this);
    connect(TreeContents, &QTreeWidget::itemActivated, this, &TFormHelp::openItem);
    connect(TreeContents, &QTreeWidget::itemClicked, this, &TFormHelp::openItem);
    connect(EditSearch, &QLineEdit::textChanged, this, &TFormHelp::Search);
    // Enter opens the first item listed, so a search needs no mouse. The item that says nothing
    // was found has no page, and openItem ignores it.
    connect(EditSearch, &QLineEdit::returnPressed, this, [this] {
        if (QTreeWidgetItem *first = TreeContents->topLevelItem(0))
            openItem(first);
    });
    auto *find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        EditSearch->setFocus();
        EditSearch->selectAll();
    });
    // The shortcut works only once the action belongs to a widget; added to the window, it acts
    // wherever the focus is inside it.
    addAction(find);

    fillContents();
    restoreSize();
}

// The flag is true for the commands that have a button and false for the search and Escape rows.
// Key names are in the platform's native form.
QList<TKeyRow> TFormHelp::KeyRows()
{
    const auto text
        = [](const QKeySequence &key) { return key.toString(QKeySequence::NativeText); };
    return {{BackText, text(BackKey), true},
            {ForwardText, text(ForwardKey), true},
            {HomeText, text(HomeKey), true},
            {SearchText, text(QKeySequence(QKeySequence::Find)), false},
            {EscapeText, text(QKeySequence(Qt::Key_Escape)), false}};
}

// A missing or unreadable size comes back invalid and, like one under 400 by 300, gives way to the
// default. The result is then cut to the primary screen: with 1024 by 600 available the limit is
// 1008 by 552, so 980 by 680 becomes 980 by 552. The position is not stored; the window is centred
// instead.
void TFormHelp::restoreSize()
{
    QSize size = settings().value(SizeKey).toSize();
    if (!size.isValid() || size.width() < 400 || size.height() < 300)
        size = QSize(DefaultWidth, DefaultHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Room for the frame the window manager adds.
        size = size.boundedTo(area.size() - QSize(16, 48));
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    resize(size);
    const QByteArray splitter = settings().value(SplitterKey).toByteArray();
    if (!splitter.isEmpty())
        Splitter->restoreState(splitter);
}

// Closing hides the window, so this also covers Escape and the title bar's close button.
void TFormHelp::hideEvent(QHideEvent *event)
{
    QSettings store = settings();
    store.setValue(SizeKey, size());
    store.setValue(SplitterKey, Splitter->saveState());
    QWidget::hideEvent(event);
}

void TFormHelp::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Escape counts. With text in the search field the first press clears it, which
    // brings the contents back through textChanged, and the second closes the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!EditSearch->text().isEmpty())
            EditSearch->clear();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormHelp::fillContents()
{
    // Deletes the items, so no item pointer may be kept across a call to this method or to Search.
    TreeContents->clear();
    for (const QString &page : HelpPageNames()) {
        auto *item = new QTreeWidgetItem(TreeContents, {HelpPageTitle(page)});
        item->setData(0, PageRole, page);
        item->setToolTip(0, item->text(0));
        for (const THelpSection &section : HelpSections(HelpPageSource(page))) {
            auto *child = new QTreeWidgetItem(item, {section.Title});
            child->setData(0, PageRole, page);
            child->setData(0, SectionRole, section.Anchor);
            child->setToolTip(0, section.Title);
        }
    }
    // The new items have no current one yet; this marks the page that is still shown in the
    // browser.
    followSource(BrowserPage->source());
}

void TFormHelp::Search(const QString &query)
{
    m_searchWords = HelpSearchWords(query);
    if (m_searchWords.isEmpty()) {
        fillContents();
        return;
    }
    // The plain texts are made once and kept for the life of the window, so later keystrokes
    // search without building the pages again.
    if (m_texts.isEmpty()) {
        for (const QString &page : HelpPageNames())
            m_texts << qMakePair(page, HelpPlainText(m_searchText(page)));
    }
    TreeContents->clear();
    const QList<THelpHit> hits = SearchHelpTexts(query, m_texts);
    for (const THelpHit &hit : hits) {
        auto *item = new QTreeWidgetItem(
            TreeContents, {QStringLiteral("%1 (%2)").arg(HelpPageTitle(hit.Page)).arg(hit.Count)});
        item->setData(0, PageRole, hit.Page);
    }
    if (hits.isEmpty()) {
        auto *none = new QTreeWidgetItem(TreeContents, {QStringLiteral("Ничего не найдено")});
        // Without flags the item can be neither selected nor activated.
        none->setFlags(Qt::NoItemFlags);
    }
}

// Opens the item's page and, during a search, selects the match. The words become one pattern
// joined by white space: for "белый шум" it is "б[её]лый\s+шум". Other characters are escaped, so
// "c++" is searched literally.
void TFormHelp::openItem(QTreeWidgetItem *item)
{
    const QString page = item ? item->data(0, PageRole).toString() : QString();
    if (page.isEmpty())
        return;
    ShowTopic(page, item->data(0, SectionRole).toString());
    if (!m_searchWords.isEmpty()) {
        // The first place of the whole query, or else of its first word, selected, so the
        // student sees where it is; е finds ё too.
        const auto find = [this](const QStringList &words) {
            QString pattern;
            for (const QString &word : words) {
                if (!pattern.isEmpty())
                    pattern += QStringLiteral("\\s+");
                for (const QChar ch : word) {
                    pattern += ch == QChar(0x0435) ? QStringLiteral("[\u0435\u0451]")
                                                   : QRegularExpression::escape(QString(ch));
                }
            }
            // find starts at the cursor, so each attempt, the fallback to the first word included,
            // must begin from the top of the page.
            BrowserPage->moveCursor(QTextCursor::Start);
            return BrowserPage->find(
                QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
        };
        if (!find(m_searchWords))
            find({m_searchWords.first()});
    }
}

void TFormHelp::ShowTopic(const QString &page, const QString &section)
{
    // The page shown is made again, so that its values are those of the moment; then the
    // browser only moves to the section.
    if (CurrentPage() == page)
        BrowserPage->reload();
    BrowserPage->setSource(HelpPageUrl(page, section));
    // Set after the source has changed. An empty section switches the keeping off, so resizing
    // then leaves the scroll position alone.
    m_keptSection = section;
}

// The page is laid out anew whenever the view changes its size: the window manager's final
// size of a window just shown, a scroll bar that appears. Until the student moves through the
// page, the section asked for stays at the top.
bool TFormHelp::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == BrowserPage->viewport() && !m_keptSection.isEmpty()) {
            // The filter runs before the viewport handles its resize, so the scroll is put off
            // until the event loop runs again. The section is checked anew because a key, a click
            // or a step in the history may have come in between.
            QTimer::singleShot(0, this, [this] {
                if (!m_keptSection.isEmpty() && CurrentSection() == m_keptSection)
                    BrowserPage->scrollToAnchor(m_keptSection);
            });
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_keptSection.clear();
        break;
    default:
        break;
    }
    // The base class lets the event pass, so watched widgets still receive what was only observed
    // here.
    return QWidget::eventFilter(watched, event);
}

QString TFormHelp::CurrentPage() const
{
    return HelpPageName(BrowserPage->source());
}

QString TFormHelp::CurrentSection() const
{
    return BrowserPage->source().fragment();
}

// Rebuilds the page and puts the scroll bar back to its old value, which Qt limits to the new
// range if the page became shorter. Before a page has been shown there is nothing to do.
void TFormHelp::Reload()
{
    if (CurrentPage().isEmpty())
        return;
    QScrollBar *bar = BrowserPage->verticalScrollBar();
    const int at = bar->value();
    BrowserPage->reload();
    bar->setValue(at);
}

// The item of the page shown is the current one of the contents.
void TFormHelp::followSource(const QUrl &url)
{
    const QString page = HelpPageName(url);
    for (int i = 0; i < TreeContents->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = TreeContents->topLevelItem(i);
        if (item->data(0, PageRole).toString() != page)
            continue;
        // The page item stands in when no section has the URL's fragment. Search hits have no
        // children, so there it is always the page item.
        QTreeWidgetItem *current = item;
        for (int c = 0; c < item->childCount(); ++c) {
            if (item->child(c)->data(0, SectionRole).toString() == url.fragment())
                current = item->child(c);
        }
        const QSignalBlocker blocker(TreeContents);
        TreeContents->setCurrentItem(current);
        return;
    }
}
