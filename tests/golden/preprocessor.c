#include <stdio.h>
#include "local.h"
  #  define INDENTED 1
#define MAX(a, b) \
    ((a) > (b) ? (a) : (b))
#define NOT_CONTINUED \ 
int after_broken_continuation;
#if defined(X) && X >= 2 // a comment here is part of the line
#error "quotes and 'apostrophes' are single pieces"
#endif
x # y;
a /* c */ # not a directive
#
