// Doubles and singles rounded to their own precision where the compiler computes them wider.
//
// On the x87 without SSE (FLT_EVAL_METHOD 2) a double or float result lives in a register of
// 64 significand bits, and in C++ neither an assignment nor a cast need round it: only a store
// to memory does. The program's conversions to double and float go through own_precision, and
// the decimal reading's one product is made between begin_double_precision and
// end_double_precision, so that no result depends on where the compiler keeps a value. Where
// doubles are computed in their own precision (FLT_EVAL_METHOD 0), all of it compiles to nothing.
#pragma once

#include <cfloat>
#include <type_traits>

#if !defined(FLT_EVAL_METHOD) || (FLT_EVAL_METHOD != 0 && !defined(__i386__))
#error "doubles computed wider than their own precision are handled on the x87 only"
#endif

// The value rounded to T's precision and range, once: stored, then read back.
template <typename T>
constexpr T own_precision(T value) {
  static_assert(std::is_same_v<T, double> || std::is_same_v<T, float>);
#if FLT_EVAL_METHOD != 0
  if (!std::is_constant_evaluated()) __asm__("" : "+m"(value));
#endif
  return value;
}

// From begin_double_precision to end_double_precision the x87 rounds every operation to 53 bits.
// The decimal reading's quick path multiplies a double by an exact power of ten; at the x87's
// 64 bits and rounded again in its store, that product would be rounded twice.
struct saved_precision {
#if FLT_EVAL_METHOD != 0
  unsigned short control_word;
#endif
};

inline saved_precision begin_double_precision() {
  saved_precision saved{};
#if FLT_EVAL_METHOD != 0
  __asm__ volatile("fnstcw %0" : "=m"(saved.control_word));
  // Precision control, bits 8 and 9 of the control word: 10 is double precision.
  constexpr unsigned short precision_bits = 0x0300;
  constexpr unsigned short double_precision = 0x0200;
  const auto at_double =
      static_cast<unsigned short>((saved.control_word & ~precision_bits) | double_precision);
  __asm__ volatile("fldcw %0" : : "m"(at_double) : "memory");
#endif
  return saved;
}

// The result, made under double precision, as an operand: its computation cannot move past the
// restored control word.
inline void end_double_precision([[maybe_unused]] saved_precision saved,
                                 [[maybe_unused]] double& result) {
#if FLT_EVAL_METHOD != 0
  __asm__ volatile("fldcw %1" : "+m"(result) : "m"(saved.control_word) : "memory");
#endif
}
