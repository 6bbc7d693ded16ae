// The sound editor: the modal "Sound editor" window over one sound, with its waveform, two
// oscilloscopes that follow the playback, an information line and menus to load and save, play
// and loop, change rate and channels, volume and normalisation, insert and delete samples,
// generate tones, append, mix, smooth and trim the sound, and play a list of sound files.
#pragma once

struct zt_tsound;

// Edits sound (a new "Sound" of 500 silent mono samples at 11050 Hz when 0) and answers 0. The
// editor owns the sound from the call on: it frees it when it replaces it and when it closes.
int zt_sound_editor(zt_tsound* sound);

int zt_gsound_editor();
