// Script bindings of the package files.
#pragma once

struct zt_tvek;

// Publishes the script bindings zt_packfile_ginstall, load and save in the class (class 0: as
// plug-in callbacks). Answers 0.
int zt_packfile_ginstall(zt_tvek* vekclass);
