/*
 * Builds a table of engine fonts from the mini-game's font list and lets callers resize, print and
 * measure with them by index or name. Each listed name leads to a description file, whose values
 * go to the engine; a font enters the table only after the engine has made it. Calls by name turn
 * the name into an index first, and each index passes through GetEntry, whose range check also
 * absorbs the -1 of an unknown name.
 */
#include "game/framework/HFFont.hpp"

#include <new>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/level/zt_base.hpp"
#include "game/framework/HFMiniGame.hpp"

// The fonts of the running mini-game's list; its level is installed by now, so their glyph
// materials exist.
HFFont::HFFont()
{
    // The list is made even without a mini-game, because the lookups and the destructor use it
    // without a null test.
    mFonts = zt_xarraytemplate<IndexedFont>::newarray();
    if (g_pMiniGame != nullptr)
        LoadFontsFromFile((std::string(g_pMiniGame->mDirectory.getstrbuffer()) + "/Fonts.cfg").c_str());
}

HFFont::~HFFont()
{
    // The fonts are reached through the entries, so they are freed before the list.
    for (int i = 0; i < mFonts->getnbcell(); i++)
        zt_font_free(GetEntry(i)->mFont);
    mFonts->free();
}

void HFFont::LoadFontsFromFile(const char* path)
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(path);
    // A missing count reads as -1: the loop below does not run and no message appears, unlike an
    // explicit 0.
    const int count = HFUtils::GetIntFromField(field, "FONT_COUNT", -1);
    if (count == 0)
        zt_driver_messagebox("No font defined");
    for (int i = 1; i <= count; i++)
        InsertFont(HFUtils::GetStringFromField(field, std::to_string(i).c_str()));
    zt_field_free(field);
}

int HFFont::InsertFont(const char* name)
{
    const std::string path = std::string("config/Font/") + (name != nullptr ? name : "") + ".cfg";
    FontConfigData data{};
    if (!HFUtils::LoadFontData(&data, path.c_str()))
        return 0;
    // Index 0 is a valid result, so success is tested with >= 0 and then returned as 1.
    return InsertFontWrapper(zt_string(name), data.StartChar, data.NbChar, data.CharSizeX, data.CharSizeY,
                             data.NbCharX, data.Proportional, data.ScreenSizeX, data.ScreenSizeY) >= 0;
}

// The glyphs are the material of the font's name in the world of the installed level: the table
// is built once the running mini-game's level is installed.
int HFFont::InsertFontWrapper(const zt_string& name, int startChar, int nbChar, int charSizeX, int charSizeY,
                              int nbCharX, int proportional, float screenSizeX, float screenSizeY)
{
    // A local copy, because the name parameter is const and the engine call takes the string's
    // buffer.
    zt_string text(name);
    zt_tfont* font = zt_font_new(text.getstrbuffer(), nullptr, zt_base_getworld3d(main_tbase), text.getstrbuffer(),
                                 startChar, nbChar, charSizeX, charSizeY, nbCharX, proportional ? 3 : 2, screenSizeX,
                                 screenSizeY);
    // Tested before a cell is inserted, so a refused font leaves the table and its numbering
    // unchanged.
    if (font == nullptr)
        return -1;
    // The count before insertion is the new index: with three fonts in the table the next one gets
    // 3.
    const int index = mFonts->getnbcell();
    // Constructs the entry in the cell's storage, so that its string member is valid before a name
    // is assigned to it.
    auto* entry = ::new (mFonts->insertcellend()) IndexedFont;
    entry->mIndex = index;
    entry->mName = name;
    entry->mDefaultScreenSizeX = screenSizeX;
    entry->mDefaultScreenSizeY = screenSizeY;
    entry->mFont = font;
    return index;
}

int HFFont::GetFontIndex(const zt_string& name)
{
    for (int i = 0; i < mFonts->getnbcell(); i++)
        if (GetEntry(i)->mName == name)
            return GetEntry(i)->mIndex;
    return -1;
}

zt_vector2d HFFont::GetDefaultScreenCharSize(int index)
{
    const IndexedFont* entry = GetEntry(index);
    if (entry == nullptr)
        return {0.0f, 0.0f};
    return {entry->mDefaultScreenSizeX, entry->mDefaultScreenSizeY};
}

void HFFont::SetScreenSize(int index, float width, float height)
{
    if (zt_tfont* font = GetFont(index))
        zt_font_setscreensize(font, width, height);
}

void HFFont::SetFontSize(int index, float width, float height) { SetScreenSize(index, width, height); }

void HFFont::SetFontSize(const zt_string& name, float width, float height)
{
    // An unknown name becomes -1, for which SetScreenSize finds no font and does nothing.
    SetScreenSize(GetFontIndex(name), width, height);
}

void HFFont::SetDefaultFontSize(int index)
{
    if (const IndexedFont* entry = GetEntry(index))
        zt_font_setscreensize(entry->mFont, entry->mDefaultScreenSizeX, entry->mDefaultScreenSizeY);
}

void HFFont::SetDepth(int index, float z)
{
    // The index only decides whether the call is made; the depth itself is not tied to that font.
    if (GetFont(index) != nullptr)
        zt_font_setdepth(z);
}

void HFFont::SetItalicOffset(float offset) { zt_font_setitalicoffset(offset); }

void HFFont::SetSymbolSpacing(float spacing) { zt_font_setsymbolspacing(spacing); }

void HFFont::PrintUnicode(const unsigned short* text, float x, float y, Color color, int fontIndex, float width,
                          AlignType align)
{
    zt_tfont* font = GetFont(fontIndex);
    if (font == nullptr)
        return;
    // The wrap width is handed over in whole pixels; adding 0.5 rounds a positive width to the
    // nearest, so 99.6 becomes 100.
    const int pixels = int(zt_font_screentopixelx(font, width) + 0.5f);
    zt_font_unicodeprintwrap(font, text, color.alpha, color.red, color.green, color.blue, pixels, align, x, y);
}

float HFFont::GetUnicodeTextPixelSize(int index, const unsigned short* text)
{
    zt_tfont* font = GetFont(index);
    if (font == nullptr || text == nullptr)
        return 0.0f;
    // The engine measures in pixels, and the result is converted with this font's own scale.
    return zt_font_pixeltoscreenx(font, float(zt_font_unicodegettextsize(font, text)));
}

float HFFont::GetUnicodeTextPixelSize(const zt_string& name, const unsigned short* text)
{
    return GetUnicodeTextPixelSize(GetFontIndex(name), text);
}

float HFFont::GetHeightText(int index, const unsigned short* text, int width)
{
    zt_tfont* font = GetFont(index);
    if (font == nullptr)
        return 0.0f;
    const int pixels = int(zt_font_screentopixelx(font, float(width)));
    // The height is the number of wrapped lines times the current character height: 3 lines at a
    // height of 20 give 60. It therefore changes with SetScreenSize.
    return float(zt_font_unicodegetwrapnbline(font, text, pixels)) * zt_font_getscreensizey(font);
}

float HFFont::GetHeightText(const zt_string& name, const unsigned short* text, int width)
{
    return GetHeightText(GetFontIndex(name), text, width);
}

IndexedFont* HFFont::GetEntry(int index)
{
    if (index < 0 || index >= mFonts->getnbcell())
        return nullptr;
    return static_cast<IndexedFont*>(mFonts->getcell(index, 0));
}

zt_tfont* HFFont::GetFont(int index)
{
    const IndexedFont* entry = GetEntry(index);
    return entry != nullptr ? entry->mFont : nullptr;
}
