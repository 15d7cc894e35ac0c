/*
 * Maps windows and hot spots to help topics and answers the help keys through one event filter on
 * the whole application. An F1 press goes from eventFilter to keyPress and showFor, which picks a
 * topic and hands it to the m_show callback. Enter and Leave events keep m_hotSpot, the hot spot
 * under the pointer, and both the shortcut override and showFor read it, so F1 over an instrument
 * opens that instrument's topic. Dialogs are fitted out by PrepareWindows, when they are added to
 * the main window, and when they are shown.
 */
#include "ContextHelp.h"

#include "CommandRegistry.h"
#include "DiagramIncreaseUnit.h"
#include "Forms.h"
#include "Generator.h"
#include "HelpPages.h"
#include "UnitAmplifier.h"
#include "UnitGenerator.h"
#include "UnitGist.h"
#include "UnitIPV.h"
#include "UnitInd.h"
#include "UnitTurn.h"
#include "WhatsThisTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QToolTip>
#include <QWhatsThis>
#include <QWindow>

namespace {

THelpTopic topic(const char *page, const char *section = "")
{
    return {QString::fromLatin1(page), QString::fromLatin1(section)};
}

// A kind without a section of its own, gkOff among them, leads to the general section on kinds.
THelpTopic generatorTopic(int kind)
{
    switch (kind) {
    case gkHarmonic:
        return topic("generators", "harmonic");
    case gkUniformNoise:
        return topic("generators", "uniform");
    case gkGaussNoise:
        return topic("generators", "gauss");
    default:
        return topic("generators", "kinds");
    }
}

// The windows of the bench the application keeps, by their place in Forms().
bool formTopic(const QWidget *window, THelpTopic &found)
{
    // The table is built anew at each call because it copies the pointers in Forms(), and those
    // can still be null; null entries are skipped.
    const TForms &forms = Forms();
    const struct
    {
        const QWidget *Window;
        THelpTopic Topic;
    } known[] = {
        {forms.FormAmplifier, topic("amplifier", "gain")},
        {forms.DiagramIncrease, topic("amplifier", "oscilloscope")},
        {forms.FormTurn, topic("amplifier", "sampling")},
        {forms.FormIPV, topic("ipv", "window")},
        {forms.FormGist, topic("histogram", "dialog")},
        {forms.FormIndIPV, topic("ipv", "indicator")},
        {forms.FormIndRMS, topic("rms", "indicator")},
        {forms.DiagramHistogram, topic("histogram", "window")},
    };
    for (const auto &entry : known) {
        if (entry.Window && entry.Window == window) {
            found = entry.Topic;
            return true;
        }
    }
    for (const TFormGenerator *dialog : forms.FormGenerators) {
        if (dialog && dialog == window) {
            // The topic follows the kind selected in the box at this moment, applied or not. The
            // index is used directly as a kind, so the items must stand in the order of the gk
            // values.
            found = generatorTopic(dialog->ComboBox1->currentIndex());
            return true;
        }
    }
    return false;
}

// The windows that features make, by their object names.
bool namedTopic(const QWidget *window, THelpTopic &found)
{
    // Built once and keyed by object name: a window whose name changes here or where it is made no
    // longer matches, and TopicForWindow goes on to its owner.
    static const QHash<QString, THelpTopic> named = {
        {QStringLiteral("FormCorrelation"), topic("secondorder", "correlation")},
        {QStringLiteral("DiagramCorrelation"), topic("secondorder", "correlation")},
        {QStringLiteral("FormSpectrum"), topic("secondorder", "spectrum")},
        {QStringLiteral("DiagramSpectrum"), topic("secondorder", "spectrum")},
        {QStringLiteral("FormStatistics"), topic("theory", "statistics")},
        {QStringLiteral("FormSeries"), topic("series", "dialog")},
        {QStringLiteral("SeriesProgress"), topic("series", "dialog")},
        {QStringLiteral("FormSeriesResults"), topic("series", "results")},
        {QStringLiteral("DiagramSeries"), topic("series", "results")},
        {QStringLiteral("FormTask"), topic("files", "task")},
        {QStringLiteral("FormSetupProperties"), topic("files", "task")},
        {QStringLiteral("FormReportTitle"), topic("files", "report")},
        {QStringLiteral("FormVariants"), topic("files", "teacher")},
        {QStringLiteral("FormWorkCheck"), topic("files", "teacher")},
    };
    const auto at = named.constFind(window->objectName());
    if (at == named.constEnd())
        return false;
    found = *at;
    return true;
}

// The keypad flag is ignored, but other modifiers must match exactly, so Ctrl+F1 is neither F1 nor
// Shift+F1.
bool isF1(const QKeyEvent *key, Qt::KeyboardModifiers modifiers)
{
    return key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == modifiers;
}

} // namespace

