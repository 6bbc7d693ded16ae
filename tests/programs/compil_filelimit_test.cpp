// The converters' script run by compil on a disc that fills up: a limit on the size of the files
// the run writes (the program started by limited, from an argument vector), cut at points over
// the whole length of an OBJ, a scene and a TMV output (the TMV file's pictures first), written
// over an old file. Every cut ends the run with status 1 and a reason, the old file as it was and
// nothing else left in the folder; the full length, and no limit, write the output.
#include "bench/zt_spawn.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/zt_testenv.hpp"

namespace {

// The cuts: 32 points spread over the whole length, and 64 over its last 8 KB, where the bytes
// the platform holds back until the close lie; the last cut is one byte short of the length.
std::vector<size_t> cuts(size_t length)
{
    std::set<size_t> at;
    for (size_t k = 0; k < 32; k++)
        at.insert(length * k / 32);
    const size_t tail = std::min<size_t>(length, 8192);
    for (size_t k = 1; k <= 64; k++)
        at.insert(length - tail * k / 64);
    at.insert(length - 1);
    return {at.begin(), at.end()};
}

class CompilFileLimit : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        for (const char* file : {"tools/convert.vek", "scenes/demo.scn"})
            std::filesystem::copy_file(std::string(ZT_SAMPLES) + "/" + file,
                                       folder.path() + "/" + std::filesystem::path(file).filename().string());
    }

    // The names in the folder.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            found.insert(entry.path().filename().string());
        return found;
    }

    // compil convert.vek run in the folder, its files cut at limit bytes ("-": no limit); its
    // output and error output kept.
    zt_spawnrun convert(const std::string& limit)
    {
        return zt_spawn({ZT_LIMITED, limit, "-", ZT_COMPIL, "convert.vek", "demo.scn", GetParam()},
                        folder.path().c_str(), true, true);
    }

    zt_testfolder folder;
};

TEST_P(CompilFileLimit, EveryCutKeepsTheOldFile)
{
    const std::string output = GetParam();
    ASSERT_EQ(convert("-").status, 0);
    const std::string made = folder.read(output);
    const std::set<std::string> written = names();
    ASSERT_FALSE(made.empty());
    std::string old;
    while (old.size() < made.size() * 3 / 2)
        old += "an older output, longer than the new one\n";
    folder.write(output, old);
    for (size_t cut : cuts(made.size())) {
        SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(made.size()));
        const zt_spawnrun run = convert(std::to_string(cut));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("convert: cannot write "), std::string::npos) << run.output;
        ASSERT_EQ(folder.read(output), old);
        ASSERT_EQ(names(), written);
    }
    EXPECT_EQ(convert(std::to_string(made.size())).status, 0);
    EXPECT_EQ(folder.read(output), made);
    folder.write(output, old);
    EXPECT_EQ(convert("-").status, 0);
    EXPECT_EQ(folder.read(output), made);
    EXPECT_EQ(names(), written);
}

INSTANTIATE_TEST_SUITE_P(Outputs, CompilFileLimit, ::testing::Values("out.obj", "out.scn", "out.tmv"),
                         [](const auto& info) { return std::string(info.param).substr(4); });

} // namespace
