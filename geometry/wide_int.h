#pragma once
// Exact signed 128-bit products and floor division for the integer rasterisers:
// coordinates span the whole int32 range, so an edge crossing needs products of about
// 2^67, and __int128 is not there on every target (32-bit Windows).
#include <cstdint>

namespace zembrik {

struct Wide {
    uint64_t lo = 0;
    int64_t hi = 0; // two's complement across both words

    friend bool operator==(const Wide&, const Wide&) = default;
};

constexpr Wide wide_from(int64_t v) {
    return {static_cast<uint64_t>(v), v < 0 ? int64_t{-1} : int64_t{0}};
}

constexpr Wide wide_add(Wide a, Wide b) {
    const uint64_t lo = a.lo + b.lo;
    const uint64_t carry = lo < a.lo ? 1u : 0u;
    const uint64_t hi = static_cast<uint64_t>(a.hi) + static_cast<uint64_t>(b.hi) + carry;
    return {lo, static_cast<int64_t>(hi)};
}

constexpr Wide wide_negate(Wide a) {
    const uint64_t lo = ~a.lo + 1u;
    const uint64_t hi = ~static_cast<uint64_t>(a.hi) + (lo == 0 ? 1u : 0u);
    return {lo, static_cast<int64_t>(hi)};
}

constexpr Wide wide_sub(Wide a, Wide b) {
    return wide_add(a, wide_negate(b));
}

constexpr Wide wide_mul(int64_t a, int64_t b) {
    const bool negative = (a < 0) != (b < 0);
    const uint64_t ua = a < 0 ? 0u - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const uint64_t ub = b < 0 ? 0u - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    const uint64_t a0 = ua & 0xFFFFFFFFu, a1 = ua >> 32;
    const uint64_t b0 = ub & 0xFFFFFFFFu, b1 = ub >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    const Wide magnitude{(p00 & 0xFFFFFFFFu) | (mid << 32),
                         static_cast<int64_t>(p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32))};
    return negative ? wide_negate(magnitude) : magnitude;
}

constexpr bool wide_less(Wide a, Wide b) {
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

constexpr double wide_to_double(Wide a) {
    return static_cast<double>(a.hi) * 18446744073709551616.0 + static_cast<double>(a.lo);
}

// floor(n / d) for d > 0, when the quotient is known to lie well inside int64 (the
// callers' quotients stay below 2^40). A double estimate, then exact correction: the
// estimate is off by at most a few units at those magnitudes.
constexpr int64_t wide_floor_div(Wide n, int64_t d) {
    const double estimate = wide_to_double(n) / static_cast<double>(d);
    constexpr double LIMIT = 4611686018427387904.0; // 2^62
    int64_t q = estimate >= LIMIT    ? int64_t{1} << 62
                : estimate <= -LIMIT ? -(int64_t{1} << 62)
                                     : static_cast<int64_t>(estimate);
    while (wide_less(n, wide_mul(q, d)))
        --q; // q * d > n
    while (!wide_less(n, wide_mul(q + 1, d)))
        ++q; // (q + 1) * d <= n
    return q;
}

} // namespace zembrik
