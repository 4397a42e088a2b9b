#pragma once
#define AREA(w, h) ((w) * (h))
struct Shape {
	int width;
	int height;
};
int area(const struct Shape *s);
/* A struct and its typedef at one place: one link, both their uses. */
typedef struct Point { int x, y; } Point;
