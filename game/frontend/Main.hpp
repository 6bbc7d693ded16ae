// The game's entry: starts the platform driver and the engine in embedded mode, runs the game
// launcher and stops the driver, which ends the program (on this host through the exits the
// host program has made catchable).
#pragma once

[[noreturn]] void GameMain();
