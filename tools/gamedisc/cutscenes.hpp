// The dialog cutscenes and the credits on the game's sample disc.
#pragma once

class tglyphs;

// The folders the writer below needs under the disc's root.
extern const char* const g_CutsceneFolders[3];

// The cutscenes: the career's first (1, at the dance school), the park scene of the ending (29)
// and the final scene on the great stage (30) in config/Cutscenes/Cutscenes_Chap<N>.cfg (1 in
// chapter 1, 29 and 30 in chapter 7, the chapters between without cutscenes, so that the search
// for a later cutscene finds every chapter's file), their backgrounds' and characters' sprite
// sets with their pictures, and config/Cutscenes/sounds.cfg with the cutscenes' music.
// The credits: config/Credits/ (the mini-game's configuration and lists, and Credits.cfg with
// three pages: the sample disc, the dancers and a last word), their backdrop "bg2" and music.
// False when a file cannot be made.
bool cutscenes_write(const tglyphs& glyphs);
