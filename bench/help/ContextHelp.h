// Context help: the page and section of the manual that tell about a window of the bench or a
// hot spot of the schematic, and the application's event filter that answers F1 in a dialog or
// a plot window (and the "?" of a title bar), Shift+F1 on a control, and the hot spots' tool
// tips — all without the windows knowing of the help.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;
class TCommandRegistry;

struct THelpTopic
{
    QString Page;
    QString Section;

    bool operator==(const THelpTopic &) const = default;
};

// A window about to be shown modal to the whole application becomes modal to its own window
// hierarchy instead: it still blocks the main window and the windows between, but not the help
// window, which has no parent. Windows without a parent keep their modality.
void KeepHelpReachable(QWidget *window);

// The topic of a window: a dialog or plot window of the bench by what it is, a window it owns
// (a message box, a file dialog) by its owner, the start page for any other.
THelpTopic TopicForWindow(const QWidget *window);
// The topic of hot spot Image2 … Image16 of the schematic; the start page for another number.
THelpTopic TopicForHotSpot(int imageNumber);

// A hot spot's tool tip as shown: its hint, then the line that names the key of the help.
QString HotSpotToolTip(const QString &hint);

class TContextHelp : public QObject
{
    Q_OBJECT

public:
    using TShowTopic = std::function<void(const THelpTopic &topic)>;

    // Filters the application's events while it lives; show opens the help at a topic. The
    // hot spots are those of the registry's window.
    TContextHelp(TCommandRegistry &commands, TShowTopic show, QObject *parent = nullptr);
    ~TContextHelp() override;

    // The windows that take F1 themselves (the help and its companions).
    void AddOwnWindow(QWidget *window);
    // The hot spot under the pointer (its image number), 0 when there is none.
    int HotSpotUnderPointer() const { return m_hotSpot; }
    // Gives the dialogs and plot windows of the bench the title bar's "?" and their controls
    // the "Что это?" texts; done once the main window has created them, and for every dialog
    // made later.
    void PrepareWindows();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyPress(QObject *watched, QKeyEvent *event);
    bool isOwnWindow(const QWidget *window) const;
    void showFor(const QWidget *window);
    void prepareLater(QObject *child);

    TCommandRegistry &m_commands;
    TShowTopic m_show;
    QHash<const QObject *, int> m_hotSpots;
    int m_hotSpot = 0;
    QList<QPointer<QWidget>> m_ownWindows;
};
