/*
 * Checks the two-word Wide integer: products, sums, differences, comparison and division that
 * rounds down. Where the compiler has __int128, random and extreme operands run through both forms
 * and must agree. A fixed table of divisions runs on every platform.
 */
#include "geometry/wide_int.h"

#include <gtest/gtest.h>
#include <random>

namespace zembrik {
namespace {

#if defined(__SIZEOF_INT128__)
// The 64-bit test machines have __int128 to check the portable form against.
__int128 as_native(Wide w) {
    // The high word goes through uint64_t and the shift is done unsigned, so its sign bits land at
    // the top; the final cast makes them a negative value again.
    return static_cast<__int128>(static_cast<unsigned __int128>(static_cast<uint64_t>(w.hi)) << 64 |
                                 w.lo);
}

TEST(WideInt, ProductsSumsAndFloorDivisionMatchNative) {
    std::mt19937_64 rng(12345);
    const int64_t extremes[] = {0,
                                1,
                                -1,
                                INT32_MIN,
                                INT32_MAX,
                                int64_t{1} << 33,
                                -(int64_t{1} << 33),
                                int64_t{INT32_MIN} * 2 - 1};
    auto pick = [&](int i) -> int64_t {
        if (i % 3 == 0) return extremes[rng() % std::size(extremes)];
        return static_cast<int64_t>(rng()) >> (rng() % 40 + 20); // up to 2^43 magnitude
    };
    for (int i = 0; i < 20000; ++i) {
        // Of i, i + 1 and i + 2 exactly one is a multiple of 3, so each round mixes values from
        // the extremes table with random ones.
        const int64_t a = pick(i), b = pick(i + 1), c = pick(i + 2), d = pick(i);
        const Wide p = wide_add(wide_mul(a, b), wide_mul(c, d));
        const __int128 native = static_cast<__int128>(a) * b + static_cast<__int128>(c) * d;
        ASSERT_EQ(as_native(p), native) << a << "*" << b << "+" << c << "*" << d;
        ASSERT_EQ(as_native(wide_sub(p, wide_from(a))), native - a);
        ASSERT_EQ(wide_less(p, wide_from(a)), native < a);

        int64_t divisor = (b < 0 ? -b : b) >> 10; // keeps quotients below 2^62
        if (divisor == 0) divisor = 1;
        const __int128 n = static_cast<__int128>(a) * (c >> 24); // below 2^62 * divisor
        const Wide wn = wide_mul(a, c >> 24);
        __int128 q = n / divisor;
        // Native division truncates toward zero: -7 / 2 gives -3 with a remainder, and the step
        // down makes it the floor, -4. The divisor is positive, so the sign of n decides.
        if (n % divisor != 0 && n < 0) --q;
        if (q > (static_cast<__int128>(1) << 61) || q < -(static_cast<__int128>(1) << 61)) continue;
        ASSERT_EQ(wide_floor_div(wn, divisor), static_cast<int64_t>(q)) << a << " " << c;
    }
}
#endif

TEST(WideInt, FloorDivisionRoundsTowardMinusInfinity) {
    struct Case {
        int64_t a, b, d, q;
    };
    // q is the floor of a * b / d. In the last row the product is -2^80, beyond 64 bits, and the
    // exact quotient is about -2^39 + 0.25, so truncation would end one too high.
    const Case cases[] = {
        {7, 1, 2, 3},
        {-7, 1, 2, -4},
        {-8, 1, 2, -4},
        {INT32_MIN, int64_t{1} << 32, int64_t{1} << 33, -(int64_t{1} << 30)},
        {INT32_MAX, int64_t{INT32_MAX} * 2, 3, (int64_t{INT32_MAX} * INT32_MAX * 2) / 3},
        {-(int64_t{1} << 40), int64_t{1} << 40, (int64_t{1} << 41) + 1, -(int64_t{1} << 39)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wide_floor_div(wide_mul(c.a, c.b), c.d), c.q) << c.a << "*" << c.b << "/" << c.d;
}

} // namespace
} // namespace zembrik
