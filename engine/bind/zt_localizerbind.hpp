// Script bindings of the localizer and its subtitles.
#pragma once

struct zt_tvek;

// Publishes the script bindings zt_localizer_<verb> in the class (class 0: as plug-in
// callbacks). Answers 0.
int zt_localizer_ginstall(zt_tvek* vekclass);
// Script bindings, arguments by position; pointer results are void functions, the rest int
// functions returning 0 where the operation returns nothing. The subtitle settings (prefix,
// flag, font, position, colour, alignment, maximum size) have bindings only; getsubtitlepos
// and getsubtitlecolor write their values back into their arguments. newsubtitle reports a
// null actor and queues nothing.
int zt_glocalizer_ginstall();
int zt_glocalizer_install();
int zt_glocalizer_uninstall();
int zt_glocalizer_free();
int zt_glocalizer_displaysubtitle();
int zt_glocalizer_deletecurrentsubtitle();
int zt_glocalizer_deleteallactivesubtitle();
int zt_glocalizer_load();
void* zt_glocalizer_getprefix();
int zt_glocalizer_setprefix();
int zt_glocalizer_getflag();
int zt_glocalizer_getsubtitlealign();
int zt_glocalizer_getsubtitlemaxsize();
int zt_glocalizer_setflag();
int zt_glocalizer_setsubtitlealign();
int zt_glocalizer_setsubtitlemaxsize();
void* zt_glocalizer_getsubtitlefont();
int zt_glocalizer_setsubtitlefont();
int zt_glocalizer_getsubtitlepos();
int zt_glocalizer_setsubtitlepos();
int zt_glocalizer_getsubtitlecolor();
int zt_glocalizer_setsubtitlecolor();
int zt_glocalizer_getnbid();
void* zt_glocalizer_getidname();
int zt_glocalizer_setidname();
int zt_glocalizer_getnamedid();
void* zt_glocalizer_getsound();
int zt_glocalizer_setsound();
void* zt_glocalizer_getunicode();
int zt_glocalizer_setunicode();
int zt_glocalizer_gettime();
int zt_glocalizer_settime();
int zt_glocalizer_newsubtitle();
int zt_glocalizer_getcurrentsubtitle();
