/*
 * Keeps the application's pair of functions in a file-local plug and passes each request on to the
 * matching one with its arguments unchanged.
 */
#include "game/minigame/HSGameSwitch.hpp"

#include "engine/core/zt_plug.hpp"

namespace {
zt_plug<HSGameSwitch::Switch> gameswitch("HSGameSwitch::SetSwitch", "the game's application, HSTanzeline, plugs it in");
} // namespace

void HSGameSwitch::SetSwitch(const Switch& application) { gameswitch.set(application); }

void HSGameSwitch::SetMiniGame(GameState state, SessionType type, int number)
{
    // The pointer is null until SetSwitch has run.
    if (const Switch* application = gameswitch.get())
        application->SetMiniGame(state, type, number);
}

void HSGameSwitch::SetExamMiniGame(GameState state, ExamType exam)
{
    if (const Switch* application = gameswitch.get())
        application->SetExamMiniGame(state, exam);
}
