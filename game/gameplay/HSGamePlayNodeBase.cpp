/*
 * Turns the numbered text keys of a session field into one node's shared settings. Init settles
 * the kind first and reads the rest only when it is known; the balance and recognizer nodes call
 * it before reading their own keys and stop on 0. The static helpers hold no state, so both levels
 * build and read keys alike.
 */
#include "game/gameplay/HSGamePlayNodeBase.hpp"

#include <cstring>

#include "engine/core/zt_driver.hpp"

namespace {
struct KindWord
{
    const char* word;
    int kind;
};

constexpr KindWord kKinds[] = {
    {"Rhythm", GAMEPLAY_RHYTHM},
    {"Spin", GAMEPLAY_SPIN},
    {"Balance", GAMEPLAY_BALANCE},
    {"Recognizer", GAMEPLAY_RECOGNIZER},
};

// Indexed by ZoneSize, so the order must match the enum: "Large" sits at 2, the value of
// ZONE_LARGE.
constexpr const char* kZoneSizes[] = {"Small", "Medium", "Large"};

// The kind named by the text, in any case; GAMEPLAY_NONE for any other text.
int KindOf(const zt_string& text)
{
    for (const KindWord& kind : kKinds)
        if (text == kind.word)
            return kind.kind;
    return GAMEPLAY_NONE;
}
} // namespace

HSGamePlayNodeBase::HSGamePlayNodeBase() : mType(GAMEPLAY_NONE), mPointerEmitter(false), mInitTime(0.0f) {}

HSGamePlayNodeBase::~HSGamePlayNodeBase() {}

int HSGamePlayNodeBase::Init(zt_tfield* field, int i)
{
    const zt_string prefix = MakeKey("GamePlay", "", i);
    mType = KindOf(GetText(field, prefix));
    mPointerEmitter = mType == GAMEPLAY_NONE;
    if (mType == GAMEPLAY_NONE)
        return 0;
    // These three values are not checked: a node without a sound key still succeeds, with an empty
    // name.
    mInitTime = GetFloat(field, MakeKey(prefix, "_InitTime"));
    mSoundName = GetText(field, MakeKey(prefix, "_Sound"));
    mTransitionSoundName = GetText(field, MakeKey(prefix, "_TransitionSound"));
    return 1;
}

// For node 3, "GamePlay" with index 3 gives "GamePlay3"; adding "_InitTime" with the default index
// -1 gives "GamePlay3_InitTime".
zt_string HSGamePlayNodeBase::MakeKey(const zt_string& prefix, const char* suffix, int index)
{
    zt_string key(prefix);
    key.append(suffix);
    if (index >= 0)
        key.appenddec(index);
    return key;
}

zt_string HSGamePlayNodeBase::GetText(zt_tfield* field, const zt_string& key)
{
    zt_string name(key);
    const char* text = HFUtils::GetStringFromField(field, name.getstrbuffer());
    // A null result becomes an empty string here, so callers can compare or measure the text
    // without a null test.
    return zt_string(text ? text : "");
}

int HSGamePlayNodeBase::GetInt(zt_tfield* field, const zt_string& key)
{
    zt_string name(key);
    return HFUtils::GetIntFromField(field, name.getstrbuffer(), -1);
}

float HSGamePlayNodeBase::GetFloat(zt_tfield* field, const zt_string& key)
{
    zt_string name(key);
    return HFUtils::GetFloatFromField(field, name.getstrbuffer(), -1);
}

void HSGamePlayNodeBase::Report(const char* text, const zt_string& about)
{
    zt_string message(text);
    message.append(about);
    zt_driver::messagebox(message.getstrbuffer());
}

// On failure *size is left untouched, so callers must test the result before using it.
int HSGamePlayNodeBase::ReadZoneSize(zt_tfield* field, const zt_string& key, int* size)
{
    zt_string text = GetText(field, key);
    if (text.getsize() == 0)
        return 0;
    for (int value = ZONE_SMALL; value <= ZONE_LARGE; value++)
        if (std::strcmp(text.getstrbuffer(), kZoneSizes[value]) == 0) {
            *size = value;
            return 1;
        }
    Report("Invalid size in : ", key);
    return 0;
}
