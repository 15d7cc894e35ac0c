/*
 * Paints the title picture and runs the splash window around it. From construction until closing
 * the window holds three things: a running timer, an application-wide event filter and one
 * override cursor. The timeout, a click and the showing of another window all go through close()
 * and closeEvent() to FormClose(), which gives the three back. The destructor calls it as well,
 * and a flag makes the second call do nothing.
 */
#include "HelloUnit.h"

#include "ImageControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <numbers>
#include <random>

namespace {

QFont titleFont(int pixels, bool bold, bool italic)
{
    QFont font(QStringLiteral("Liberation Serif"));
    // The size is in pixels, not points, so the text fits the fixed picture whatever the screen's
    // font resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// A harmonic with Gaussian noise on it, from a fixed seed of its own: the picture is the same
// at every start and the bench's random source is left untouched.
void noisyTrace(QPainter &p, const QRectF &r)
{
    std::minstd_rand engine(20240131);
    std::normal_distribution<double> noise(0.0, 0.12);
    QPainterPath path;
    constexpr int steps = 260;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double y = 0.55 * std::sin(2 * std::numbers::pi * 2.5 * t) + noise(engine);
        // A value of 1 reaches the top of r, minus because y grows downwards. With r 94 high, the
        // harmonic's peak of 0.55 lies about 26 pixels above the centre; nothing clips larger
        // noise.
        const QPointF pt(r.left() + t * r.width(), r.center().y() - 0.5 * r.height() * y);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xa8), 1.4));
    p.drawPath(path);
}

} // namespace

QImage DrawTitlePicture()
{
    QImage picture(THelloForm::ClientWidth, THelloForm::ClientHeight, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient background(0, 0, 0, picture.height());
    background.setColorAt(0, QColor(0xf4, 0xf7, 0xfb));
    background.setColorAt(1, QColor(0xdc, 0xe6, 0xf2));
    p.fillRect(picture.rect(), background);
    p.setPen(QPen(QColor(0x2b, 0x3f, 0x5c), 2));
    // Moving the rectangle in by 1 puts the whole 2-pixel stroke inside the picture; on the edge
    // itself half of it would be cut off.
    p.drawRect(QRectF(picture.rect()).adjusted(1, 1, -1, -1));

    const QColor ink(0x1b, 0x2a, 0x41);
    p.setPen(ink);
    p.setFont(titleFont(17, false, true));
    p.drawText(QRectF(0, 22, picture.width(), 24), Qt::AlignCenter,
               QStringLiteral("Лабораторная работа"));
    p.setFont(titleFont(30, true, false));
    p.drawText(QRectF(0, 52, picture.width(), 80), Qt::AlignCenter,
               QStringLiteral("Исследование\nслучайных сигналов"));

    // A small oscillogram: axes, a dotted grid and the trace.
    const QRectF screen(40, 150, 320, 110);
    p.fillRect(screen, Qt::white);
    p.setPen(QPen(QColor(0xb0, 0xbc, 0xcc), 1, Qt::DotLine));
    // Only inner lines are drawn, at y = 177.5, 205 and 232.5; the frame supplies the outer ones.
    for (int k = 1; k < 4; ++k) {
        const double y = screen.top() + k * screen.height() / 4;
        p.drawLine(QPointF(screen.left(), y), QPointF(screen.right(), y));
    }
    for (int k = 1; k < 8; ++k) {
        const double x = screen.left() + k * screen.width() / 8;
        p.drawLine(QPointF(x, screen.top()), QPointF(x, screen.bottom()));
    }
    noisyTrace(p, screen.adjusted(6, 8, -6, -8));
    // The frame comes after the grid and trace so that it covers the ends of the grid lines.
    p.setPen(QPen(ink, 1.5));
    p.drawRect(screen);

    p.setFont(titleFont(13, false, true));
    p.drawText(QRectF(0, 266, picture.width(), 24), Qt::AlignCenter,
               QStringLiteral("СКО, плотность вероятности, гистограмма"));
    return picture;
}

THelloForm::THelloForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("HelloForm"));
    setWindowTitle(QStringLiteral("Заставка"));
    // Closing also deletes the object, so it must be created with new, and a pointer to it must
    // not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ClientWidth, ClientHeight);

    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, ClientWidth, ClientHeight);
    Image1->SetCenter(true);
    Image1->SetPicture(DrawTitlePicture());
    Image1->setCursor(Qt::BusyCursor);
    connect(Image1, &TImage::clicked, this, &THelloForm::FormClick);

    Timer1 = new QTimer(this);
    Timer1->setInterval(ShowTime);
    connect(Timer1, &QTimer::timeout, this, &THelloForm::Timer1Timer);

    // With no primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    // This comes last because it starts Timer1 and lets events of other objects reach the filter.
    FormCreate();
}

THelloForm::~THelloForm()
{
    // Released without having been closed (the program ends first): the cursor still returns.
    FormClose();
}

void THelloForm::FormCreate()
{
    // Override cursors form a stack, so this call needs exactly one matching restore; m_cursorSet
    // records that it is still due.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_cursorSet = true;
    Timer1->start();
    qApp->installEventFilter(this);
}

// Another window of the program coming up (a dialog, the task, a message box) closes the
// splash, which stays on top and would cover it; the main window it belongs to, menus and tool
// tips do not.
bool THelloForm::eventFilter(QObject *watched, QEvent *event)
{
    // The widget check comes before the cast below, since the filter sees events of objects that
    // are not widgets.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(watched);
        const Qt::WindowType type = widget->windowType();
        const bool window = type == Qt::Window || type == Qt::Dialog;
        // Without a parent, host is null and no window is exempt: the main window's appearance
        // closes the splash too.
        const QWidget *host = parentWidget() ? parentWidget()->window() : nullptr;
        if (window && widget->isWindow() && widget != host)
            close();
    }
    // The event goes on to its receiver. Deletion on close is deferred, so the object still exists
    // here after close().
    return QWidget::eventFilter(watched, event);
}

void THelloForm::Timer1Timer()
{
    // The timer repeats by default, so it is stopped at its first timeout.
    Timer1->stop();
    close();
}

void THelloForm::FormClick()
{
    close();
}

// Image1 covers the window and keeps left presses, reporting a click on release; a press of
// another button passes through it to here and closes the splash at once.
void THelloForm::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    FormClick();
}

void THelloForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void THelloForm::FormClose()
{
    // A second call must not pop an override cursor that someone else has set.
    if (!m_cursorSet)
        return;
    qApp->removeEventFilter(this);
    m_cursorSet = false;
    Timer1->stop();
    QApplication::restoreOverrideCursor();
}
