// Regions: subtraction into bands and unions that stay disjoint.
#include "platform/user/region.h"

#include <gtest/gtest.h>

#include <tuple>

// Where the test's comparisons look for them; static, so no other test meets them.
namespace platform {
// Compares the four edges as they are, so two empty rectangles at different places are unequal;
// the case that keeps an empty piece depends on that.
static bool operator==(const DamageRect& a, const DamageRect& b) {
    return std::tie(a.left, a.top, a.right, a.bottom) == std::tie(b.left, b.top, b.right, b.bottom);
}
static std::ostream& operator<<(std::ostream& out, const DamageRect& r) {
    return out << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}
} // namespace platform

namespace {

using platform::DamageRect;
using platform::Region;

// Regions are compared piece by piece, so each case fixes the order of the pieces as well as the
// area. For the hole, the full-width bands above (rows 0 to 4) and below (rows 7 to 10) come
// first, then the left and right remainders of rows 4 to 7: 40 + 30 + 9 + 12 = 91, which is 100
// less the 9 cut out. Right and bottom edges are exclusive, so a cut that starts at 4 misses a
// piece that ends at 4.
TEST(Region, SubtractingARectLeavesTheBandsAroundItInOrder) {
    const struct {
        const char* name;
        Region region;
        DamageRect cut;
        Region expected;
    } cases[] = {
        {"hole in the middle",
         {{0, 0, 10, 10}},
         {3, 4, 6, 7},
         {{0, 0, 10, 4}, {0, 7, 10, 10}, {0, 4, 3, 7}, {6, 4, 10, 7}}},
        {"cut over the right edge", {{0, 0, 10, 10}}, {5, -5, 20, 20}, {{0, 0, 5, 10}}},
        {"cut covers all", {{2, 2, 4, 4}}, {0, 0, 10, 10}, {}},
        {"cut misses", {{0, 0, 4, 4}, {6, 6, 8, 8}}, {4, 0, 6, 10}, {{0, 0, 4, 4}, {6, 6, 8, 8}}},
        {"an empty piece the cut misses stays", {{5, 5, 5, 9}}, {0, 0, 2, 2}, {{5, 5, 5, 9}}},
        {"only the piece it meets is split",
         {{0, 0, 4, 4}, {10, 0, 14, 4}},
         {12, 0, 20, 2},
         {{0, 0, 4, 4}, {10, 2, 14, 4}, {10, 0, 12, 2}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SubtractRect(c.region, c.cut), c.expected) << c.name;
}

TEST(Region, AddingOverlappingRectsCoversEachPointOnce) {
    Region r;
    platform::AddRect(r, {0, 0, 10, 10});
    platform::AddRect(r, {5, 5, 15, 15});
    platform::AddRect(r, {2, 2, 3, 3});     // already inside
    platform::AddRect(r, {20, 20, 20, 30}); // empty
    long long area = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        // Widened before the multiplication, so the product is not computed in the narrower type
        // of the edges.
        area += (long long)(r[i].right - r[i].left) * (r[i].bottom - r[i].top);
        for (size_t j = i + 1; j < r.size(); ++j)
            EXPECT_FALSE(platform::Overlaps(r[i], r[j])) << r[i] << " and " << r[j];
    }
    // The squares share 5 to 10 on both axes, which is 25. The inner and the empty rectangle add
    // nothing.
    EXPECT_EQ(area, 100 + 100 - 25);
    // The empty rectangle at 20 must not stretch the bounds beyond 15.
    EXPECT_EQ(platform::Bounds(r), (DamageRect{0, 0, 15, 15}));
    EXPECT_TRUE(platform::RegionEmpty(platform::SubtractRegion(r, {{0, 0, 15, 15}})));
}

} // namespace
