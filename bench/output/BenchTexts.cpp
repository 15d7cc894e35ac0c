/*
 * Turns the bench's settings into text: the edit field's own text while Forms() holds the dialog,
 * otherwise the controller's value through CommaNumber. The sampling period has no dialog branch
 * and comes from the first generator's record.
 */
#include "BenchTexts.h"

#include "BenchController.h"
#include "EditFloatUnit.h"
#include "Forms.h"
#include "ReportDocument.h"
#include "UnitAmplifier.h"
#include "UnitIPV.h"

QString GainText(const TBenchController &bench)
{
    const TFormAmplifier *dialog = Forms().FormAmplifier;
    return dialog ? dialog->EditFloat1->text() : CommaNumber(bench.Gain());
}

QString LevelText(const TBenchController &bench)
{
    const TFormIPV *dialog = Forms().FormIPV;
    return dialog ? dialog->EditFloatL->text() : CommaNumber(bench.Level());
}

QString IntervalText(const TBenchController &bench)
{
    const TFormIPV *dialog = Forms().FormIPV;
    return dialog ? dialog->EditFloatI->text() : CommaNumber(bench.Interval());
}

QString SamplingPeriodText(const TBenchController &bench)
{
    return CommaNumber(bench.Bench().Generators[0].SamplingPeriod);
}
