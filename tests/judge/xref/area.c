/*
 * Multiplies a shape's sides, and adds one point's x to another's y.
 */
#include "inc/shape.h"
#include <stdio.h>

int area(const struct Shape *s) {
	return AREA(s->width, s->height);
}
#if 0
int dead(void);
#endif
int corner(const Point *p,
           const struct Point *q) {
	return p->x + q->y;
}
