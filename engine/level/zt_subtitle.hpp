// Subtitles on the stage: the localizer's subtitles spoken by actors of the running level
// (main_tbase) and printed with the subtitle font. The shell hands these to the localizer
// (zt_localizer_setsubtitlehooks).
#pragma once

// Starts sound as a kept sound of actor (a zt_tactor) in the running level, at full volume and its
// recorded rate, heard as far as the actor's automaton hears its own sounds (2000 units without
// one). 0 when there is no voice to start: no running level, no actor or no sound name.
int zt_subtitle_startvoice(void* actor, const char* sound);
// Stops the voices of the running level's actors that have an automaton.
void zt_subtitle_stopvoices();
// Prints text with the localizer's subtitle font, colour, wrapping width and alignment, at the
// subtitle position.
void zt_subtitle_print(const unsigned short* text);
