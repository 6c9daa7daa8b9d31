// The records of a primitive: made on first write and never moved, read as fresh until made.
#include "effect/primitives/effectprim.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

TEST(PrimRecords, MadeOnFirstWriteKeptInPlaceAndReadFreshUntilMade)
{
    CPrimRecords<SPrimTriangle, kPrimTriangleCount, FreshPrimTriangle> records;
    const auto& view = std::as_const(records);
    const SPrimTriangle& unmade = view[kPrimTriangleCount - 1];
    EXPECT_EQ(records.Made(), 0u);
    EXPECT_EQ(unmade.srcBlend, FreshPrimTriangle().srcBlend);
    EXPECT_EQ(unmade.destBlend, FreshPrimTriangle().destBlend);
    EXPECT_EQ(unmade.vertex[0].specular, FreshPrimTriangle().vertex[0].specular);

    SPrimTriangle* first = &records[0];
    first->srcBlend = 1;
    EXPECT_EQ(records.Made(), 1u);
    EXPECT_EQ(view[0].srcBlend, 1u);
    // The renderer may still hold the first record when the last is made.
    const SPrimTriangle& last = records[kPrimTriangleCount - 1];
    EXPECT_EQ(records.Made(), std::size_t(kPrimTriangleCount));
    EXPECT_EQ(&records[0], first);
    EXPECT_EQ(first->srcBlend, 1u);
    EXPECT_EQ(last.srcBlend, FreshPrimTriangle().srcBlend);
    EXPECT_EQ(view[1].destBlend, FreshPrimTriangle().destBlend);
}
