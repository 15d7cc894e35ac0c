// The law of the joined waveform between two independent samples of one law: the straight
// line from one sample to the next, at a uniformly random point along it. For a bench of noise
// alone it is the segment law exactly, with no quadrature over the segment.
#pragma once

#include <vector>

// cells[i] is the probability of a sample at cell i's centre (cells of one width). The result
// holds, in the same cells, the mass of the uniform law on [c_j, c_k] for every ordered pair of
// samples (j, k) weighted by cells[j]·cells[k]: whole cells strictly between the two centres,
// half of each end cell, and all of cell j when j = k.
std::vector<double> ChordLawCells(const std::vector<double> &cells);
