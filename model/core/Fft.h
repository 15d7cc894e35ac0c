// Real transforms of one length through FFTW3: the forward transform of n real samples into
// n/2 + 1 complex coefficients and its unnormalized inverse. Plans are made once per length and
// shared by every TRealFft of that length; each object owns aligned buffers, so objects on
// different threads run at the same time.
#pragma once

#include <complex>

class TRealFft
{
public:
    explicit TRealFft(int length);
    ~TRealFft();
    TRealFft(const TRealFft &) = delete;
    TRealFft &operator=(const TRealFft &) = delete;

    int Length() const { return m_length; }
    int SpectrumLength() const { return m_length / 2 + 1; }

    // The n real samples the forward transform reads and the inverse writes.
    double *Samples() { return m_samples; }
    // The n/2 + 1 coefficients the forward transform writes and the inverse reads.
    std::complex<double> *Spectrum() { return m_spectrum; }

    // Samples → Spectrum; Samples is kept.
    void Forward();
    // Spectrum → Samples, n times the inverse DFT (no 1/n); Spectrum is overwritten.
    void Inverse();

private:
    int m_length;
    double *m_samples;
    std::complex<double> *m_spectrum;
    void *m_forward;   // fftw_plan, shared, owned by the plan cache
    void *m_inverse;
};
