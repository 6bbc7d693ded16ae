// Base of the gameplay nodes: the configuration of one gameplay of a dance session, read from
// the session file. It reads the keys every node shares (the kind, the time at which the
// gameplay is due, its music and its transition sound) and offers the key helpers the node
// classes read their own keys with.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/files/zt_field.hpp"
#include "game/framework/HFUtils.hpp"

// The kinds of gameplay, as the session file names them.
enum GamePlayType
{
    GAMEPLAY_NONE = 0,
    GAMEPLAY_RHYTHM = 1,
    GAMEPLAY_SPIN = 2,
    GAMEPLAY_BALANCE = 3,
    GAMEPLAY_RECOGNIZER = 4,
};

// Sizes of the balance and spin zones.
enum ZoneSize
{
    ZONE_SMALL = 0,
    ZONE_MEDIUM = 1,
    ZONE_LARGE = 2,
};

class HSGamePlayNodeBase : public HFObject
{
public:
    HSGamePlayNodeBase();
    // Virtual, so that an owner may delete any node through this base: a node deleted through
    // the wrong class would leak its zones or notes.
    virtual ~HSGamePlayNodeBase();

    // Reads the shared keys of node i ("GamePlay" + i): 1 on success, 0 when its kind is not one
    // of the four known kinds.
    virtual int Init(zt_tfield* field, int i);

    zt_string GetSoundName() { return mSoundName; }
    zt_string GetTransitionSoundName() { return mTransitionSoundName; }

    zt_string mSoundName;
    zt_string mTransitionSoundName;
    int mType;
    bool mPointerEmitter; // the star trail behind the pointer is on during the gameplay
    float mInitTime;      // seconds of the session timer

    // Key helpers of the node classes.
    // prefix + suffix, then index in decimal when it is not negative.
    static zt_string MakeKey(const zt_string& prefix, const char* suffix, int index = -1);
    // The text of a key; empty when the key is absent.
    static zt_string GetText(zt_tfield* field, const zt_string& key);
    static int GetInt(zt_tfield* field, const zt_string& key);
    static float GetFloat(zt_tfield* field, const zt_string& key);
    // A developer message box: the text followed by what it is about.
    static void Report(const char* text, const zt_string& about);
    // The size of a balance or spin zone: "Small", "Medium" or "Large", exactly as written. An
    // empty or missing value fails silently; any other text is reported.
    static int ReadZoneSize(zt_tfield* field, const zt_string& key, int* size);
};
