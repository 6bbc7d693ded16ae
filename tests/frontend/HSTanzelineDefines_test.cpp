// The shared layout: the page buttons and counter of a tutorial page in a menu are derived from
// the page's place and size, and every text ID of the title tables is in the text table.
#include "game/minigame/HSTanzelineDefines.hpp"

#include "game/framework/HFSubTitle.hpp"
#include "tests/framework/zt_gametest.hpp"

#include <string>
#include <utility>

namespace {

using ZtDefinesTest = ZtGameTest;

TEST_F(ZtDefinesTest, TheTutorialPageControlsSitOnItsBottomEdge)
{
    const float near = zt_driver::getznearlimit();
    struct Case
    {
        const char* name;
        zt_vector3d actual, expected;
    };
    const Case cases[] = {
        {"title", TutorialInMenuTitlePosition, {70.0f, 47.0f, near + 4.0f}},
        {"next", NextPageButtonPosInMenu, {173.0f, 224.0f, near + 3.0f}},
        {"previous", PreviousPageButtonPosInMenu, {133.0f, 224.0f, near + 3.0f}},
        {"counter", PageCounterPosInMenu, {163.0f, 229.0f, near + 3.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual.x, c.expected.x) << c.name;
        EXPECT_EQ(c.actual.y, c.expected.y) << c.name;
        EXPECT_EQ(c.actual.z, c.expected.z) << c.name;
    }
}

TEST_F(ZtDefinesTest, EveryTitleOfTheTablesIsInTheTextTable)
{
    HFSubTitle* table = HFSubTitle::getinstance();
    for (const auto& ids : {std::pair{RHYTHMLOCALES, 12}, std::pair{BALANCELOCALES, 8}, std::pair{SPINLOCALE, 8},
                            std::pair{FINESSELOCALE, 4}, std::pair{SHOWLOCALE, 6}})
        for (int i = 0; i < ids.second; i++) {
            const unsigned short* text = table->GetUnicodeFromID(ids.first[i]);
            EXPECT_NE(std::u16string(reinterpret_cast<const char16_t*>(text)).rfind(u"Can't find", 0), 0u)
                << ids.first[i];
        }
}

} // namespace
