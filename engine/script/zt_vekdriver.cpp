#include "engine/script/zt_vekdriver.hpp"

#include "engine/core/zt_texteditor.hpp"

// The compiler's text front end is not built yet: a source compiles to nothing.
int zt_vek_precompile(zt_ttexteditor* source)
{
    zt_winbox_texteditorfree(source);
    return 0;
}

zt_tvek* zt_vek_compile(const char*) { return nullptr; }
