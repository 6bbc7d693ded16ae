/*
 * Checks, by counting constructor calls, that the singleton builds its object on first use, hands
 * out that same object until it goes, and builds a fresh one after a release or a delete.
 */
#include "engine/core/zt_singleton.hpp"

#include <gtest/gtest.h>

namespace {

class Manager : public zt_singleton<Manager>
{
public:
    Manager() { ++constructed; }
    static int constructed;
};

int Manager::constructed = 0;

TEST(Singleton, CreatedOnFirstUseAndReleasedOnce)
{
    Manager::constructed = 0;
    Manager* first = zt_singleton<Manager>::getinstance();
    EXPECT_EQ(zt_singleton<Manager>::create(), first);
    EXPECT_EQ(zt_singleton<Manager>::getinstance(), first);
    EXPECT_EQ(Manager::constructed, 1);
    zt_singleton<Manager>::release();
    // Releasing with no instance must do nothing, so create() then builds object number two.
    zt_singleton<Manager>::release();
    zt_singleton<Manager>::create();
    EXPECT_EQ(Manager::constructed, 2);
    zt_singleton<Manager>::release();
}

TEST(Singleton, DeletingTheInstanceClearsIt)
{
    Manager::constructed = 0;
    delete zt_singleton<Manager>::create();
    zt_singleton<Manager>::getinstance();
    EXPECT_EQ(Manager::constructed, 2);
    zt_singleton<Manager>::release();
}

} // namespace
