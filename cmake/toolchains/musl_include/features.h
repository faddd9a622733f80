/* musl's features.h, with what Debian's libstdc++ headers (built for glibc) ask of it: the
 * glibc version test, which is false for every version here, and the name of the locale type
 * under which they declare the C++ locale's handle (musl calls it locale_t only). The program
 * calls nothing of libstdc++'s locale code. */
#include_next <features.h>

#ifdef __cplusplus
#ifndef __GLIBC_PREREQ
#define __GLIBC_PREREQ(major, minor) 0
#endif
struct __locale_struct;
typedef struct __locale_struct* __locale_t;
#endif
