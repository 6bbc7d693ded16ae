// The localized text table: the game's front to the engine's localizer. It loads the built-in
// table of the console's language once and answers every text ID; an ID the table lacks gets a
// visible placeholder text, kept until the end of the mini-game.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_xarray.hpp"
#include "game/framework/HFUtils.hpp"

class HFSubTitle : public zt_singleton<HFSubTitle>, public HFObject
{
public:
    // The placeholder of a missing ID: the ID (at most 15 characters) in a 16-byte block and its
    // text (at most 63 units) in a 128-byte block.
    struct ErrorStruct : public HFObject
    {
        char* mID;
        unsigned short* mText;
    };

    HFSubTitle();
    ~HFSubTitle() override;

    // Loads the built-in table of the console's language; the path is not used.
    void Load(const char* path);
    // The text of the ID, owned by the table; never null.
    unsigned short* GetUnicodeFromID(const char* id);
    // Frees every placeholder made so far.
    void DeleteErrorMessages();

    zt_xarraytemplate<ErrorStruct*>* mErrorMessages;

private:
    ErrorStruct* FindErrorMessage(const char* id);
    ErrorStruct* NewErrorMessage(const char* id);
};
