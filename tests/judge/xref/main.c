/*
 * Prints the area of a 2 by 3 shape, which is 6.
 */
#include "inc/shape.h"
#include <stdio.h>

int main(void) {
	struct Shape s = {2, 3};
	printf("%d\n", area(&s));
	return 0;
}
