/*
 * Stateless arithmetic for headings, distances and vectors. TurnToward and AngleDiff wrap at 360,
 * so a move across 0 takes the short way round. ClampLength measures through Distance, which takes
 * its root through SafeSqrt.
 */
#include "core/MathHelpers.h"

#include <cmath>
#include <numbers>

#include "core/Numeric.h"

void Normalize3(float v[3]) {
    double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    if (len == 0) len = 1;  // a zero vector stays zero
    for (int i = 0; i < 3; ++i) v[i] = static_cast<float>(v[i] / len);
}

double SafeSqrt(double x) { return x == 0 ? 0 : std::sqrt(x); }

// The result is the heading that points against (dx, dy): (1, 0) gives 0 + 90 = 90, which is left.
// atan covers only half a turn, so the sign of dx picks the half; dx 0 would divide by zero and is
// answered apart.
double AngleOf(double dx, double dy) {
    constexpr double Pi = std::numbers::pi;
    if (dx > 0) return (std::atan(dy / dx) + Pi / 2) / (Pi / 180);
    if (dx < 0) return (std::atan(dy / dx) + 3 * Pi / 2) / (Pi / 180);
    return dy > 0 ? 180 : 0;
}

double Approach(double current, double target, int32_t n) {
    return (n * current + target) / (n + 1);
}

namespace {
// Clockwise distance from target to angle in whole degrees, 0..359 for angles
// less than a turn apart; negative only when they are more than 360 apart.
int64_t TurnGap(double angle, double target) {
    return (RoundInt64(angle - target) + 360) % 360;
}
}

void TurnToward(double& angle, double target, double step) {
    if (angle != target) {
        if (TurnGap(angle, target) <= 180) {
            angle -= 2 * step;
            // A gap past 180 means the step went over the target: from 10 toward 4 with step 5,
            // angle becomes 0 and the gap 356, so it lands on 4.
            if (TurnGap(angle, target) > 180) angle = target;
        } else {
            angle += 2 * step;
            if (TurnGap(angle, target) <= 180) angle = target;
        }
    }
    if (angle >= 360)
        angle -= 360;
    else if (angle < 0)
        angle += 360;
}

double FMod(double x, double m) { return x - m * std::trunc(x / m); }

// Signed turn to add to from: 10 to 350 gives c = 20 - 180 = -160, then -180 + 160 = -20. Exact
// opposites give -180.
double AngleDiff(double from, double to) {
    double c = FMod(from - to + 360, 360) - 180;
    return c > 0 ? 180 - c : -180 - c;
}

double Distance(double x1, double y1, double x2, double y2) {
    return SafeSqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

int32_t Sign(double x) { return x >= 0 ? 1 : -1; }

void ClampLength(double& a, double& b, double maxLen) {
    double len = Distance(0, 0, a, b);
    if (len > maxLen) {
        double k = len / maxLen;
        if (k == 0) k = 1;
        a /= k;
        b /= k;
    }
}
