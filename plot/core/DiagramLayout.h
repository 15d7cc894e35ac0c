// The arithmetic of a plot's picture, free of any toolkit: the layout of the net and the data
// area from the text metrics, the grid steps, first ticks, tick labels and their precision, the
// precision a range calls for and the steppers' step. Painting only consumes these results.
#pragma once

#include <string>
#include <vector>

enum TDiagramFontRole : unsigned char { dfNameX, dfNameY, dfName, dfNet };

// What the layout needs to know about the fonts; the plot measures with its canvas, tests with
// a fixed-width fake.
class TTextMeasure
{
public:
    virtual ~TTextMeasure() = default;
    virtual int TextWidth(TDiagramFontRole font, const std::string &text) const = 0;
    virtual int TextHeight(TDiagramFontRole font, const std::string &text) const = 0;
    virtual double PointSize(TDiagramFontRole font) const = 0;
};

struct TLayoutInput
{
    int width = 0;
    int height = 0;
    double xmin = -1.0;
    double xmax = 1.0;
    double ymin = -1.0;
    double ymax = 1.0;
    int precisionX = 1;
    int precisionY = 1;
    std::string nameX = "x";
};

struct TDiagramLayout
{
    int hT = 0;     // height of "0" in the title-line font
    int half = 0;   // hT / 2
    int availW = 0; // width left of the horizontal axis name
    int availH = 0;
    int z = 0;  // width of "0" in the label font
    int nX = 0; // estimated characters of the widest label
    int nY = 0;
    int wX = 0; // estimated width of the widest label
    int wY = 0;
    int labelsShown = 0; // 1 or 0
    int xb_net = 0;
    int yb_net = 0;
    int w_net = 0;
    int h_net = 0;
    int x0_out = 0;
    int y0_out = 0;
    int w_out = 0;
    int h_out = 0;

    int xe_net() const { return xb_net + w_net; }
    int ye_net() const { return yb_net + h_net; }
    bool operator==(const TDiagramLayout &other) const = default;
};

// hT: height of "0" in the title-line font; nameXWidth: width of the horizontal axis name in
// its font; z: width of "0" in the label font.
TDiagramLayout ComputeLayout(const TLayoutInput &in, int hT, int nameXWidth, int z);
TDiagramLayout ComputeLayout(const TLayoutInput &in, const TTextMeasure &measure);

// The candidate multipliers of a power of ten, finest first.
inline constexpr double StepMultipliers[9] = {0.05, 0.1, 0.2, 0.2, 0.5, 1, 2, 2, 5};

// The finest step whose number of intervals across span does not exceed limit; the largest
// candidate when none fits.
double TickStep(double span, double limit);

// The first grid value of an axis starting at min (the same rule for both axes).
double FirstTick(double min, double step, double eps);
double FirstMinorTickX(double min, double step);
double FirstMinorTickY(double min, double step);

// printf's "%.<p>f" for p in 0..7, "%e" otherwise, with a decimal point in any locale.
std::string FormatTickValue(double v, int precision);
// The label of a tick: "0" or "0.0" for a value within eps of zero.
std::string LabelText(double v, int precision, double eps);
// The smallest precision from the given one (at most 8) at which no two successive labels of
// the ticks first, first + step, ... up to max + eps coincide.
int RefinePrecision(double first, double step, double max, double eps, int precision);

enum TAxisKind : unsigned char { akHorizontal, akVertical };

struct TAxisPlan
{
    double step = 0.0;
    double eps = 0.0;
    int precision = 0; // after refinement
    std::vector<double> ticks;
    std::vector<bool> solid; // the zero line of the axis is drawn solid
    std::vector<std::string> labels; // empty without labels
    std::vector<double> minorTicks;  // empty without labels
    bool operator==(const TAxisPlan &other) const = default;
};

// limit: how many intervals the data area takes (w_out / (1.2 wX) or h_out / (1.3 hT)).
TAxisPlan PlanAxis(TAxisKind kind, double min, double max, double limit, int precision,
                   bool labelsShown);

struct TDiagramPlan
{
    TDiagramLayout layout;
    TAxisPlan x;
    TAxisPlan y;
    bool operator==(const TDiagramPlan &other) const = default;
};

TDiagramPlan PlanDiagram(const TLayoutInput &in, const TTextMeasure &measure);

// The label precision a visible span calls for (7 for the finest spans, 0 from 10 on).
int PrecisionForSpan(double span);
// The step of the automatic steppers for a span at the given precision.
double AutoStep(double span, int precision);

// Grid loops stop after this many values whatever the range, so every redraw ends.
inline constexpr int MaxGridValues = 5000;
