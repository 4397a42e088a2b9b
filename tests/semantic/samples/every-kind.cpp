// Every kind of name the semantic lexer colours, in C++20.
#include <cstddef>
#include <string>
#include <vector>

// The argument is pasted in twice, so one with a side effect would have it twice; the parentheses
// keep SQUARE(a + b) whole.
#define SQUARE(x) ((x) * (x))
#define LIMIT 64

#if 0
int hidden_by_zero = 1;  // inactive
#endif

#ifdef NOT_DEFINED_ANYWHERE
static void hidden_function(int);
#else
static int shown_variable = LIMIT;
#endif

namespace geometry {

enum class Unit { millimetre, inch };
// Unscoped, so y_axis turns into the int 1 by itself, as the lambda in main needs; a Unit would
// need a cast.
enum Axis { x_axis, y_axis };

template <typename T>
concept Scalar = requires(T value) { value * value; };

struct Point {
    double x;
    double y;
    Unit unit = Unit::millimetre;

    Point(double px, double py) : x(px), y(py) {}
    double Length() const;
    static Point Origin() { return {0, 0}; }
};

// No root is taken: for (1.5, 2.5) the result is 2.25 + 6.25 = 8.5.
double Point::Length() const { return SQUARE(x) + SQUARE(y); }

using Coordinate = double;
typedef std::vector<Point> Path;

// Taking the array by reference lets N be deduced from it; by value it would decay to a pointer
// and lose its size.
template <Scalar T, std::size_t N>
T Sum(const T (&values)[N]) {
    T total{};
    for (std::size_t index = 0; index < N; ++index) total += values[index];
    return total;
}

}  // namespace geometry

namespace geo = geometry;

class Shape {
public:
    virtual ~Shape() = default;
    virtual double Area() const = 0;

protected:
    geo::Path outline_;
};

template <class Base>
class Named : public Base {
public:
    // Base is not named here, so it must have a default constructor.
    explicit Named(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

union Bits {
    unsigned whole;
    unsigned char bytes[4];
};

struct Counter {
    static int instances;
    // Both members share the same bytes and are reached as if they were Counter's own; the
    // constructor makes count the live one.
    union {
        int count;
        float ratio;
    };
    Counter() : count(0) { ++instances; }
    ~Counter() { --instances; }
};

int Counter::instances = 0;

template <typename Key, typename Value>
struct Entry {
    Key key;
    Value value;
};

int Tally(const Entry<int, int> (&entries)[2]) {
    int sum = 0;
    // The names bind to Entry's members in the order they are declared, and by reference, so no
    // entry is copied.
    for (const auto& [key, value] : entries) sum += key * value;
    Counter counter;
    counter.count = sum;
    counter.~Counter();
    return counter.count + Counter::instances;
}

int main(int argc, char** argv) {
    geo::Point corner(1.5, 2.5);
    geo::Coordinate length = corner.Length();
    const double lengths[] = {length, geo::Point::Origin().x};
    auto total = geo::Sum(lengths);
    geo::Axis axis = geo::y_axis;
    Bits bits{};
    bits.whole = static_cast<unsigned>(argc) + shown_variable;
    // With total at 8.5 + 0, the cast below passes 8 and this returns 8 * 2 + 1 = 17.
    auto twice = [&](int value) { return value * 2 + axis; };
    std::string first = argc > 1 ? argv[1] : "none";
    return twice(static_cast<int>(total)) + first.size() + bits.bytes[0] + LIMIT;
}
