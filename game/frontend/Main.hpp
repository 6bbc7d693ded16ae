// The game's entry: starts the platform driver and the engine in embedded mode, runs the game
// launcher and stops the driver, which ends the program (on this host through the exits the
// host program has made catchable).
#pragma once
#include <string>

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
// Whether the internal memory failed for good (the driver's save error -4 or -64): the game then
// shows the console's fatal error screen until the console is switched off.
bool GameMainSaveFailed();
// Why the host folder cannot serve as the game's disc ("holds no game (...)"), or "" when it holds
// the game: one of its start-up files at least (config/LocalizationInfo.cfg,
// config/Tanzelle.cfg). A folder without them (a slip such as samples/game for
// build/samples/game) would show black frames and save into its internal memory as a run that
// went well.
std::string GameMainDiscProblem(const std::string& folder);
