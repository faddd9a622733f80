# Linux x86-64, static against musl: runs natively; the end-to-end cases with a clock of their
# own run under qemu-x86_64, into which the host's clock library is preloaded.
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(tarvex_triple x86_64-linux-gnu)
set(tarvex_musl_triple x86_64-linux-musl)
set(tarvex_clock_qemu qemu-x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
