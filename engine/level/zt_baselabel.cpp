// Runs of the labels of a level's script classes: the base class, actors, projectiles and
// weapons. Objects that share a class keep their own variable values in a cloned-variable
// buffer, which is loaded into the class before a run and saved back after it.
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclone.hpp"

namespace {
void pusharguments(std::span<const zt_tlabelarg> arguments)
{
    for (const zt_tlabelarg& argument : arguments) {
        switch (argument.kind) {
        case zt_tlabelarg::INT: zt_vek_pushint(argument.i); break;
        case zt_tlabelarg::FLOAT: zt_vek_pushfloat(argument.f); break;
        case zt_tlabelarg::VOID: zt_vek_pushvoid(argument.p); break;
        }
    }
}
} // namespace

bool zt_base_haslabel(const zt_tvek* vekclass, int32_t label) { return vekclass != nullptr && label != -1; }

int32_t zt_base_runlabel(zt_tvek* vekclass, int32_t label, std::span<const zt_tlabelarg> arguments)
{
    if (!zt_base_haslabel(vekclass, label))
        return 0;
    pusharguments(arguments);
    zt_vek_execute(vekclass, label, 0, nullptr, 0.0f);
    return zt_vek_getvariabledresult();
}

int32_t zt_base_runactorlabel(zt_tactor* actor, int32_t label, std::span<const zt_tlabelarg> arguments)
{
    if (actor == nullptr || !zt_base_haslabel(actor->vekclass, label))
        return 0;
    if (actor->clonedvar != nullptr)
        zt_vek_restoreclonedvar(actor->vekclass, actor->clonedvar);
    const int32_t result = zt_base_runlabel(actor->vekclass, label, arguments);
    if (actor->clonedvar != nullptr)
        zt_vek_clonevar(actor->vekclass, actor->clonedvar);
    return result;
}
