/* Backslash-newline joins, preprocessor lines and broken literals. */
#include <stdio.h>
  #  define INDENTED 1
#define LONG_MACRO(a, b) \
    ((a) + \
     (b))   /* a comment inside the macro
               that runs over two lines */
#define AFTER 2
#

static const char *joined = "first half \
second half";
static const char *also = "a \\ is not a join";

// a line comment that goes on \
   onto the next line
int after_comment = 0;

/* a block comment
# with a hash at a line start
   is still a comment */
int count = 1;

int	tabbed	=	2;		// tabs between the words
	double	aligned	=	3.5;	/* and before them */

int broken_char = 'x + 1;
int next_line = 2;
const char *unfinished = "no closing quote;
int last = 3;

int main(void)
{
    printf("%d %s %s\n", LONG_MACRO(count, AFTER), joined, also);
    return 0;
}
