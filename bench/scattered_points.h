// A tick's worth of scattered screen points, the same on every run, for the drawing benchmarks.
#pragma once

#include <cstdint>
#include <vector>

struct BenchPoint {
    int16_t x, y;
};

inline std::vector<BenchPoint> ScatteredPoints(int count, int width, int height) {
    std::vector<BenchPoint> points((size_t)count);
    uint32_t state = 12345;
    for (BenchPoint& p : points) {
        state = state * 214013u + 2531011u;
        p.x = (int16_t)((state >> 8) % (uint32_t)width);
        state = state * 214013u + 2531011u;
        p.y = (int16_t)((state >> 8) % (uint32_t)height);
    }
    return points;
}
