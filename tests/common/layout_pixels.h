#pragma once

#include "platform/window.h"

// Where the layout's twips land on a screen, for the tests (and the benchmark's bare window) that
// check or copy the window's geometry: computed here once, not again in each of them.
namespace zembrel::test_data {

struct PixelBox {
    int left;
    int top;
    int width;
    int height;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// twips at dpi dots per inch, rounded to the nearest pixel as MulDiv rounds. At 96 dpi, Qt's
// device-independent pixels, that is twips / 15 exactly: every value of the layout divides by 15.
constexpr int pixelsAt(int twips, int dpi)
{
    return (twips * dpi + 720) / 1440;
}

constexpr PixelBox pixelsAt(const platform::TwipsRect& rect, int dpi)
{
    return {pixelsAt(rect.left, dpi), pixelsAt(rect.top, dpi), pixelsAt(rect.width, dpi),
            pixelsAt(rect.height, dpi)};
}

} // namespace zembrel::test_data
