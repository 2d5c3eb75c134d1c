/*
 * Checks that echoTimeNames returns one shared object, even when it is first called from two
 * threads at the same time.
 */
#include "engine/params/ChoiceLists.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
TEST (ChoiceLists, OneObjectPerListEvenFromTwoThreads)
{
    const juce::StringArray* seen[2] {};
    std::thread a ([&] { seen[0] = &echoTimeNames(); });
    std::thread b ([&] { seen[1] = &echoTimeNames(); });
    a.join();
    b.join();
    EXPECT_EQ (seen[0], seen[1]);
    EXPECT_EQ (seen[0], &echoTimeNames());
}
} // namespace
