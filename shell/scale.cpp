#include "shell/scale.h"

#include <cmath>

#include "shell/msgbox.h"

double dpsqr = 0.0;
double pick_tol = 1.0;

double snapto(double value)
{
    if (snapval == 0) return value;
    double step = snapval * dpsqr / 12.0;
    if (step == 0.0) {
        error_box("ERROR(snapto): Divide By Zero.");
        return value;
    }
    double h = value >= 0 ? 0.5 : -0.5;
    double q = (value + h * step) / step;
    // whole steps as a 32-bit count; beyond that range only the truncation
    // is kept, without the undefined conversion
    if (q > -2147483648.0 && q < 2147483648.0) return (int)q * step;
    return std::trunc(q) * step;
}