// Climbs from window to owner window until one has a topic. A message box opened over FormGist has
// none itself, so it gets the "dialog" section of "histogram". A null window gives the start page.
THelpTopic TopicForWindow(const QWidget *window)
{
    for (const QWidget *w = window ? window->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        THelpTopic found;
        if (formTopic(w, found) || namedTopic(w, found))
            return found;
    }
    return {HelpStartPage(), QString()};
}

// Only a top-level, application-modal window with a parent is changed. Once changed it no longer
// meets the test, so a repeated call at the next show does nothing.
void KeepHelpReachable(QWidget *window)
{
    if (!window || !window->isWindow() || !window->parentWidget()
        || window->windowModality() != Qt::ApplicationModal)
        return;
    window->setWindowModality(Qt::WindowModal);
    // A window already made keeps the modality it was made with unless told again.
    if (QWindow *handle = window->windowHandle())
        handle->setModality(Qt::WindowModal);
}

// Image2 to Image11 stand for FormGenerators 0 to 9, so image 5 is entry 3. Here the kind comes
// from the generator itself, not from the dialog's box; with no dialog or no generator it counts
// as gkOff.
THelpTopic TopicForHotSpot(int imageNumber)
{
    if (imageNumber >= 2 && imageNumber <= 11) {
        const TFormGenerator *dialog = Forms().FormGenerators[imageNumber - 2];
        const TGenerator *generator = dialog ? dialog->Generator() : nullptr;
        return generatorTopic(generator ? generator->Kind : gkOff);
    }
    switch (imageNumber) {
    case 12:
        return topic("amplifier", "gain");
    case 13:
        return topic("ipv", "window");
    case 14:
        return topic("amplifier", "oscilloscope");
    case 15:
        return topic("ipv", "indicator");
    case 16:
        return topic("rms", "indicator");
    default:
        return {HelpStartPage(), QString()};
    }
}

QString HotSpotToolTip(const QString &hint)
{
    return hint + QStringLiteral("\nF1 — справка");
}

TContextHelp::TContextHelp(TCommandRegistry &commands, TShowTopic show, QObject *parent)
    : QObject(parent)
    , m_commands(commands)
    , m_show(std::move(show))
{
    setObjectName(QStringLiteral("ContextHelp"));
    // The images must be in the window by now, as they are looked up only here; a missing one is
    // skipped. The numbers start at 2, which leaves 0 free to mean no hot spot.
    for (int number = 2; number <= 16; ++number) {
        if (QObject *image
            = commands.Window()->findChild<QWidget *>(QStringLiteral("Image%1").arg(number)))
            m_hotSpots.insert(image, number);
    }
    qApp->installEventFilter(this);
}

// The filter comes off while the members it reads still exist.
TContextHelp::~TContextHelp()
{
    qApp->removeEventFilter(this);
}

// Kept as guarded pointers: a window destroyed later turns into a null entry, which isOwnWindow
// passes over.
void TContextHelp::AddOwnWindow(QWidget *window)
{
    m_ownWindows << window;
}

bool TContextHelp::isOwnWindow(const QWidget *window) const
{
    for (const QPointer<QWidget> &own : m_ownWindows) {
        if (own && own == window)
            return true;
    }
    return false;
}

// The hot spot counts only when F1 came from the main window; in a dialog the pointer's place has
// no say.
void TContextHelp::showFor(const QWidget *window)
{
    if (window == m_commands.Window() && m_hotSpot)
        m_show(TopicForHotSpot(m_hotSpot));
    else
        m_show(TopicForWindow(window));
}

void TContextHelp::PrepareWindows()
{
    const TForms &forms = Forms();
    QList<QWidget *> windows {forms.FormAmplifier, forms.DiagramIncrease, forms.FormTurn,
                              forms.FormIPV,       forms.FormGist,        forms.FormIndIPV,
                              forms.FormIndRMS,    forms.DiagramHistogram};
    for (TFormGenerator *dialog : forms.FormGenerators)
        windows << dialog;
    for (QWidget *window : windows) {
        if (!window)
            continue;
        ApplyWhatsThis(window);
        // Changing the flags of a visible window hides it, so a window already on screen is left
        // as it is.
        if (!window->isVisible())
            window->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    }
}

