// Viewport: the window rectangle and depth range a camera maps onto.
#pragma once

struct Viewport {
    double x = 0, y = 0, near = 0, width = 1, height = 1, depth = 1;

    constexpr Viewport() = default;
    // Built from the rectangle and the near and far distances; depth is far - near.
    constexpr Viewport(double x_, double y_, double width_, double height_, double near_, double far_)
        : x(x_), y(y_), near(near_), width(width_), height(height_), depth(far_ - near_) {}
};
