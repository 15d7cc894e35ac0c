// Interpolation kernels by which a sampled series is read as a continuous curve: the weight of
// a sample for an argument lying between the samples of a uniform grid.
#pragma once

enum INTERP_KIND : unsigned char {
    ipLinear = 0,
    ipQuartic = 1,
    ipQuintic = 2,
    ipSinc = 3,
    ipNearest = 4,
    ipBox = 5,
    ipPulse = 6
};

// Weight of sample i when the argument lies at offset x from sample 0 on a grid of step h.
double InterpWeight(int i, double x, double h, INTERP_KIND kind);
// The kernel at offset t from a sample; 0 for h = 0 and for an unknown kind.
double InterpKernel(double t, double h, INTERP_KIND kind);
