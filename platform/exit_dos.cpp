// The process exit on DOS: both streams written out, then the code (INT 21h AH=4Ch).
#include "platform/exit.h"

#include "platform/console.h"
#include "platform/dos_calls.h"

void end_run(exit_code code) {
  console_flush_all();
  dos::terminate(static_cast<std::uint8_t>(code));
}
