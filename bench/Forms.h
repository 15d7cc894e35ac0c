// The windows of the application, created at start-up and kept until the program ends; each
// window reaches the others through these references (nullptr until created).
#pragma once

class TForm1;
class TFormAmplifier;
class TDiagramIncrease;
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
};

TForms &Forms();