// A dialog is complete only once its constructor has returned: it is looked at from the event
// loop, and only while it is hidden (a window's flags are set before it is mapped).
void TContextHelp::prepareLater(QObject *child)
{
    // The child may be deleted before the event loop gets to it; the guarded pointer is then null
    // and the cast gives nothing. With this as the timer's context, the call is dropped if the
    // help goes first.
    QPointer<QObject> guarded(child);
    QTimer::singleShot(0, this, [guarded] {
        auto *dialog = qobject_cast<QDialog *>(guarded.data());
        if (!dialog || dialog->isVisible())
            return;
        dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    });
}

// Returning true ends the key press here. Key events also come for the QWindow behind a widget;
// those fail the cast and pass on, so the press is answered once it reaches a widget. Own windows
// are let through first, because they handle F1 themselves.
bool TContextHelp::keyPress(QObject *watched, QKeyEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    QWidget *window = widget->window();
    if (isOwnWindow(window))
        return false;
    if (isF1(event, Qt::NoModifier)) {
        event->accept();
        showFor(window);
        return true;
    }
    if (isF1(event, Qt::ShiftModifier)) {
        // Looks from the focused control up through its parents, so a control without a text of
        // its own shows that of the nearest container, but never one from beyond the window.
        for (QWidget *w = QApplication::focusWidget(); w && w->window() == window;
             w = w->parentWidget()) {
            if (!w->whatsThis().isEmpty()) {
                event->accept();
                QWhatsThis::showText(w->mapToGlobal(w->rect().center()), w->whatsThis(), w);
                return true;
            }
        }
    }
    return false;
}

// Only the events answered here return true; the others are just observed and go on to their
// receiver.
bool TContextHelp::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Over a hot spot, F1 tells about its instrument instead of opening the contents.
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // Accepting the override makes Qt deliver F1 as an ordinary key press instead of firing
        // the menu's shortcut. That press then arrives in keyPress, and showFor opens the hot
        // spot's topic.
        if (m_hotSpot && widget && widget->window() == m_commands.Window()
            && isF1(key, Qt::NoModifier)) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
        return keyPress(watched, static_cast<QKeyEvent *>(event));
    // The event does not say which window's "?" was clicked, so the active modal window is taken,
    // else the active one. In the main window the asking pointer works as usual.
    case QEvent::EnterWhatsThisMode: {
        // The "?" of a title bar: the dialog's page instead of the pointer that asks.
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            window = QApplication::activeWindow();
        if (window && window != m_commands.Window() && !isOwnWindow(window)) {
            // The event still goes on to its receiver after this, so the mode is left from the
            // event loop, once that is done.
            QTimer::singleShot(0, this, [] { QWhatsThis::leaveWhatsThisMode(); });
            m_show(TopicForWindow(window));
        }
        return false;
    }
    case QEvent::Enter:
        if (const auto at = m_hotSpots.constFind(watched); at != m_hotSpots.constEnd())
            m_hotSpot = *at;
        return false;
    case QEvent::Leave:
        // Clears only the spot being left. If the pointer's Enter on image 13 came before the
        // Leave of image 12, 13 stays. Any other object gives 0, which changes nothing.
        if (m_hotSpots.value(watched) == m_hotSpot)
            m_hotSpot = 0;
        return false;
    // The help line is added only as the tip is shown; the image's own tip stays the bare hint.
    case QEvent::ToolTip: {
        const auto at = m_hotSpots.constFind(watched);
        auto *image = qobject_cast<QWidget *>(watched);
        if (at == m_hotSpots.constEnd() || !image || image->toolTip().isEmpty())
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), HotSpotToolTip(image->toolTip()), image);
        return true;
    }
    case QEvent::Show:
        // Sent before the window is mapped, so its modality still counts.
        if (auto *window = qobject_cast<QDialog *>(watched)) {
            KeepHelpReachable(window);
            ApplyWhatsThis(window);
        }
        return false;
    case QEvent::ChildAdded:
        // Only direct children of the main window pass here; a dialog with another parent still
        // gets its texts at the Show event.
        if (watched == m_commands.Window())
            prepareLater(static_cast<QChildEvent *>(event)->child());
        return false;
    default:
        return false;
    }
}
