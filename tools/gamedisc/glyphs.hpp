// The characters of a TrueType font as coverage (0 to 255), for the pictures the tool draws.
#pragma once
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

class tglyphs
{
public:
    tglyphs();
    ~tglyphs();
    // False when the file is not a TrueType font (or does not hold the tables its directory lists).
    bool open(const char* path);
    // The character in a square cell of size pixels at that pixel height, its row by row coverage.
    // The font's ascent plus half the room the height leaves in the cell is the baseline; across
    // the cell the character is centred by its advance, or starts at its left bearing.
    std::vector<unsigned char> cell(int code, int size, float pixelheight, bool centred) const;
    // The advance of the character in pixels at that pixel height.
    float advance(int code, float pixelheight) const;

private:
    std::string mBytes;
    std::unique_ptr<stbtt_fontinfo> mFont;
};
