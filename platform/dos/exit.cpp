// The process exit on DOS: both streams written out, then the code (INT 21h AH=4Ch).
#include "platform/exit.h"

#include "platform/dos/dos_calls.h"

void end_run(exit_code code) { dos::terminate(static_cast<std::uint8_t>(finish_run(code))); }
