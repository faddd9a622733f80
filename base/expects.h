// TARVEX_EXPECTS: a precondition of a routine, checked where the build asks for it.
// The debug and sanitizer builds (TARVEX_CHECK_CONTRACTS=1) stop at a broken precondition with a
// trap, so that a caller's slip shows where it happens; the release build does not evaluate the
// condition at all, but still compiles it, so that it cannot go stale unseen.
#pragma once

#if TARVEX_CHECK_CONTRACTS
#define TARVEX_EXPECTS(condition) ((condition) ? static_cast<void>(0) : __builtin_trap())
#else
#define TARVEX_EXPECTS(condition) static_cast<void>(sizeof(!(condition)))
#endif
