#include "game/minigame/HSGameSwitch.hpp"

namespace {
void nominigame(GameState, SessionType, int) {}
void noexamminigame(GameState, ExamType) {}

HSGameSwitch::Switch gameswitch{nominigame, noexamminigame};
} // namespace

void HSGameSwitch::SetSwitch(const Switch& application) { gameswitch = application; }

void HSGameSwitch::SetMiniGame(GameState state, SessionType type, int number)
{
    gameswitch.SetMiniGame(state, type, number);
}

void HSGameSwitch::SetExamMiniGame(GameState state, ExamType exam) { gameswitch.SetExamMiniGame(state, exam); }
