// The lottery draw with its clock-seeded generator.
#include "calc/lotto.h"

// The draw is written once the generator exists.
void draw_lotto_numbers() {}
