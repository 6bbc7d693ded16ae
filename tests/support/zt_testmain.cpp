// The test programs' entry: the engine's pieces are connected before any test runs, as every
// program's entry connects them first.
#include "engine/shell/zt_quindral.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    zt_quindral_connect();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
