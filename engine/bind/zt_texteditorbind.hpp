// Script bindings of the text documents, published in the toolkit's table. Arguments by
// position in the order of the functions of zt_texteditor.hpp; a null document is reported and
// the binding answers 0. getline takes the document and the index as arguments 0 and 4 and
// writes the line's address, colour and picture into arguments 1 to 3; converttobuffer writes
// the buffer and its size into arguments 1 and 2.
#pragma once

void* zt_gwinbox_texteditornew();
void* zt_gwinbox_texteditorload();
void* zt_gwinbox_texteditorloadchunck();
int zt_gwinbox_texteditorsave();
int zt_gwinbox_texteditorsavechunck();
void* zt_gwinbox_texteditorloadtxt();
int zt_gwinbox_texteditorsavetxt();
int zt_gwinbox_texteditorfree();
void* zt_gwinbox_texteditorcreatefrombuffer();
int zt_gwinbox_texteditorcrunch();
int zt_gwinbox_texteditorencrypt();
int zt_gwinbox_texteditordecrypt();
void* zt_gwinbox_texteditorcopy();
int zt_gwinbox_texteditorcmp();
int zt_gwinbox_texteditorcmpcase();
void* zt_gwinbox_texteditorgetname();
int zt_gwinbox_texteditorsetname();
int zt_gwinbox_texteditorinsertline();
int zt_gwinbox_texteditordeleteline();
int zt_gwinbox_texteditorinsertblock();
int zt_gwinbox_texteditordeleteblock();
int zt_gwinbox_texteditorinsertbitmap();
int zt_gwinbox_texteditordeletebitmap();
int zt_gwinbox_texteditorgetnbbitmap();
void* zt_gwinbox_texteditorgetptrbitmap();
int zt_gwinbox_texteditorgetline();
int zt_gwinbox_texteditorsetline();
int zt_gwinbox_texteditorgetnbline();
int zt_gwinbox_texteditordeleteallline();
int zt_gwinbox_texteditorconverttobuffer();
