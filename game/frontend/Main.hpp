// The game's entry: starts the platform driver and the engine in embedded mode, runs the game
// launcher and stops the driver, which ends the program (on this host through the exits the
// host program has made catchable).
#pragma once

[[noreturn]] void GameMain();
// Whether the last GameMain ended its game loop at a game state without a mini-game: the game
// could not go on, whatever way the platform's stop then ends the program.
bool GameMainFailed();
