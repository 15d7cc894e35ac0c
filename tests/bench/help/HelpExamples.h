// The numbers the manual's worked examples quote, each computed here from the model by a route
// of its own, by the name the page marks it with (<span data-q="name">), and the setting values
// each example may quote unmarked.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace helptest {

// name → the value in the model.
const QHash<QString, std::function<double()>> &ExampleQuantities();

// Per page: the numbers its example may show without a mark, because the example sets them
// (a generator's parameters, N, T, a seed) or they are a formula's constants.
const QHash<QString, QStringList> &ExampleInputs();

// The largest |bias| in standard errors of the series example's means, both readings.
double SeriesLargestBias();

// The value as the page writes shown: the same decimals, decimal comma or point, minus sign.
QString FormatLike(const QString &shown, double value);

} // namespace helptest
