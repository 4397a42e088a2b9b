#pragma once
#define AREA(w, h) ((w) * (h))
struct Shape {
	int width;
	int height;
};
int area(const struct Shape *s);
