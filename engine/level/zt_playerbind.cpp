// Script bindings of the player controller: each reads the player from argument 0 (a null one is
// reported), its further arguments by position and answers an int or a pointer. The state and
// the ten inputs are read and written directly.
#include "engine/level/zt_player.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
// Reports name the module's source.
constexpr const char kFile[] = "zt_player";

using namespace zt_vekbindtemplates;

// Passed as a template argument to the table rows below, so their bindings fetch the record in the
// same way. The line number is taken here, so a report names this line whichever of those bindings
// was called.
zt_tplayer* player() { return zt_vek_requiredargument<zt_tplayer>(0, kFile, __LINE__); }

// Adapter for the table: scripts supply both values as untyped pointers, while the controller's
// setter wants a typed function pointer.
void setparentclass(zt_tplayer* record, void* handle, void* free)
{
    // The cast checks nothing: a non-null address must be that of a function taking one void* and
    // returning nothing.
    zt_player_setparentclass(record, handle, reinterpret_cast<void (*)(void*)>(free));
}

int zt_gplayer_ginstall() { return zt_vek_ginstallbinding(zt_player_ginstall, kFile, __LINE__); }

// Needed for its return type: a function returning zt_tplayer* does not convert to one returning
// void*.
void* zt_gplayer_new() { return zt_player_new(); }
} // namespace

int zt_player_ginstall(zt_tvek* vekclass)
{
    // Fields with a rule attached have no direct setter. The state indexes the handler table, so
    // it is set through zt_player_setstate, which ignores 8 (ZT_PLAYER_NBSTATE) and above; the
    // actor goes through zt_player_setactor, which also ties the player to the automaton. Inputs
    // are stored unchecked: a keyturny of -64 asks for 64/8192 of a turn, about 2.8 degrees, to
    // the left per frame.
    static const zt_tvekbinding bindings[] = {
        {"zt_player_ginstall", zt_gplayer_ginstall},
        {"zt_player_setparentclass", act<player, setparentclass, p<void>, p<void>>},
        {"zt_player_free", act<player, zt_player_free>},
        {"zt_player_setactor", act<player, zt_player_setactor, p<zt_tactor>>},
        {"zt_player_getflag", answer<player, zt_player_getflag>},
        {"zt_player_getstate", intfield<player, &zt_tplayer::state>},
        {"zt_player_setstate", act<player, zt_player_setstate, i>},
        {"zt_player_enable", act<player, zt_player_enable>},
        {"zt_player_disable", act<player, zt_player_disable>},
        {"zt_player_isenabled", answer<player, zt_player_isenabled>},
        {"zt_player_setheadangxlimit", act<player, zt_player_setheadangxlimit, i, i>},
        {"zt_player_ressurect", act<player, zt_player_ressurect, f>},
        {"zt_player_getkeyup", intfield<player, &zt_tplayer::keyup>},
        {"zt_player_setkeyup", setintfield<player, &zt_tplayer::keyup>},
        {"zt_player_getkeydown", intfield<player, &zt_tplayer::keydown>},
        {"zt_player_setkeydown", setintfield<player, &zt_tplayer::keydown>},
        {"zt_player_getkeyleft", intfield<player, &zt_tplayer::keyleft>},
        {"zt_player_setkeyleft", setintfield<player, &zt_tplayer::keyleft>},
        {"zt_player_getkeyright", intfield<player, &zt_tplayer::keyright>},
        {"zt_player_setkeyright", setintfield<player, &zt_tplayer::keyright>},
        {"zt_player_getkeyturnx", intfield<player, &zt_tplayer::keyturnx>},
        {"zt_player_setkeyturnx", setintfield<player, &zt_tplayer::keyturnx>},
        {"zt_player_getkeyturny", intfield<player, &zt_tplayer::keyturny>},
        {"zt_player_setkeyturny", setintfield<player, &zt_tplayer::keyturny>},
        {"zt_player_getkeyrun", intfield<player, &zt_tplayer::keyrun>},
        {"zt_player_setkeyrun", setintfield<player, &zt_tplayer::keyrun>},
        {"zt_player_getkeyjump", intfield<player, &zt_tplayer::keyjump>},
        {"zt_player_setkeyjump", setintfield<player, &zt_tplayer::keyjump>},
        {"zt_player_getkeyfire", intfield<player, &zt_tplayer::keyfire>},
        {"zt_player_setkeyfire", setintfield<player, &zt_tplayer::keyfire>},
        {"zt_player_getkeycrawl", intfield<player, &zt_tplayer::keycrawl>},
        {"zt_player_setkeycrawl", setintfield<player, &zt_tplayer::keycrawl>},
        {"zt_player_getparentclass", pointerfield<player, &zt_tplayer::parentclass>},
        {"zt_player_new", zt_gplayer_new},
        {"zt_player_getactor", pointerfield<player, &zt_tplayer::actor>},
    };
    // The table has no end marker and no count is passed, so its length comes from the array type
    // and a new row needs no other change here.
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
