// The disc's files written on a host disc that fills up: the failure that comes while the bytes
// buffered go out keeps its own reason, whichever call sends them (a write, a seek, the turn from
// writing to reading), and the file being replaced keeps its old content.
#include "engine/platform/wii/host/host_disc.hpp"
#include "tests/support/zt_filesizelimit.hpp"
#include "tests/support/zt_testenv.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

namespace {
// A seek or a read after buffered writes sends the bytes out; the disc is full from the first
// byte. A later call that leaves another errno (here a file that is not there) does not change
// the reason the close gives.
TEST(HostDisc, AFullDiscSaysSoWhicheverCallMeetsIt)
{
    const struct
    {
        const char* what;
        std::function<void(host_disc_file*)> call;
    } cases[] = {
        {"a seek", [](host_disc_file* file) { EXPECT_NE(host_disc_seek(file, 0, 0), 0); }},
        {"a read",
         [](host_disc_file* file) {
             char byte = 0;
             host_disc_read(file, &byte, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zt_testfolder disc;
        disc.write("out.scn", "old");
        host_disc_file* file = host_disc_open("out.scn", HOST_DISC_REPLACE, nullptr);
        ASSERT_NE(file, nullptr) << host_disc_geterror();
        {
            zt_filesizelimit limit(0);
            EXPECT_EQ(host_disc_write(file, "new content", 11), 11) << "the bytes are buffered";
            c.call(file);
            EXPECT_STREQ(host_disc_geterror(), "File too large");
            errno = ENOENT;
            EXPECT_EQ(host_disc_close(file), -1);
        }
        EXPECT_STREQ(host_disc_geterror(), "File too large");
        EXPECT_EQ(disc.read("out.scn"), "old");
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(disc.path()), std::filesystem::directory_iterator()), 1);
    }
}
} // namespace
