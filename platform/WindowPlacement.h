// Where windows go on the desktop: a window that leaves the maximized state takes its design
// size centred on its screen, never larger than the screen's available area; windows that the
// window manager minimized come back when the program is activated; the width a window needs
// for the window manager to show its whole title.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// A window of client size design with frame margins frame (left, top, right, bottom) centred
// in area; the whole frame fits inside area. The client rectangle.
QRect CentredGeometry(QSize design, const QMargins &frame, const QRect &area);

// From now on window's normal state is the design size centred on its screen the first time it
// is entered, and is cut to the screen's available area whenever it would be larger.
void KeepNormalGeometry(QWidget *window, QSize design);

// The width a title bar needs to show title whole: the title in the bold variant of the
// desktop's font, and the frame's icon, buttons and margins as the common window managers'
// themes draw them.
int TitleBarWidth(const QString &title);

// Restores every shown top-level window that is minimized, the main windows first, and
// activates the modal one; also done whenever the application becomes active.
void RestoreMinimizedWindows();
void RestoreMinimizedWindowsOnActivation();
