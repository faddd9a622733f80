// The extended value held in integers, its fields themselves, with the arithmetic of
// extended_arithmetic.h: no long double, no byte order, so it serves wherever there is no x87.
#pragma once

#include <compare>

#include "numeric/extended_fields.h"
#include "numeric/soft80/extended_arithmetic.h"

// Ordered as long double is.
struct extended {
  extended_fields fields;

  constexpr extended() : fields{false, 0, 0} {}
  constexpr explicit extended(extended_fields value) : fields(value) {}

  friend constexpr bool operator==(extended a, extended b) {
    return soft80::compare(a.fields, b.fields) == 0;
  }
  friend constexpr std::partial_ordering operator<=>(extended a, extended b) {
    return soft80::compare(a.fields, b.fields);
  }
  friend constexpr extended operator-(extended a) { return extended(soft80::negate(a.fields)); }
};

// Exact, a float's too.
constexpr extended extended_of(double value) { return extended(soft80::fields_of_double(value)); }

constexpr extended_fields fields_of(extended value) { return value.fields; }
constexpr extended extended_from(extended_fields fields) { return extended(fields); }

constexpr extended extended_add(extended a, extended b) {
  return extended(soft80::add(a.fields, b.fields));
}
constexpr extended extended_subtract(extended a, extended b) {
  return extended(soft80::subtract(a.fields, b.fields));
}
constexpr extended extended_multiply(extended a, extended b) {
  return extended(soft80::multiply(a.fields, b.fields));
}
constexpr extended extended_divide(extended a, extended b) {
  return extended(soft80::divide(a.fields, b.fields));
}

constexpr double double_of(extended value) { return soft80::double_of_fields(value.fields); }

constexpr int int_toward_zero(extended value) { return soft80::int_toward_zero(value.fields); }
