#pragma once
#include "app/catalogue/Catalogue.h"
#include "platform/base/Lcg.h"

#include <optional>
#include <string>

// How the values of a test system come about: drawn inside a band on the
// examinee's first measurement, drifting from the latest stored value later.
// Each function draws from `random` in a fixed order (stored values depend on
// it); seeding is the caller's business.

namespace reports {

// The value of item i of system t on a first measurement. t1 and t2 are the
// band thresholds in percent; `age` the examinee's age at the measurement.
// Draws: the band; a side draw where one is made; the value.
double DrawFirstValue(base::Lcg& random, const ItemRange& range, int t, int i, int age, int t1, int t2);

// Whole days from the previous measurement to now (OLE dates), rounded half
// a second away from zero, truncated, clamped to 0..10. An unknown previous
// date counts as no time passed.
int DriftDays(std::optional<double> previous, double now);

// The value that follows `previous` after `days` days, pulled back inside the
// item's outer range. Draws: the step (two when the normal band is wider than
// 2), the sign, the pull.
double DriftValue(base::Lcg& random, const ItemRange& range, double previous, int days);

// Texts of system 8 drawn on a first generation: "u0.10".."u0.19" and "10%".."39%".
std::string DrawSystem8Value03(base::Lcg& random);
std::string DrawSystem8Value05(base::Lcg& random);

} // namespace reports
