/* Every kind of token: <tags> & "quotes" in a comment. */
#include <vector>
#define SHIFT(x) ((x) << 2)   // preprocessor line
#define SQUARE(x) ((x) * (x)) /* read as *Markdown*, __this__ */

namespace demo {

template <typename T>
struct Ring {
	std::vector<T> items;	// a tab before the comment
	unsigned head = 0x1F, tail = 0;

	bool push(const T& value) {
		if (head - tail >= items.size() && !items.empty())
			return false;   /* full: the oldest
			                 item stays */
		items[head++ % items.size()] = value;
		return true;
	}
};

}  // namespace demo

int main(int argc, char** argv) {
    const char* s = "a <b> & \"c\"";
    char c = '<', amp = '&';
    double x = 3.14e-2 + argc * 2.5f;
    int _M_size = argc * 2 * 3;
    if (argc > 1 && argv[1][0] == '-') return (int)x << 1;
    return s[0] != c ? 1 : amp > c;
}

/*
 * Lines that start with one blank, as a block comment's do.
 */
