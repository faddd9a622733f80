// The lottery draw: six different numbers out of 1 to 49, seeded by the clock.
#pragma once

void draw_lotto_numbers();
