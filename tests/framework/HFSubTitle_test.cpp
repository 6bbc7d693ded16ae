// The localized text table: the built-in tables made from the game's texts, lookups by text ID,
// the placeholders of missing IDs, and every text ID the game's sources name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/files/zt_localizer.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFTexts.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

std::u16string text16(const unsigned short* text) { return std::u16string(reinterpret_cast<const char16_t*>(text)); }

class HFSubTitleTest : public ZtGameTest
{
protected:
    void TearDown() override
    {
        zt_singleton<HFSubTitle>::release();
        host_sc_setlanguage(1);
        ZtGameTest::TearDown();
    }

    static HFSubTitle* table() { return zt_singleton<HFSubTitle>::getinstance(); }
    static int placeholders() { return table()->mErrorMessages->getnbcell(); }
};

TEST_F(HFSubTitleTest, EveryConsoleLanguageReadsTheGamesTexts)
{
    // 1 English to 6 Dutch have their own tables, all English until translated; any other
    // language reads the English one.
    for (int language : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
        SCOPED_TRACE(language);
        host_sc_setlanguage(language);
        zt_singleton<HFSubTitle>::release();
        EXPECT_EQ(zt_localizer_getnbid(), 0);
        EXPECT_EQ(text16(table()->GetUnicodeFromID("GUI_LOAD")), u"Loading");
        EXPECT_EQ(zt_localizer_getnbid(), g_TextCount);
        EXPECT_EQ(placeholders(), 0);
    }
}

TEST_F(HFSubTitleTest, EveryTextComesBackFromTheTable)
{
    std::set<std::string> ids;
    for (int i = 0; i < g_TextCount; i++) {
        SCOPED_TRACE(g_Texts[i].mID);
        EXPECT_LE(std::strlen(g_Texts[i].mID), 15u);
        EXPECT_TRUE(ids.insert(g_Texts[i].mID).second) << "the ID is named twice";
        EXPECT_EQ(text16(table()->GetUnicodeFromID(g_Texts[i].mID)), g_Texts[i].mText);
        EXPECT_EQ(zt_localizer_gettime(zt_localizer_getnamedid(g_Texts[i].mID)), 2000);
    }
    EXPECT_EQ(placeholders(), 0);
    EXPECT_EQ(text16(table()->GetUnicodeFromID("_DEFAULT")), u"");
    EXPECT_EQ(text16(table()->GetUnicodeFromID("gui_load")), u"Loading");
}

TEST_F(HFSubTitleTest, AMissingIDGetsOnePlaceholderUntilTheyAreDeleted)
{
    unsigned short* text = table()->GetUnicodeFromID("NOPE____");
    EXPECT_EQ(text16(text), u"Can't find string from ID : NOPE____");
    EXPECT_EQ(table()->GetUnicodeFromID("NOPE____"), text);
    EXPECT_EQ(placeholders(), 1);
    // Placeholders are found with their case.
    EXPECT_EQ(text16(table()->GetUnicodeFromID("nope____")), u"Can't find string from ID : nope____");
    EXPECT_EQ(placeholders(), 2);

    table()->DeleteErrorMessages();
    EXPECT_EQ(placeholders(), 0);
    EXPECT_EQ(text16(table()->GetUnicodeFromID("NOPE____")), u"Can't find string from ID : NOPE____");
    EXPECT_EQ(placeholders(), 1);
}

// A placeholder keeps at most 15 characters of the ID, so that its two blocks (16 bytes and
// 128 bytes) are never overrun; a long ID finds its placeholder again.
TEST_F(HFSubTitleTest, ALongMissingIDIsCut)
{
    const std::string id(300, 'Q');
    unsigned short* text = table()->GetUnicodeFromID(id.c_str());
    EXPECT_EQ(text16(text), u"Can't find string from ID : " + std::u16string(15, u'Q'));
    auto* error = *static_cast<HFSubTitle::ErrorStruct**>(table()->mErrorMessages->getcell(0, 0));
    EXPECT_EQ(std::string(error->mID), std::string(15, 'Q'));
    EXPECT_EQ(table()->GetUnicodeFromID(id.c_str()), text);
    EXPECT_EQ(placeholders(), 1);
}

// The text IDs a source file names: the literals in ID form (capitals, digits and '_', at most
// 15 characters) on every line that calls GetUnicodeFromID or sets a text ID.
std::set<std::string> namedids(const std::string& source)
{
    static const std::regex literal("\"([A-Z0-9_]{1,15})\"");
    std::set<std::string> ids;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("GetUnicodeFromID") == std::string::npos && line.find("TextID") == std::string::npos)
            continue;
        for (std::sregex_iterator m(line.begin(), line.end(), literal), last; m != last; ++m)
            ids.insert((*m)[1]);
    }
    return ids;
}

TEST_F(HFSubTitleTest, TheScanFindsTheIDsOfTextLookups)
{
    const std::string source = "label->SetText(table->GetUnicodeFromID(\"PAUSE___\"));\n"
                               "desc.mTextID = \"TS_FORWA\";\n"
                               "text = GetUnicodeFromID( \"BB_INIT\" ); font = \"MenuFont\";\n"
                               "HFDebug::Print(\"%d FPS\", fps); key = \"FONT_EXT\";\n"
                               "GetUnicodeFromID(id);\n";
    EXPECT_EQ(namedids(source), (std::set<std::string>{"PAUSE___", "TS_FORWA", "BB_INIT"}));
}

TEST_F(HFSubTitleTest, EveryTextIDTheGameNamesIsInTheEnglishTable)
{
    host_sc_setlanguage(1);
    table();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZT_GAME_SOURCES)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".hpp")
            continue;
        files++;
        std::ifstream file(entry.path());
        std::stringstream source;
        source << file.rdbuf();
        for (const std::string& id : namedids(source.str()))
            EXPECT_GE(zt_localizer_getnamedid(id.c_str()), 0) << id << " named in " << entry.path();
    }
    EXPECT_GT(files, 0);
}

} // namespace
