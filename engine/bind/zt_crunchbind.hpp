// Script bindings of the compressor.
#pragma once

struct zt_tvek;

// Publishes the script bindings zt_crunch_ginstall, getsize, pack and unpack in the class
// (class 0: as plug-in callbacks). Answers 0.
int zt_crunch_ginstall(zt_tvek* vekclass);
