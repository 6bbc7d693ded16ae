// Player controller: drives an actor from inputs instead of from the automaton's behaviour.
// Scripts write the current inputs (directions, turns, run, jump, fire, crawl) into the player
// record every frame; once per frame the controller turns them into a push, turns, jumps, attacks,
// weapon shots and group animations of the actor. It keeps no physical state of its own: the
// actor carries an automaton whose life, speeds, collision and jump values, inertia, heading,
// weapons, group slots and sounds the controller reads and writes. While a player is attached and
// enabled the automaton's own frame leaves the actor to it; a disabled player lets the automaton
// take over.
//
// Angles are 8192 units per turn. A null player makes an operation do nothing and a getter answer
// 0 (null).
#pragma once
#include <cstdint>

#include "engine/level/zt_automat.hpp"

struct zt_tactor;
struct zt_tactormessage;
struct zt_tvek;

// Flag word of a player: bits 0 to 3 are recomputed every frame.
constexpr uint32_t ZT_PLAYER_FLAGMOVING = 1; // a direction input is pressed
constexpr uint32_t ZT_PLAYER_FLAGRUN = 2;
constexpr uint32_t ZT_PLAYER_FLAGJUMPING = 4;
constexpr uint32_t ZT_PLAYER_FLAGCRAWL = 8;
constexpr uint32_t ZT_PLAYER_FLAGDISABLED = 16; // the automaton drives the actor

// States, the indices of the state handler table.
enum : int32_t
{
    ZT_PLAYER_STATESTANDARD,
    ZT_PLAYER_STATEJUMPSTART,
    ZT_PLAYER_STATEJUMP,
    ZT_PLAYER_STATEJUMPEND,
    ZT_PLAYER_STATEFIGHT,
    ZT_PLAYER_STATEHIT,
    ZT_PLAYER_STATEDEATH,
    ZT_PLAYER_STATEDEAD,
    ZT_PLAYER_NBSTATE
};

struct zt_tplayer
{
    uint32_t flag;
    void* parentclass;
    void (*parentclassfree)(void* parentclass);
    int32_t state;
    zt_tactor* actor;    // the driven actor, which carries the automaton
    int32_t headangxmin; // limits of the actor's head angle x, 0..8191
    int32_t headangxmax;
    int32_t keyup; // direction inputs: non-zero while pressed
    int32_t keydown;
    int32_t keyleft;
    int32_t keyright;
    int32_t keyturnx; // head angle x change per frame
    int32_t keyturny; // heading change per frame; negative turns left
    int32_t keyrun;
    int32_t keyjump;
    int32_t keyfire;
    int32_t keycrawl;
};

using zt_player_statehandler = void (*)(zt_tplayer* player);

// The module's state: the handler tables, filled by every zt_player_new, and the player whose
// messages are being dispatched (the message handlers take the automaton, as the automaton's own
// do, and find their player here).
struct zt_tglobalplayer
{
    zt_player_statehandler statehandler[ZT_PLAYER_NBSTATE];
    zt_automat_messagehandler messagehandler[ZT_AUTOMAT_NBMESSAGE];
    zt_tplayer* player;
};

extern zt_tglobalplayer* ptr_tglobalplayer;

// ---------------------------------------------------------------------------------------------
// Record.
// A zero-filled record: standard state, enabled, no actor.
zt_tplayer* zt_player_new();
// Deletes the handle, detaches the record from its automaton and frees it. The automaton frees
// its player when it is freed.
void zt_player_free(zt_tplayer* player);
void zt_player_setparentclass(zt_tplayer* player, void* handle, void (*free)(void* handle));
// Only for an actor that has an automaton: drives that actor, and becomes its automaton's player.
void zt_player_setactor(zt_tplayer* player, zt_tactor* actor);
uint32_t zt_player_getflag(zt_tplayer* player);
// Values outside the states are ignored.
void zt_player_setstate(zt_tplayer* player, int32_t state);
void zt_player_enable(zt_tplayer* player);
void zt_player_disable(zt_tplayer* player);
int zt_player_isenabled(zt_tplayer* player);
// Limits of the head angle x, each kept to a turn.
void zt_player_setheadangxlimit(zt_tplayer* player, int32_t minimum, int32_t maximum);
// Gives the automaton of the player's actor that life and puts the player back in the standard
// state.
void zt_player_ressurect(zt_tplayer* player, float life);

// ---------------------------------------------------------------------------------------------
// The frame.
// One frame: the floor, the messages, the handler of the current state, the group animation, the
// movement by inertia, the 2D collision step and the angles of the actor.
void zt_player_manage(zt_tplayer* player);
// Hands the actor's messages of the automaton channel to the player's handlers; 1 when a handler
// keeps its message (its order goes on), 0 when the queue holds no more for the player.
int zt_player_managemessage(zt_tplayer* player);
void zt_player_managestandard(zt_tplayer* player);
void zt_player_managejumpstart(zt_tplayer* player);
void zt_player_managejump(zt_tplayer* player);
void zt_player_managejumpend(zt_tplayer* player);
void zt_player_managefight(zt_tplayer* player);
void zt_player_managehit(zt_tplayer* player);
void zt_player_managedeath(zt_tplayer* player);
void zt_player_managedead(zt_tplayer* player);
// The player's own message handlers; the other message types go to the automaton's.
int zt_player_managemessagedisable(zt_tautomat* automat, zt_tactormessage* message);
int zt_player_managemessagekilllife(zt_tautomat* automat, zt_tactormessage* message);

// Script functions.
int zt_player_ginstall(zt_tvek* vekclass);
