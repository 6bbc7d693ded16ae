// The main menu's and the world map's files on the game's sample disc.
#pragma once

class tglyphs;

// The folders the writers below need under the disc's root.
extern const char* const g_MenuFolders[6];

// The main menu: config/Menu/ (its configuration, sprite sets, fonts and sounds), the title page
// of every language (config/SpriteSets/title_<lang>.cfg), the name keyboard
// (config/keyboard/keyboard_FR.cfg and its keys) and the walkthrough files a new career reads.
// The world map: config/WorldMap/, the map picture and the places' backgrounds, and the sprite
// sets the cutscenes load with the map (config/SpriteSets/global_GUI.cfg, the pointer, the
// buttons and the map's markers, and TextZones.cfg). Their pages are drawn over the citation
// page's level. False when a sound cannot be written.
bool menus_write(const tglyphs& glyphs);
