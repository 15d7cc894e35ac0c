// The bench's laws without a Gaussian-kind term to smooth them (or with one too narrow for the
// grid): the terms' exact cell masses convolved.
#pragma once

#include "LawParts.h"
#include "TheoryLaws.h"

namespace lawparts {

TBenchLaws roughBenchLaws(const TLawInputs &in, int length);

} // namespace lawparts
