"""The clock library that freezes or steps a run's clock, and what a sanitizer build needs under it.

Shared by the end-to-end runner and the manual page's check, which preload it alike.
"""
import os

# libfaketime (Debian package faketime), preloaded by the dynamic loader, which puts in the library
# folder of its own architecture ($LIB), so one setting serves the host's programs (qemu too) and
# a guest's.
FAKETIME_LIBRARY = "/usr/$LIB/faketime/libfaketime.so.1"


def asan_options_under_clock_library() -> str:
    """ASAN_OPTIONS for a build with AddressSanitizer under the preloaded clock library, beside
    any the environment has: the runtime need not come first among the libraries, and the
    allocator must not read the monotonic clock, which the clock library answers before it has set
    itself up (a hang with clang's runtime)."""
    return ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0",
                                  "allocator_release_to_os_interval_ms=-1"]))
