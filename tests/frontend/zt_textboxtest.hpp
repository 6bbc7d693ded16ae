// Fixture of the text box, title band and advance button tests: the font fixture (MenuFont is
// monospaced, so a text's width is its length times one character's), a screen, and a sprite set
// with the boxes' background, the D-pad picture of the inline tags (twice as wide as high), a
// band and a button look; frames of 100 ms unless a test says otherwise.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/minigame/HSPageGenerator.hpp"
#include "tests/framework/zt_fonttest.hpp"

class ZtTextBoxTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        HFFont::getinstance()->InsertFont("MenuFont");
        std::string set = key("SpriteCount", "5") + key("TextureSize", "256") + key("TextureName", "MenuFont");
        const char* sprites[][2] = {{"BottomZone", "0,0,256,60"},
                                    {"DPadDown", "0,64,32,16"},
                                    {"TopBand", "0,96,256,32"},
                                    {"Off", "0,128,64,16"},
                                    {"Medal", "64,128,16,16"}};
        for (int k = 0; k < 5; k++)
            set += key("SpriteName" + std::to_string(k), sprites[k][0]) +
                   key("Sprite" + std::to_string(k), sprites[k][1]);
        disc.write("boxes.cfg", set);
        HFSpriteSetManager::getinstance()->LoadSpriteSet("boxes.cfg", nullptr);
        screen = newscreen("BoxPage");
        zt_sys_forcetimer(100.0f);
    }
    void TearDown() override
    {
        HFScreenManager::release();
        HFSpriteSetManager::release();
        HFSubTitle::release();
        zt_sys_forcetimer(0.0f);
        ZtFontTest::TearDown();
    }

    static HFScreen* newscreen(const char* name)
    {
        auto* page = new HFScreen;
        HFScreenDesc desc;
        desc.mName = name;
        page->Create(&desc);
        return page;
    }
    static const unsigned short* U(const char16_t* text) { return reinterpret_cast<const unsigned short*>(text); }
    static std::string Narrow(const unsigned short* text)
    {
        std::string s;
        for (; text != nullptr && *text != 0; text++)
            s += static_cast<char>(*text);
        return s;
    }
    // The width of a text in MenuFont at the bottom box's character size (8 x 12).
    static float width(const char16_t* text)
    {
        HFFont::getinstance()->SetFontSize(zt_string("MenuFont"), 8.0f, 12.0f);
        return HFFont::getinstance()->GetUnicodeTextPixelSize(zt_string("MenuFont"), U(text));
    }
    // Lays the texts out on the generator and gives its lines.
    static std::vector<std::string> wrap(HSPageGenerator& box, const std::vector<const char16_t*>& texts)
    {
        for (const char16_t* text : texts)
            box.mRawTexts.push_back(U(text));
        box.CreateProcessedUnicodeArray();
        std::vector<std::string> lines;
        for (unsigned short* line : box.mLines)
            lines.push_back(Narrow(line));
        return lines;
    }
    // The texts of the labels in use and visible, top to bottom.
    static std::vector<std::string> shown(const HSPageGenerator& box)
    {
        std::vector<std::string> lines;
        for (size_t i = 0; i < box.mLabels.size(); i++)
            if (box.mLabelInUse[i] && box.mLabels[i]->IsVisible())
                lines.push_back(Narrow(box.mLabels[i]->GetText()));
        return lines;
    }
    static HSTextIdList* ids(std::initializer_list<const char*> names)
    {
        HSTextIdList* list = HSPageGenerator::NewTextIdList();
        for (const char* name : names)
            HSPageGenerator::AddTextId(list, name);
        return list;
    }

    HFScreen* screen = nullptr;
};
