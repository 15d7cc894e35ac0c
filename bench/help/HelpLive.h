// The box "На вашей установке сейчас" of the manual's pages: the values of the bench as it is
// set up now, through the model's theory and the last run, each page with its own rows.
#pragma once

#include <QString>

class TBenchController;

// The box of page name as HTML; empty for a page that has none.
QString LiveBoxHtml(const QString &page, const TBenchController &bench);

// A number as the pages write it: significant digits (at most 7 decimals), a decimal comma
// and the minus sign U+2212.
QString HelpNumber(double value, int significant = 3);
// A value set in a dialog, as its field shows it: at most six significant digits, no
// trailing zeros.
QString HelpValue(double value);
