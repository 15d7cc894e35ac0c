#include "DialogSupport.h"

#include "EditFloatUnit.h"
#include "Messages.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace {

const QString NoBreakSpace = QStringLiteral("\u00a0");

// A field without limits of its own, to read and write numbers as the given field does.
class TNumberProbe
{
public:
    explicit TNumberProbe(const TEditFloat *like)
    {
        m_probe.SetGFormat(like->GetGFormat());
        m_probe.SetMax(std::numeric_limits<double>::max());
        m_probe.SetMin(-std::numeric_limits<double>::max());
    }

    TEditFloat &Field() { return m_probe; }

private:
    TEditFloat m_probe;
};

} // namespace

QColor WindowColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor MenuColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Window);
}

void SetFieldColour(QWidget *field, const QColor &colour)
{
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    field->setPalette(palette);
}

void SetFieldOn(QWidget *field, bool on)
{
    field->setEnabled(on);
    SetFieldColour(field, on ? WindowColour() : MenuColour());
}

QString PlainTextOf(const QPlainTextEdit *memo)
{
    QString text = memo->document()->toRawText();
    for (QChar &ch : text) {
        if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator)
            ch = QLatin1Char('\n');
    }
    return text;
}

QWidget *MainWindowFor(const QWidget *dialog)
{
    if (QWidget *parent = dialog->parentWidget())
        return parent->window();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != dialog && widget->isVisible() && qobject_cast<QMainWindow *>(widget))
            return widget;
    }
    return nullptr;
}

TFieldCommit CommitField(TEditFloat *field)
{
    TNumberProbe probe(field);
    probe.Field().setText(field->text());
    const bool readable = probe.Field().TextToVal();
    const double typed = probe.Field().GetVal();
    TFieldCommit commit;
    commit.Changed = field->GetModify();
    if (!readable)
        commit.Correction = fcUnreadable;
    else if (typed < field->GetMin())
        commit.Correction = fcBelowMin;
    else if (typed > field->GetMax())
        commit.Correction = fcAboveMax;
    return commit;
}

QString FieldNumberText(const TEditFloat *field, double value)
{
    TNumberProbe probe(field);
    probe.Field().SetVal(value);
    return probe.Field().text();
}

QString CorrectionMessage(const TEditFloat *field, TFieldCorrection correction, const QString &unit)
{
    const QString withUnit = unit.isEmpty() ? QString() : NoBreakSpace + unit;
    const QString set = field->text() + withUnit;
    switch (correction) {
    case fcAboveMax:
        return QCoreApplication::translate("TBenchDialog",
                                           "Допустимо не больше %1; установлено %2.")
            .arg(FieldNumberText(field, field->GetMax()) + withUnit, set);
    case fcBelowMin:
        return QCoreApplication::translate("TBenchDialog",
                                           "Допустимо не меньше %1; установлено %2.")
            .arg(FieldNumberText(field, field->GetMin()) + withUnit, set);
    case fcUnreadable:
        return QCoreApplication::translate("TBenchDialog",
                                           "Нужно число от %1 до %2; установлено %3.")
            .arg(FieldNumberText(field, field->GetMin()),
                 FieldNumberText(field, field->GetMax()) + withUnit, set);
    case fcNone:
        break;
    }
    return {};
}

bool CommitFieldWithMessage(TEditFloat *field, const QString &unit)
{
    const TFieldCommit commit = CommitField(field);
    if (commit.Correction != fcNone)
        ShowMessage(CorrectionMessage(field, commit.Correction, unit));
    return commit.Changed;
}

TBenchDialog::TBenchDialog(QWidget *parent, int clientWidth, int clientHeight, TBorder border)
    : QDialog(parent)
    , m_border(border)
    , m_designWidth(clientWidth)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (border == bdCloseBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setModal(true);
    setFixedSize(clientWidth, clientHeight);
    // The layouts are measured for an 8-point sans serif of 96 dpi; a larger system font
    // would clip the captions.
    QFont small = font();
    small.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    small.setPixelSize(11);
    setFont(small);
    // Group captions sit on the frame's top edge, as the layouts expect: the first control of a
    // group is placed just under the caption's middle, not under a caption row of its own.
    // A style sheet stops the dialog's font from reaching its children, so it names it again.
    setStyleSheet(QStringLiteral(
        "QWidget { font-family: \"Liberation Sans\", \"Arial\"; font-size: 11px; }"
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 6px; padding: 0px 2px; }"));
}

void TBenchDialog::SetDefaultButton(QPushButton *button)
{
    m_defaultButton = button;
    if (button)
        button->setDefault(true);
}

void TBenchDialog::RestoreOnCancel()
{
    m_restoreOnCancel = true;
}

void TBenchDialog::done(int result)
{
    if (result == Rejected && m_restoreOnCancel) {
        // A cancel takes nothing of what was typed: no commit, no correction message.
        restoreControls();
    } else if (QWidget *focused = focusWidget()) {
        // Closing takes the focus from the field being edited, so its text is committed as on
        // any other focus loss before the dialog's closing handler reads it.
        for (const TWatchedField &watched : m_fields) {
            if (watched.field == focused && watched.exit)
                watched.exit();
        }
    }
    FormClose();
    QDialog::done(result);
}

void TBenchDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        fitTitle();
        centreOnMainWindow();
        FormShow();
        if (m_restoreOnCancel)
            keepControls();
    }
    QDialog::showEvent(event);
}

void TBenchDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_border != bdNoIcons || !isMinimized())
        return;
    // A window manager may minimize it all the same; the main window, which it blocks, goes
    // too, and activating the program brings both back.
    if (QWidget *host = MainWindowFor(this); host && !host->isMinimized())
        host->setWindowState(host->windowState() | Qt::WindowMinimized);
}

void TBenchDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // A dialog with a close box is left as by "Отмена"; one with only "Готово" as by it.
        if (m_border == bdCloseBox)
            reject();
        else if (m_defaultButton)
            m_defaultButton->click();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On a button Enter presses it. In a field (which has committed its text on the key
        // going down) it presses the default button; a multi-line text takes it as a new line.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        else if (m_defaultButton && m_defaultButton->isEnabled()
                 && !qobject_cast<QPlainTextEdit *>(focusWidget()))
            m_defaultButton->click();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

// A title wider than the dialog widens it, with the controls centred in the new width; the
// dialog's own width stands wherever the title fits.
void TBenchDialog::fitTitle()
{
    const int width = std::max(m_designWidth, TitleBarWidth(windowTitle()));
    const int shift = (width - m_designWidth) / 2;
    if (width == this->width() && shift == m_titleShift)
        return;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            child->move(child->pos() + QPoint(shift - m_titleShift, 0));
    }
    m_titleShift = shift;
    setFixedSize(width, height());
}

void TBenchDialog::keepControls()
{
    m_controlsAtShow.clear();
    for (QWidget *w : findChildren<QWidget *>()) {
        TControlState state {
            w,  w->isEnabled(), w->palette().color(QPalette::Active, QPalette::Base), {}, 0.0,
            -1, false};
        if (auto *field = qobject_cast<TEditFloat *>(w)) {
            state.Text = field->text();
            state.Value = field->GetVal();
        } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
            state.Text = line->text();
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            state.Text = PlainTextOf(memo);
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            state.Index = list->currentIndex();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w);
                   button && button->isCheckable()) {
            state.Checked = button->isChecked();
        } else {
            continue;
        }
        m_controlsAtShow.push_back(state);
    }
    KeepCancelState();
}

void TBenchDialog::restoreControls()
{
    for (const TControlState &state : m_controlsAtShow) {
        QWidget *w = state.Control;
        if (auto *field = qobject_cast<TEditFloat *>(w)) {
            field->SetVal(state.Value);
            if (field->text() != state.Text)
                field->setText(state.Text);
        } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
            line->setText(state.Text);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            memo->setPlainText(state.Text);
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            list->setCurrentIndex(state.Index);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // An exclusive radio button is only ever switched on: its group follows.
            if (state.Checked || !button->autoExclusive())
                button->setChecked(state.Checked);
        }
    }
    // Last, over whatever the controls' own handlers did above.
    for (const TControlState &state : m_controlsAtShow) {
        state.Control->setEnabled(state.Enabled);
        if (qobject_cast<QLineEdit *>(state.Control)
            || qobject_cast<QPlainTextEdit *>(state.Control))
            SetFieldColour(state.Control, state.Base);
    }
    RestoreCancelState();
}

void TBenchDialog::WatchField(TEditFloat *field, std::function<void()> exit,
                              std::function<void(int key)> keyDown)
{
    m_fields.push_back({field, exit});
    connect(field, &TEditFloat::Exit, this, std::move(exit));
    connect(field, &TEditFloat::KeyDown, this,
            [keyDown = std::move(keyDown)](int key, Qt::KeyboardModifiers) {
                keyDown(TEditFloat::IsEnterKey(key) ? KeyEnter : key);
            });
}

void TBenchDialog::centreOnMainWindow()
{
    const QWidget *host = MainWindowFor(this);
    const QRect area
        = host ? host->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isEmpty())
        return;
    // move() places the frame; the frame's size is known once the window has been shown.
    const QSize frame = frameGeometry().size();
    move(area.topLeft()
         + QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2));
}
