// The font table of one mini-game: the fonts named in its "Fonts.cfg", built from their
// description files on the glyph materials of the running level's world, and printing and
// measuring of 16-bit text in the GUI's screen units. Indices are the order in which fonts were
// added; a font that cannot be built takes no index. The table lives while one mini-game is
// installed.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/Color.hpp"
#include "game/framework/HFUtils.hpp"

struct zt_tfont;

// One entry of the table, held by value in its cell.
struct IndexedFont
{
    int mIndex = 0;
    zt_string mName;
    float mDefaultScreenSizeX = 0.0f;
    float mDefaultScreenSizeY = 0.0f;
    zt_tfont* mFont = nullptr; // owned by the table
};

class HFFont : public zt_singleton<HFFont>, public HFObject
{
public:
    // Alignment of wrapped printing, as the engine's fonts take it.
    enum AlignType
    {
        ALIGN_LEFT = 0,
        ALIGN_CENTER = 1,
        ALIGN_RIGHT = 2,
        ALIGN_JUSTIFY = 3,
    };

    HFFont();
    ~HFFont() override;

    // Adds every font listed in a font list file ("FONT_COUNT", then the names under "1" .. n);
    // a count of 0 is reported.
    void LoadFontsFromFile(const char* path);
    // Builds the font described by "config/Font/" + name + ".cfg"; 1 when it was added.
    int InsertFont(const char* name);
    // The new font's index, -1 when the engine refuses it.
    int InsertFontWrapper(const zt_string& name, int startChar, int nbChar, int charSizeX, int charSizeY, int nbCharX,
                          int proportional, float screenSizeX, float screenSizeY);

    // The first font of that name (any case), -1 when none.
    int GetFontIndex(const zt_string& name);
    // (0, 0) for an index outside the table.
    zt_vector2d GetDefaultScreenCharSize(int index);

    // Operations on an index outside the table do nothing.
    void SetScreenSize(int index, float width, float height);
    void SetFontSize(int index, float width, float height);
    void SetFontSize(const zt_string& name, float width, float height);
    void SetDefaultFontSize(int index);
    // The depth, slant and extra spacing are shared by every font and stay until changed.
    void SetDepth(int index, float z);
    void SetItalicOffset(float offset);
    void SetSymbolSpacing(float spacing);

    // Prints the text wrapped at width screen units.
    void PrintUnicode(const unsigned short* text, float x, float y, Color color, int fontIndex, float width,
                      AlignType align);
    // Width of the text in screen units; 0 for a null text.
    float GetUnicodeTextPixelSize(int index, const unsigned short* text);
    float GetUnicodeTextPixelSize(const zt_string& name, const unsigned short* text);
    // Height in screen units of the text wrapped at width screen units.
    float GetHeightText(int index, const unsigned short* text, int width);
    float GetHeightText(const zt_string& name, const unsigned short* text, int width);

private:
    // The entry's font, null outside the table.
    IndexedFont* GetEntry(int index);
    zt_tfont* GetFont(int index);

    zt_xarraytemplate<IndexedFont>* mFonts = nullptr;
};
