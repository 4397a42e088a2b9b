#include <cstdio>

/* A comment over
   three lines, with "quotes"
   and 'apostrophes' */
static const char* kRaw = R"x(raw text
  /* not a comment */ "not a string"
)x";

int main() {
	const char c = 'x';   // a tab before
	printf("%s %c\n", kRaw, c);
	return 0;
}
