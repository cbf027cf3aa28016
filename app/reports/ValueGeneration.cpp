/*
 * Produces measurement values from a shared LCG, with every draw made in a fixed order so that
 * stored values can be reproduced. DrawFirstValue first picks a band and then a value on a 0.001
 * grid inside it. DriftDays turns the gap between two measurements into 0 to 10 days. DriftValue
 * moves a previous value by a step scaled by those days and pulls it back inside the outer range.
 * The two system-8 functions draw fixed-format texts.
 */
#include "app/reports/ValueGeneration.h"

#include "platform/base/NumberFormat.h"

#include <cmath>

namespace reports {

double DrawFirstValue(base::Lcg& random, const ItemRange& r, int t, int i, int age, int t1, int t2)
{
    // With t1 = 70 and t2 = 90, a k of 85 picks band 1 and a k of 95 picks band 2. Band 0 is the
    // low..high range.
    int k = random.Next() % 100;
    int band = k < t1 ? 0 : (k < t2 ? 1 : 2);
    // These systems never use band 1; its share goes to band 0, and band 2 is kept.
    if ((t == 3 || t == 4 || t == 6 || t == 11) && band == 1)
        band = 0;

    double lo = r.low, hi = r.high;
    if (band != 0) {
        // Mode 0 lies above the normal band: band 1 runs from high to limit1 and band 2 from
        // limit1 to limit2. Mode 1 mirrors this below low.
        if (r.mode == 0) {
            lo = band == 1 ? r.high : r.limit1;
            hi = band == 1 ? r.limit1 : r.limit2;
        } else if (r.mode == 1) {
            lo = band == 1 ? r.limit1 : r.limit2;
            hi = band == 1 ? r.low : r.limit1;
        } else if (r.mode == 2 || r.mode == 3) {
            // In modes 2 and 3 the bands differ only in side. These two cases stay in low..high
            // and skip the side draw, so they consume one draw fewer.
            bool inside = (t == 11 && age < 35) || (t == 12 && i == 4);
            if (!inside) {
                if (random.Next() % 10 > 4) {
                    lo = r.limit1; // below the normal band
                    hi = r.low;
                } else {
                    lo = r.high; // above it
                    hi = r.limit2;
                }
            }
        }
    }

    // A grid of 0.001 from lo upward; the width is truncated toward zero.
    int w = static_cast<int>((hi - lo) * 1000);
    // The draw is taken even for an empty interval, so later draws do not shift.
    int draw = random.Next();
    if (w <= 0)
        return lo; // an empty interval leaves nothing to draw
    // For lo 3.5 and hi 5.0, w is 1500 and the result falls between 3.500 and 4.999; hi itself is
    // never reached.
    return lo + static_cast<double>(draw % w) / 1000;
}

int DriftDays(std::optional<double> previous, double now)
{
    if (!previous)
        return 0;
    double span = now - *previous;
    const double halfSecond = 0.5 / 86400.0;
    double moved = span + (span < 0 ? -halfSecond : halfSecond);
    // This also catches NaN, because every comparison with NaN is false and the result is then 0.
    // It keeps the cast to long long in range.
    if (!(moved < 1e9 && moved > -1e9))
        return moved > 0 ? 10 : 0;
    // Truncation toward zero: a gap of 1.9999 days counts as 1.
    long long days = static_cast<long long>(moved);
    if (days < 0)
        return 0;
    if (days > 10)
        return 10;
    return static_cast<int>(days);
}

double DriftValue(base::Lcg& random, const ItemRange& r, double p, int days)
{
    // The step is 0.001 to 0.099, but a band wider than 2 replaces it with 0.005 to 0.154. The
    // first draw is consumed either way.
    double step = static_cast<double>(random.Next() % 99 + 1) / 1000;
    if (r.high - r.low > 2.0)
        step = static_cast<double>(random.Next() % 150 + 5) / 1000;
    double delta = days * step;
    // A draw of 5 to 9 adds the delta and 0 to 4 subtracts it.
    double v = random.Next() % 10 > 4 ? p + delta : p - delta;
    double pull = static_cast<double>(random.Next() % 99 + 1) / 1000;

    // Outer ranges are low..limit2 in mode 0, limit2..high in mode 1 and limit1..limit2 in modes 2
    // and 3. An out-of-range value is placed just inside by pull, and other modes are returned
    // unclamped.
    if (r.mode == 0) {
        if (v < r.low)
            v = r.low + pull;
        else if (v > r.limit2)
            v = r.limit2 - pull;
    } else if (r.mode == 1) {
        if (v > r.high)
            v = r.high - pull;
        else if (v < r.limit2)
            v = r.limit2 + pull;
    } else if (r.mode == 2 || r.mode == 3) {
        if (v > r.limit2)
            v = r.limit2 - pull;
        else if (v < r.limit1)
            v = r.limit1 + pull;
    }
    return v;
}

std::string DrawSystem8Value03(base::Lcg& random)
{
    // A draw of 7 gives 0.07 + 0.1, which is written "u0.17".
    return "u" + base::FormatFixed(static_cast<double>(random.Next() % 10) / 100 + 0.1, 2);
}

// The draw modulo 30, plus 10, gives "10%" to "39%".
std::string DrawSystem8Value05(base::Lcg& random) { return base::FormatInt(random.Next() % 30 + 10) + "%"; }

} // namespace reports
