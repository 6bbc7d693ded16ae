/*
 * Keeps both directions of each link in step, and moves the caller's head when the first node
 * changes; a null head or node makes a call do nothing or return null.
 */
#include "engine/core/zt_list.hpp"

void zt_list_init(zt_tlist** head)
{
    if (head)
        *head = nullptr;
}

void zt_list_setpointer(zt_tlist* node, void* object)
{
    if (node)
        node->pointer = object;
}

void* zt_list_getpointer(zt_tlist* node) { return node ? node->pointer : nullptr; }

void zt_list_add(zt_tlist** head, zt_tlist* node)
{
    if (!head || !node)
        return;
    // Both links are overwritten, so a node still in a list must be unlinked first.
    node->last = nullptr;
    node->next = *head;
    if (*head)
        (*head)->last = node;
    *head = node;
}

void zt_list_addlast(zt_tlist** head, zt_tlist* node, zt_tlist* added)
{
    if (!head || !node || !added)
        return;
    added->last = node->last;
    added->next = node;
    if (node->last)
        node->last->next = added;
    else
        *head = added;
    // Set last, because the steps above still read the old previous node from it.
    node->last = added;
}

// Needs no head: linking behind an existing node cannot change the first one.
void zt_list_addnext(zt_tlist* node, zt_tlist* added)
{
    if (!node || !added)
        return;
    added->last = node;
    added->next = node->next;
    if (node->next)
        node->next->last = added;
    node->next = added;
}

void zt_list_delete(zt_tlist** head, zt_tlist* node)
{
    if (!head || !node)
        return;
    // A node without a previous one counts as the first, so the head moves on, to null if it was
    // alone.
    if (node->last)
        node->last->next = node->next;
    else
        *head = node->next;
    if (node->next)
        node->next->last = node->last;
}

zt_tlist* zt_list_getlast(zt_tlist* node) { return node ? node->last : nullptr; }

zt_tlist* zt_list_getnext(zt_tlist* node) { return node ? node->next : nullptr; }
