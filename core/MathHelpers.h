#pragma once
// Angles are degrees. A heading a is the direction (-sin a, cos a): 0 up,
// 90 left, 180 down, 270 right, growing counter-clockwise.
#include <cstdint>

void Normalize3(float v[3]);
double SafeSqrt(double x);
double AngleOf(double dx, double dy);
double Approach(double current, double target, int32_t n);
// Turns by twice its step: callers pass half the turn they want.
void TurnToward(double& angle, double target, double step);
double FMod(double x, double m);
double AngleDiff(double from, double to);
double Distance(double x1, double y1, double x2, double y2);
int32_t Sign(double x);
void ClampLength(double& a, double& b, double maxLen);
