/*
 * Lets scripts work on intrusive lists by checking the node or head pointers among the arguments
 * and passing them to the native list functions. Bindings take the list in two ways: add and
 * addlast receive the first node and write the new head back into argument 0, while init and
 * delete receive the address of the head variable. zt_list_ginstall publishes the whole table
 * under the native names.
 */
#include "engine/bind/zt_listbind.hpp"

#include "engine/core/zt_list.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

// Goes with __LINE__ into the argument checks and the install helper.
constexpr const char kFile[] = "zt_list.cpp";

// Argument index as a node (or head); a null one is reported for the binding's line.
template <typename T = zt_tlist>
T* required(int index, int line)
{
    return zt_vek_requiredargument<T>(index, kFile, line);
}

int zt_glist_ginstall() { return zt_vek_ginstallbinding(zt_list_ginstall, kFile, __LINE__); }

int zt_glist_init()
{
    // T is a node pointer here, so argument 0 is read as the address of a head variable, not as a
    // node.
    if (auto* head = required<zt_tlist*>(0, __LINE__))
        zt_list_init(head);
    return 0;
}

int zt_glist_setpointer()
{
    // Only the node is checked. The payload in argument 1 may be null and is passed on as it is.
    if (zt_tlist* node = required(0, __LINE__))
        zt_list_setpointer(node, zt_vek_argumentvoid(1));
    return 0;
}

void* zt_glist_getpointer()
{
    zt_tlist* node = required(0, __LINE__);
    return node != nullptr ? zt_list_getpointer(node) : nullptr;
}

// Takes the head itself (the first node) and writes the new head back into argument 0.
int zt_glist_add()
{
    zt_tlist* head = required(0, __LINE__);
    // Argument 1 is looked at only when the head is valid, so one bad call gives one report. The
    // single null test below then covers both arguments.
    zt_tlist* node = head != nullptr ? required(1, __LINE__) : nullptr;
    if (node == nullptr)
        return 0;
    // This updates only the local copy of the head. Without the write-back on the next line the
    // script would go on using the old first node.
    zt_list_add(&head, node);
    zt_vek_setargumentvoid(0, head);
    return 0;
}

int zt_glist_addlast()
{
    zt_tlist* head = required(0, __LINE__);
    zt_tlist* node = head != nullptr ? required(1, __LINE__) : nullptr;
    // The chain stops at the first null argument, so added is non-null only when all three are.
    zt_tlist* added = node != nullptr ? required(2, __LINE__) : nullptr;
    if (added == nullptr)
        return 0;
    zt_list_addlast(&head, node, added);
    zt_vek_setargumentvoid(0, head);
    return 0;
}

int zt_glist_addnext()
{
    zt_tlist* node = required(0, __LINE__);
    zt_tlist* added = node != nullptr ? required(1, __LINE__) : nullptr;
    if (added != nullptr)
        zt_list_addnext(node, added);
    return 0;
}

int zt_glist_delete()
{
    auto* head = required<zt_tlist*>(0, __LINE__);
    zt_tlist* node = head != nullptr ? required(1, __LINE__) : nullptr;
    // No write-back follows, because the native function gets the address of the script's own head
    // variable.
    if (node != nullptr)
        zt_list_delete(head, node);
    return 0;
}

void* zt_glist_getlast()
{
    zt_tlist* node = required(0, __LINE__);
    return node != nullptr ? zt_list_getlast(node) : nullptr;
}

void* zt_glist_getnext()
{
    zt_tlist* node = required(0, __LINE__);
    return node != nullptr ? zt_list_getnext(node) : nullptr;
}

} // namespace

int zt_list_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_list_ginstall", zt_glist_ginstall},
        {"zt_list_init", zt_glist_init},
        {"zt_list_setpointer", zt_glist_setpointer},
        {"zt_list_getpointer", zt_glist_getpointer},
        {"zt_list_add", zt_glist_add},
        {"zt_list_addlast", zt_glist_addlast},
        {"zt_list_addnext", zt_glist_addnext},
        {"zt_list_delete", zt_glist_delete},
        {"zt_list_getlast", zt_glist_getlast},
        {"zt_list_getnext", zt_glist_getnext},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
