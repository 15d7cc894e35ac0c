#include "Mnemonics.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <set>
#include <vector>

namespace {

constexpr QLatin1Char Amp('&');
const QString KeeperName = QStringLiteral("MnemonicKeeper");

// Positions in text of the characters that are shown, and the mnemonic if there is one.
struct TScan
{
    std::vector<qsizetype> shown;
    qsizetype mnemonic = -1;
};

TScan scan(const QString &text)
{
    TScan result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == Amp && i + 1 < text.size()) {
            // "&&" shows one "&"; the first single "&" marks the character after it.
            if (text[i + 1] != Amp && result.mnemonic < 0)
                result.mnemonic = i + 1;
            result.shown.push_back(i + 1);
            ++i;
        } else if (text[i] != Amp) {
            result.shown.push_back(i);
        }
    }
    return result;
}

QChar key(QChar ch)
{
    return ch.toLower();
}

// Candidate positions: the digits of the first number in the text (an item numbered "Г10"
// or "2 файл" is reached by its own number), then the letters and digits that begin a word,
// then the others.
std::vector<qsizetype> candidates(const QString &text, const TScan &s)
{
    std::vector<qsizetype> number, first, rest;
    bool wordStart = true;
    bool numberDone = false;
    for (const qsizetype at : s.shown) {
        const QChar ch = text[at];
        const bool digit = ch.isDigit();
        if (!numberDone && !number.empty() && !digit)
            numberDone = true;
        if (digit && !numberDone) {
            number.push_back(at);
            wordStart = false;
            continue;
        }
        if (!ch.isLetterOrNumber()) {
            wordStart = true;
            continue;
        }
        (wordStart ? first : rest).push_back(at);
        wordStart = false;
    }
    number.insert(number.end(), first.begin(), first.end());
    number.insert(number.end(), rest.begin(), rest.end());
    return number;
}

class TMnemonicKeeper : public QObject
{
public:
    explicit TMnemonicKeeper(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    void assignAll()
    {
        for (QMenuBar *bar : m_window->findChildren<QMenuBar *>())
            AssignMnemonics(bar->actions());
        for (QMenu *menu : m_window->findChildren<QMenu *>())
            watch(menu);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (watched == m_window)
                assignAll();
            // Items a menu's own handlers added as it opened, after the pass above.
            else if (auto *menu = qobject_cast<QMenu *>(watched))
                watch(menu);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QMenu *menu)
    {
        // The toolkit's own menus (a menu bar's overflow) list items of other menus.
        if (menu->objectName().startsWith(QLatin1String("qt_")))
            return;
        AssignMnemonics(menu->actions());
        if (m_watched.insert(menu).second) {
            QPointer<QMenu> guarded(menu);
            connect(menu, &QMenu::aboutToShow, this, [this, guarded] {
                if (guarded)
                    watch(guarded);
            });
            connect(menu, &QObject::destroyed, this, [this, menu] { m_watched.erase(menu); });
            menu->installEventFilter(this);
        }
        for (QAction *action : menu->actions()) {
            if (QMenu *sub = action->menu())
                watch(sub);
        }
    }

    QWidget *m_window;
    std::set<const QObject *> m_watched;
};

} // namespace

QString WithoutMnemonic(const QString &text)
{
    const TScan s = scan(text);
    QString shown;
    shown.reserve(qsizetype(s.shown.size()));
    for (const qsizetype at : s.shown)
        shown += text[at];
    return shown;
}

QChar MnemonicOf(const QString &text)
{
    const TScan s = scan(text);
    return s.mnemonic < 0 ? QChar() : key(text[s.mnemonic]);
}

void AssignMnemonics(const QList<QAction *> &items)
{
    std::set<char16_t> taken;
    for (const QAction *action : items) {
        const QChar m = action->isSeparator() ? QChar() : MnemonicOf(action->text());
        if (!m.isNull())
            taken.insert(m.unicode());
    }
    for (QAction *action : items) {
        const QString text = action->text();
        if (action->isSeparator() || text.isEmpty())
            continue;
        const TScan s = scan(text);
        if (s.mnemonic >= 0)
            continue;
        for (const qsizetype at : candidates(text, s)) {
            if (taken.insert(key(text[at]).unicode()).second) {
                QString marked = text;
                marked.insert(at, Amp);
                action->setText(marked);
                break;
            }
        }
    }
}

void InstallMnemonics(QWidget *window)
{
    // The keeper has no meta-object of its own: it is found by its name.
    if (!window || window->findChild<QObject *>(KeeperName, Qt::FindDirectChildrenOnly))
        return;
    auto *keeper = new TMnemonicKeeper(window);
    keeper->setObjectName(KeeperName);
    keeper->assignAll();
}

QString HintWithShortcut(const QString &hint, const QKeySequence &key)
{
    return hint + QStringLiteral(" (") + key.toString(QKeySequence::NativeText)
        + QStringLiteral(")");
}
