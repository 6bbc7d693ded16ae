// The game's entry: starts the platform driver and the engine in embedded mode, runs the game
// launcher and stops the driver, which ends the program (on this host through the exits the
// host program has made catchable).
#pragma once

[[noreturn]] void GameMain();
// Whether the last GameMain ended its game loop at a game state without a mini-game: the game
// could not go on, whatever way the platform's stop then ends the program.
bool GameMainFailed();
// A GameMain left from outside the game (the host's end of a run, the console's ways out, each
// thrown through the game) leaves what the game had made: this takes it down as the game's own
// end does (the running mini-game as its frame loop's end, the start-up screens, the launcher's
// release) and stops the driver, which ends the program as GameMain's end does. Nothing when no
// game is under way (GameMain ended, or never started its launcher).
void GameMainRelease();
