// The main window's commands that show the oscilloscope and build the histogram, and the
// second-order views beside them.
#include "Unit1.h"

#include "ImageControl.h"
#include "SecondOrderViews.h"
#include "Views.h"

#include <QAction>
#include <QToolButton>

void TForm1::connectViewCommands()
{
    connect(Image(14), &TImage::clicked, this, &TForm1::Image14Click);
    connect(MenuOscilloscope, &QAction::triggered, this, &TForm1::Image14Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
    connect(MenuHistogram, &QAction::triggered, this, &TForm1::SpeedButton5Click);
    AddSecondOrderViews(*this);
}

void TForm1::Image14Click()
{
    ShowOscilloscope();
}

void TForm1::SpeedButton5Click()
{
    BuildHistogram();
}
