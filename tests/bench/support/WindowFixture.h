// What the main-window tests share: the application's windows created as at start-up, with
// the splash closed so that the screen cursor is free, and released after each test.
#pragma once

#include "Forms.h"
#include "HelloUnit.h"
#include "SetupCommands.h"
#include "Startup.h"
#include "Unit1.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

namespace benchtest {

// Starts the windows; the splash is closed unless it is kept for the test. The question
// whether to save the bench's changes is answered "Не сохранять" unless a test answers it.
inline TForm1 *StartWindows(bool keepSplash = false)
{
    SetSaveChangesHook([](QWidget *, const QString &) { return TSaveChangesAnswer::Discard; });
    CreateApplicationWindows();
    TForm1 *form = Forms().Form1;
    if (!keepSplash && form->HelloForm())
        form->HelloForm()->FormClick();
    return form;
}

// Gives the scroll area the size of the room the schematic has, as on a real screen.
inline void SetScrollAreaSize(TForm1 *form, int width, int height)
{
    form->ScrollBox1->resize(width, height);
}

inline void StopWindows()
{
    DestroyApplicationWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace benchtest
