// Sound files: the engine's own "SOUN" chunk (extension "snd") and the choice of reader or
// writer by extension, with plug-ins adding kinds through the hooks "zt_sound_extensionload"
// and "zt_sound_extensionsave".
//
// A "SOUN" chunk holds, in this order: "VERS" (the writer's engine version), "PACK" (crunch
// level), "NAME" (packed string), "FREQ", "STER", "SIZE" (bytes of raw samples), "CSZE"
// (crunched size) and "SAMP" (level 0: SIZE bytes of 16-bit little-endian samples, else CSZE
// packed bytes). Older versions store the name and the samples in older layouts, which the
// reader still takes. Nothing read is trusted: the reader refuses a level outside 0..5, a
// negative size or one that is not whole frames, samples short of their size, packed data
// whose length differs from CSZE or that could never unpack to SIZE.
#pragma once

struct zt_tsound;

// True when the file name's extension is extension (without the dot), compared without regard
// to case; the choice of reader or writer by extension, here and in the video streams.
bool zt_sound_isextension(const char* name, const char* extension);
// Reads the "SOUN" chunk searched from start among the children of the file's innermost open
// chunk (else up to end); null when there is none or it is refused.
zt_tsound* zt_sound_loadchunck(int handle, int end, int start);
// Writes a "SOUN" chunk (an empty one for a null sound); its size.
int zt_sound_savechunck(zt_tsound* sound, int handle);
// A "SOUN" chunk from the start of the file; an empty name becomes the file's base name.
zt_tsound* zt_sound_load(const char* name);
// Writes the file as one "SOUN" chunk, replacing the old file only once it is complete: 0 when
// written, -1 when not (the old file stays).
int zt_sound_save(zt_tsound* sound, const char* name);
// "snd", "wav", then the load hooks, then a "SOUN" chunk whatever the extension.
zt_tsound* zt_sound_loadall(const char* name);
// "snd", "wav", else the first save hook of the extension, else a "SOUN" chunk; the writer's
// answer (for a hook's save 0, or -1 when the hook answered a negative number).
int zt_sound_saveall(zt_tsound* sound, const char* name);

void* zt_gsound_load();
void* zt_gsound_loadchunck();
void* zt_gsound_loadall();
void* zt_gsound_loadwav();
int zt_gsound_save();
int zt_gsound_savechunck();
int zt_gsound_saveall();
int zt_gsound_savewav();
int zt_gsound_insertloadextension();
int zt_gsound_insertsaveextension();
int zt_gsound_deleteloadextension();
int zt_gsound_deletesaveextension();
