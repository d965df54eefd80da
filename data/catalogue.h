#pragma once

#include "data/save_in.h"

// Appends the built-in content (suits, bikes, then each chapter with its levels) to `in`,
// each entry appended first and then filled at its own position, so `in` is expected empty.
// Needs nothing of the engine: the score server builds the same catalogue.
void FillCatalogue(SaveIn& in);
