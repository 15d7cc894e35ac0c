// One data series of a plot: samples on a uniform argument grid (an array the caller owns and
// keeps alive) or a function of the argument, with what the plot needs to draw it. Free of any
// toolkit header; messages go through a replaceable sink (the plot routes them to a box).
#pragma once

#include "Color.h"
#include "Interp.h"
#include "Mathlib.h"

#include <functional>
#include <string>

enum KEEPER_TYPE : unsigned char {
    kpAnalog = 0,
    kpDiscret = 1,
    kpRadio = 2,
    kpAnalogPeriodic = 3,
    kpDiscretPeriodic = 4,
    kpRadioPeriodic = 5,
    kpHistogram = 6
};

enum KEEPER_SOURCE : unsigned char { ksConstant, ksFunction, ksSamples };

enum KEEPER_SYMMETRY : unsigned char { smNone = 0, smEven = 1, smOdd = 2 };

// How a series looks where the plot leaves the program (exports and the report): an estimate
// solid, a theory dashed, a fitted law dash-dotted, an expected estimate dotted. The screen
// draws every series with its own colour and pen whatever its look.
enum KEEPER_LOOK : unsigned char { klEstimate, klTheory, klLaw, klExpected };

// Receives every message of the series (UTF-8); returns the previous sink. Without a sink the
// messages go to the standard error stream.
using TKeeperMessageSink = std::function<void(const std::string &text)>;
TKeeperMessageSink SetKeeperMessageSink(TKeeperMessageSink sink);

class TKeeper
{
public:
    TKeeper() = default;
    ~TKeeper();
    TKeeper(const TKeeper &) = delete;
    TKeeper &operator=(const TKeeper &) = delete;

    void Clear();
    bool Init(int count, double xmin, double xmax);
    // The array is referenced, not copied: it must outlive every read and drawing.
    void InitSamples(const double *samples, int count, double xmin, double xmax);
    void InitFunction(KeeperFunction f, int count, double xmin, double xmax);

    double GetSample(int index) const;
    double GetAnalogValue(double x) const;
    double GetDiscretValue(int n);

    void Show() { FVisible = true; }
    void Hide() { FVisible = false; }
    bool GetShow() const { return FVisible; }
    void SetColor(TColor color) { FColor = color; }
    TColor GetColor() const { return FColor; }
    void SetHistogram() { FType = kpHistogram; }
    KEEPER_TYPE GetType() const { return FType; }
    int GetPenWidth() const { return FPenWidth; }
    double GetXmin() const { return FXmin; }
    double GetXmax() const { return FXmax; }
    double GetYmin() const { return FYmin; }
    double GetYmax() const { return FYmax; }
    double GetStep() const { return FStep; }
    int GetCount() const { return FCount; }
    KEEPER_SOURCE GetSource() const { return FSource; }
    // The array of a sampled series, nullptr for any other.
    const double *GetSamples() const { return FSource == ksSamples ? FSamples : nullptr; }
    bool GetOutOfRange() const { return FOutOfRange; }
    bool GetMarkers() const { return (FHideOutMarkers && FOutOfRange) ? false : FMarkers; }

    // What the series is, for the legend of exports and for the columns of data files; a view
    // sets them when it loads the series, and loading the values keeps them.
    void SetLook(KEEPER_LOOK look) { FLook = look; }
    KEEPER_LOOK GetLook() const { return FLook; }
    // The legend's text (UTF-8); a series without one has no line in the legend.
    void SetLegend(const std::string &text) { FLegend = text; }
    const std::string &GetLegend() const { return FLegend; }
    // The header names of the argument and value columns in a data file ("x_mV",
    // "bars_per_mV"); empty names fall back to the plot's axis names.
    void SetColumnNames(const std::string &x, const std::string &y)
    {
        FColumnX = x;
        FColumnY = y;
    }
    const std::string &GetColumnNameX() const { return FColumnX; }
    const std::string &GetColumnNameY() const { return FColumnY; }
    // Drawn over its own argument range only, instead of along the zero row beside it.
    void SetDataOnly(bool on) { FDataOnly = on; }
    bool GetDataOnly() const { return FDataOnly; }

    void SetNext(TKeeper *next) { FNext = next; }
    TKeeper *GetNext() const { return FNext; }
    void ResetNext() { FNext = nullptr; }
    void SetNumber(unsigned char number) { FNumber = number; }
    unsigned char GetNumber() const { return FNumber; }

private:
    friend struct TKeeperTestAccess;

    KEEPER_SOURCE FSource = ksConstant;
    const double *FSamples = nullptr;
    KeeperFunction FFunction;
    double FConstant = 0.0;
    int FCount = 0;
    double FXmin = -1.0;
    double FXmax = 1.0;
    double FYmin = -1.0;
    double FYmax = 1.0;
    double FPeriod = 0.0;
    double FStep = 0.1;
    double FGain = 1.0;
    TColor FColor = clBlack;
    int FPenWidth = 2;
    std::string FName = "Diagram";
    KEEPER_TYPE FType = kpAnalog;
    INTERP_KIND FInterp = ipLinear;
    bool FVisible = true;
    KEEPER_SYMMETRY FSymmetry = smNone;
    bool FMarkers = false;
    bool FOutOfRange = false;
    bool FHideOutMarkers = false;
    KEEPER_LOOK FLook = klEstimate;
    std::string FLegend;
    std::string FColumnX;
    std::string FColumnY;
    bool FDataOnly = false;
    TKeeper *FNext = nullptr;
    unsigned char FNumber = 0;
};
