/*
 * Checks that smithParamId puts r and the one-based smith number in front of a suffix.
 */
#include "engine/params/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
TEST (ParameterIds, BuildsTheSmithIds)
{
    EXPECT_EQ (smithParamId (0, "steg"), "r1_steg");
    EXPECT_EQ (smithParamId (3, "on"), "r4_on");
}
} // namespace
