// Script bindings of the builder, published by zt_filevirtual_ginstall: arguments by position
// as the operations take them; open and close answer 0, the adds their operation's result.
#pragma once

int zt_gfilevirtual_createopen();
int zt_gfilevirtual_createaddfile();
int zt_gfilevirtual_createadddirectory();
int zt_gfilevirtual_createaddpackfile();
int zt_gfilevirtual_createaddpackdirectory();
int zt_gfilevirtual_createclose();
