// The bench's settings as the dialogs show them, for the readings' text and the lab report:
// the dialog's own field where it exists, otherwise the value in the bench's notation.
#pragma once

#include <QString>

class TBenchController;

QString GainText(const TBenchController &bench);
QString LevelText(const TBenchController &bench);
QString IntervalText(const TBenchController &bench);
QString SamplingPeriodText(const TBenchController &bench);
