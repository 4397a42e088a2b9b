#include "MemoryStreams.h"
#include "SourceWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

// Offsets count from the start of the input whatever the window has moved.
TEST(SourceWindow, OffsetsCountFromTheStartOfTheInputAcrossRefills) {
    std::string input;
    for (int i = 0; input.size() < 5 * SourceWindow::kCapacity; ++i) input += std::to_string(i) + ' ';
    MemorySource source(input, 1000);
    SourceWindow window(source);
    const char* p = window.Begin();
    for (std::uint64_t offset = 0; offset < input.size(); offset += 997, p += 997) {
        if (window.NeedsRefill(p)) p = window.Refill(p);
        ASSERT_EQ(window.OffsetOf(p), offset);
        ASSERT_EQ(*p, input[offset]);
    }
}

}  // namespace
}  // namespace kestrin
