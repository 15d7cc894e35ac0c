#include "DrawnRuns.h"

#include "DrawnPhaseLaw.h"
#include "Estimator.h"
#include "LawParts.h"

#include <cmath>
#include <optional>

TDrawnRuns::TDrawnRuns(const TRandomHarmonic &harmonic, const std::vector<double> &record,
                       int length, std::size_t mostGroups)
{
    if (length < 2 || static_cast<int>(record.size()) < length || harmonic.PhaseStep == 0.0)
        return;
    lawparts::TLawInputs changing;
    changing.Waveform = true;
    std::size_t groups = 0;
    std::vector<TPiece> pieces;
    for (const lawparts::TPieceRange &range : lawparts::pieceRanges(changing, length)) {
        // Segment k runs from sample k - 1 to sample k.
        const std::optional<TDrawnPhaseCounts> counts = DrawnPhaseCounts(
            {harmonic}, range.First - 1, range.Last - 1, mostGroups - groups, record, true);
        if (!counts)
            return;
        groups += counts->Fractions.size();
        TPiece piece;
        piece.Segments = range.Last - range.First + 1;
        const double a = harmonic.Amplitude;
        for (std::size_t g = 0; g < counts->Fractions.size(); ++g) {
            TGroup group;
            for (int d = 0; d < 360; ++d) {
                const double psi = DrawnPhaseRadians(counts->Fractions[g][0], d);
                group.From[d] = counts->From[g] + a * std::cos(psi);
                group.To[d] = counts->To[g] + a * std::cos(psi + harmonic.PhaseStep);
            }
            group.Wholes = counts->Wholes[g][0];
            piece.Groups.push_back(group);
        }
        pieces.push_back(std::move(piece));
    }
    m_pieces = std::move(pieces);
}

TDrawnRuns::TReading TDrawnRuns::Reading(double level, double window) const
{
    TReading reading;
    if (m_pieces.empty() || !(window > 0.0))
        return reading;
    // sums[p][r]: run r's sum of the segments' shares in the window over piece p.
    std::vector<std::array<double, 360>> sums(m_pieces.size());
    for (std::size_t p = 0; p < m_pieces.size(); ++p) {
        std::array<double, 360> &sum = sums[p];
        sum.fill(0.0);
        for (const TGroup &group : m_pieces[p].Groups) {
            for (int d = 0; d < 360; ++d) {
                const double share = SegmentFraction(window, level, group.From[d], group.To[d]);
                if (share == 0.0)
                    continue;
                // Run r puts degree d at the samples whose whole degree is d - r + 180.
                const int base = (d + 180) % 360;
                for (int r = 0; r <= base; ++r)
                    sum[r] += share * group.Wholes[base - r];
                for (int r = base + 1; r < 360; ++r)
                    sum[r] += share * group.Wholes[base - r + 360];
            }
        }
    }
    std::array<double, 360> readings {};
    for (int r = 0; r < 360; ++r) {
        // The estimator's running mean at each checkpoint: the first only sets the mean the
        // next is compared with; the last piece ends the record.
        double sum = 0.0;
        double count = 0.0;
        double previous = 0.0;
        for (std::size_t p = 0; p < m_pieces.size(); ++p) {
            sum += sums[p][r];
            count += m_pieces[p].Segments;
            if (p + 1 == m_pieces.size())
                break;
            const double mean = sum / count;
            if (p > 0 && mean > 0.0 && std::fabs(mean - previous) / mean < 0.01)
                break;
            previous = mean;
        }
        readings[r] = sum / count / window;
    }
    long double mean = 0.0L;
    for (int r = 0; r < 360; ++r)
        mean += RandomPhaseProbability(r) * readings[r];
    long double spread = 0.0L;
    for (int r = 0; r < 360; ++r) {
        const long double d = readings[r] - mean;
        spread += RandomPhaseProbability(r) * d * d;
    }
    reading.Mean = static_cast<double>(mean);
    reading.Sd = static_cast<double>(std::sqrt(spread));
    return reading;
}
