// The sound file dialogs: load and save a sound through the file selector, offering "snd", "wav"
// and the extensions that plug-ins registered, and remembering the file name in the sound front
// end's state (ptr_tglobalsound.filename) for the quiet save. A ".snd" file is written at the
// crunch level chosen from a list of six; a quiet save over an existing file first copies it to
// the name with ".bak" appended.
#pragma once

struct zt_tsound;

// Asks for a file and loads it: the new sound, the caller's, or 0.
zt_tsound* zt_sound_editorload();
// Saves to the remembered file when it exists (after its ".bak" copy: no copy, no save), else as
// zt_sound_editorsaveas; nothing for 0. 0 when written, -1 when not (a null sound, no name chosen,
// a backup or a write that failed: the console says why).
int zt_sound_editorsave(zt_tsound* sound);
// Asks for a file name and saves there; nothing for 0.
int zt_sound_editorsaveas(zt_tsound* sound);

void* zt_gsound_editorload();
int zt_gsound_editorsave();
int zt_gsound_editorsaveas();
