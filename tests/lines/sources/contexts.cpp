// Lines whose colour depends on what opened before them: a range that starts
// on any of them must show them as the whole file does.
#include <string>

/* A block comment
   over several lines, with "quotes" and 'apostrophes'
   and a keyword: int, return
*/
#define LONG_MACRO(x) \
    do {              \
        (x) += 1;     \
    } while (0)

#if 0
int not_compiled = "still a string";
#endif

static const char* kRaw = R"delim(first line
  int inside_raw = 1; /* not a comment */
  "not a string either"
)delim";

static const char* kJoined = "a string \
joined by a backslash";

int main() {
    const char c = 'x';   // a character
    const int n = 1'000'000;
    std::string s = "tab\there";
    /* one */ /* two
    three */ return n + c;
}

const char* kLast = R"(raw
to the end)";
/* and a comment left open at the end
   of the file
