// The lottery draw: six different numbers out of 1 to 49, seeded by the clock.
#pragma once

// Takes a block for the six numbers from the run's memory and writes "\n\t" and the six numbers
// of the draw in ascending order, each in a field of four; when the memory is refused, the two
// refusal texts instead, and the clock is not read.
void draw_lotto_numbers();
