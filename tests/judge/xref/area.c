#include "inc/shape.h"
#include <stdio.h>

int area(const struct Shape *s) {
	return AREA(s->width, s->height);
}
#if 0
int dead(void);
#endif
