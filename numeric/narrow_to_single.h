// The narrowing of an operand to single precision, which can fault.
#pragma once

// Rounds an operand to single precision, to nearest with ties to even. An infinity passes
// unchanged; a finite value that rounds beyond the single range ends the run with an overflow.
float narrow_to_single(double value);
