// Host stand-in for the console's system settings: the system language (0 Japanese, 1 English,
// 2 German, 3 French, 4 Spanish, 5 Italian, 6 Dutch, 7 and 8 Chinese, 9 Korean) and the sound
// mode (0 mono, 1 stereo, 2 surround). English and stereo unless a setting says otherwise.
#pragma once

int host_sc_getlanguage();
void host_sc_setlanguage(int language);
int host_sc_getsoundmode();
void host_sc_setsoundmode(int mode);
