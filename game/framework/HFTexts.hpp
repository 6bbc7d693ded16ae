// The game's texts: every text ID the game names, with its English text. This one table is the
// source of the six built-in text tables of the localized text table; until a language is
// translated, its table holds the English texts.
#pragma once

struct HFText
{
    const char* mID;      // up to 15 characters, in practice 8
    const char16_t* mText;
};

extern const HFText g_Texts[];
extern const int g_TextCount;
