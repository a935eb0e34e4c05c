#pragma once
// Every double-to-integer conversion of the program goes through here: in C++
// converting NaN, an infinity or an out-of-range value to an integer is
// undefined, so these define it (NaN gives 0, the rest saturates).
#include <cmath>
#include <cstdint>
#include <limits>

// trunc toward zero.
inline int32_t TruncInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

inline int64_t TruncInt64(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (x <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(x);
}

// Round to the nearest integer, halves to even (the default FP rounding mode,
// which the program never changes).
inline int32_t RoundInt(double x) { return TruncInt(std::nearbyint(x)); }
inline int64_t RoundInt64(double x) { return TruncInt64(std::nearbyint(x)); }
