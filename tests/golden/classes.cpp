// Holds one value and orders boxes by it; a box is empty when the value is null and the flag is
// unset.
template <typename T>
class Box : public Base {
public:
    explicit Box(T&& value) : value_(static_cast<T&&>(value)) {}
    virtual ~Box() = default;
    bool empty() const { return this->value_ == nullptr && !flag; }
    friend bool operator<(const Box& a, const Box& b) { return a.value_ < b.value_; }
private:
    T value_;
    mutable volatile bool flag = false;
};

namespace app {
using Text = Box<const char*>;
// Null gives -1; otherwise the value is shifted, so 7 gives 3.
inline int f(int* p) { return p ? *p >> 1 : -1; }
void g() { try { throw new Text(nullptr); } catch (...) { delete this; } }
}
