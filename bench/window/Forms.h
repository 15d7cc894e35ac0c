// The windows of the application, created at start-up (and the main window's first paint) and
// kept until the program ends; each window and feature reaches the others through these
// references (nullptr until created).
#pragma once

#include <array>

class TForm1;
class TFormAmplifier;
class TDiagramIncrease;
class TFormGenerator;
class TFormInd;
class TFormTurn;
class TFormIPV;
class TFormGist;

struct TForms
{
    TForm1 *Form1 = nullptr;
    TFormAmplifier *FormAmplifier = nullptr;
    TDiagramIncrease *DiagramIncrease = nullptr;
    TFormTurn *FormTurn = nullptr;
    TFormIPV *FormIPV = nullptr;
    TFormGist *FormGist = nullptr;
    // Created by the main window at its first paint.
    std::array<TFormGenerator *, 10> FormGenerators {};
    TFormInd *FormIndIPV = nullptr;
    TFormInd *FormIndRMS = nullptr;
    TDiagramIncrease *DiagramHistogram = nullptr;
};

TForms &Forms();
