// Double-double arithmetic (about 106 bits) carries the reduction and the series, so that the
// final rounding to double is the only one that matters. Only +, - and * are used, each
// rounded as IEEE says, so the steps are the same on every machine.
#include "platform/math/trig.h"

#include <cmath>

namespace vex {
namespace {

struct Wide {
  double hi;
  double lo;
};

Wide twoSum(double a, double b) {
  const double s = a + b;
  const double v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}

Wide quickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's split and product: exact without a fused multiply-add.
Wide twoProduct(double a, double b) {
  constexpr double splitter = 134217729.0;  // 2^27 + 1
  const double p = a * b;
  const double ta = splitter * a;
  const double ah = ta - (ta - a);
  const double al = a - ah;
  const double tb = splitter * b;
  const double bh = tb - (tb - b);
  const double bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Wide add(Wide a, Wide b) {
  const Wide s = twoSum(a.hi, b.hi);
  const Wide t = twoSum(a.lo, b.lo);
  Wide r = quickTwoSum(s.hi, s.lo + t.hi);
  return quickTwoSum(r.hi, r.lo + t.lo);
}

Wide multiply(Wide a, Wide b) {
  const Wide p = twoProduct(a.hi, b.hi);
  return quickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Wide negate(Wide a) { return {-a.hi, -a.lo}; }

// pi/2 in four pieces; the first three have 33 significant bits, so their products with a
// quadrant count below 2^20 are exact.
constexpr double halfPi1 = 1.57079632673412561417e+00;
constexpr double halfPi2 = 6.07710050630396597660e-11;
constexpr double halfPi3 = 2.02226624871116645580e-21;
constexpr double halfPi4 = 8.47842766036889956997e-32;
constexpr double twoOverPi = 6.36619772367581382433e-01;

struct Reduced {
  Wide r;        // radians - quadrant * pi/2, within about pi/4
  int quadrant;  // modulo 4
};

Reduced reduce(double radians) {
  const double n = std::nearbyint(radians * twoOverPi);
  Wide r = twoSum(radians, -n * halfPi1);
  r = add(r, {-n * halfPi2, 0.0});
  r = add(r, {-n * halfPi3, 0.0});
  r = add(r, {-n * halfPi4, 0.0});
  const auto whole = static_cast<long long>(n);
  return {r, static_cast<int>(((whole % 4) + 4) % 4)};
}

constexpr int seriesTerms = 16;  // r^33/33! is far below 2^-106 for |r| <= pi/4

// sin r = r - r^3/3! + ... ; cos r = 1 - r^2/2! + ...
Wide series(Wide r, bool cosineSeries) {
  const Wide square = multiply(r, r);
  Wide term = cosineSeries ? Wide{1.0, 0.0} : r;
  Wide sum = term;
  int k = cosineSeries ? 0 : 1;
  for (int i = 0; i < seriesTerms; ++i) {
    term = multiply(term, square);
    const double divisor = static_cast<double>((k + 1) * (k + 2));
    // term / divisor in double-double: one correction step after the leading quotient.
    const double q1 = term.hi / divisor;
    const Wide back = twoProduct(q1, divisor);
    const double q2 = ((term.hi - back.hi) - back.lo + term.lo) / divisor;
    term = negate(quickTwoSum(q1, q2));
    sum = add(sum, term);
    k += 2;
  }
  return sum;
}

double evaluate(double radians, int phase) {
  if (!std::isfinite(radians)) return radians - radians;
  const Reduced reduced = reduce(radians);
  const int quadrant = (reduced.quadrant + phase) % 4;
  const Wide value = series(reduced.r, quadrant % 2 == 1);
  const Wide signedValue = quadrant >= 2 ? negate(value) : value;
  return signedValue.hi + signedValue.lo;
}

}  // namespace

double sine(double radians) { return evaluate(radians, 0); }
double cosine(double radians) { return evaluate(radians, 1); }

}  // namespace vex
