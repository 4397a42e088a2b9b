// C++23 keywords, the alternative tokens and the identifiers that only
// sometimes mean something.
export module shapes;
import std;

namespace shapes {

template <typename T>
concept Area = requires(T t) {
    { t.area() } -> std::convertible_to<double>;
};

// The virtual destructor lets a derived shape be deleted through a Shape pointer.
struct Shape {
    virtual ~Shape() = default;
    virtual double area() const noexcept = 0;
};

struct Square final : Shape {
    explicit Square(double side) : side_(side) {}
    double area() const noexcept override { return side_ * side_; }

private:
    double side_;
};

consteval int twice(int n) { return n * 2; }
// constinit rejects a start value not known at compile time; each thread gets its own counter,
// beginning at 42.
constinit thread_local int counter = twice(21);
alignas(16) static char buffer[64];

// Yields 0 up to n - 1 as the caller asks for values; a zero or negative n yields nothing.
std::generator<int> count_up(int n) {
    for (int i = 0; i < n; ++i) co_yield i;
}

task<int> later() {
    // Suspends unconditionally, so the result below is produced only after something resumes the
    // coroutine.
    co_await std::suspend_always{};
    co_return static_cast<int>(sizeof(Square) + alignof(Square));
}

bool logic(bool a, bool b) {
    int bits = 6;
    // 6 and 3 leave 2, the 8 makes it 10 and the xor 11, so the low bit tested below is set
    // whatever a and b are.
    bits and_eq 3;
    bits or_eq 8;
    bits xor_eq 1;
    return (a and b) or (not a and compl bits) or (a not_eq b) or (bits bitand 1) or (bits bitor 2) or (bits xor 4);
}

// Names that are keywords elsewhere or only in some places.
int override = 1, final = 2, import = 3, module = 4;
char8_t c8 = 0;
char16_t c16 = 0;
char32_t c32 = 0;
wchar_t wc = 0;
decltype(nullptr) nothing = nullptr;
static_assert(sizeof(char8_t) == 1);

void errors() try {
    throw std::runtime_error("x");
} catch (const std::exception& error) {
    auto* p = new int(reinterpret_cast<std::intptr_t>(&error));
    delete p;
    (void)dynamic_cast<const std::runtime_error*>(&error);
    (void)const_cast<std::exception&>(error);
    (void)typeid(error);
    if constexpr (true) {}
    asm("nop");
}

union Bits { int i; float f; };
enum class Colour : unsigned short { Red, Green };

class Counter {
public:
    friend class Report;
    using Value = volatile long;
    Counter& operator++() { ++value_; return *this; }

protected:
    mutable Value value_ = 0;
};

// The loop body runs once and leaves steps at 1, so the zero case returns 1 - 1 = 0; other inputs
// give -1 or 1.
[[nodiscard]] extern inline signed char sign(short n) {
    register int steps = 0;
    do { ++steps; } while (false);
    switch (n) { case 0: goto zero; default: break; }
    return n < 0 ? -1 : 1;
zero:
    return static_cast<signed char>(steps - 1);
}

}  // namespace shapes
