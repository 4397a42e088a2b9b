// Included by no source: its page still links its names, read with the
// options of the source most like it.
#pragma once
#include "shape.h"

static inline int perimeter(const struct Shape *s) {
	return 2 * (s->width + s->height);
}
