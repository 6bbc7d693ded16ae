/*
 * Checks an intrusive doubly linked list by building short chains of nodes and spelling out their
 * order as a string. The fixture owns the nodes and a head pointer, and each node is given a
 * pointer back to the item holding it, so a walk can turn nodes into letters. Tests change the
 * list through the head, then compare the spelled order, which also verifies the backward links.
 */
#include "engine/core/zt_list.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Objects that embed a node; the node's pointer names the object.
struct Item
{
    char name;
    zt_tlist node;
};

class ListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zt_list_init(&head);
        for (Item& item : items)
            zt_list_setpointer(&item.node, &item);
    }
    // Valid for 'A' to 'E' only, as the letter is the array index: 'C' gives items[2].
    zt_tlist* node(char name) { return &items[name - 'A'].node; }
    // Names of the list from the head, checked against the links in both directions.
    std::string order()
    {
        std::string names;
        zt_tlist* previous = nullptr;
        for (zt_tlist* at = head; at; previous = at, at = zt_list_getnext(at)) {
            // A wrong back link is reported without stopping the walk, and the message shows the
            // names passed so far.
            EXPECT_EQ(zt_list_getlast(at), previous) << "at " << names;
            names += static_cast<Item*>(zt_list_getpointer(at))->name;
        }
        return names;
    }

    zt_tlist stale = {};
    zt_tlist* head = &stale; // init must clear it
    Item items[5] = {{'A', {}}, {'B', {}}, {'C', {}}, {'D', {}}, {'E', {}}};
};

TEST_F(ListTest, AddPushesAtTheFrontAndAddLastInFrontOfANode)
{
    EXPECT_EQ(head, nullptr);
    zt_list_add(&head, node('A'));
    zt_list_add(&head, node('B'));
    zt_list_add(&head, node('C'));
    EXPECT_EQ(order(), "CBA");
    // C is the head here, so inserting in front of it must also move the head to D.
    zt_list_addlast(&head, node('C'), node('D'));
    EXPECT_EQ(order(), "DCBA");
    EXPECT_EQ(head, node('D'));
    zt_list_addlast(&head, node('B'), node('E'));
    EXPECT_EQ(order(), "DCEBA");
}

TEST_F(ListTest, AddNextOnTheLastNodeMakesTheNewNodeLast)
{
    zt_list_add(&head, node('A'));
    zt_list_add(&head, node('B'));
    // No head is passed, because inserting after a node cannot change which node is first.
    zt_list_addnext(node('A'), node('E'));
    EXPECT_EQ(order(), "BAE");
    EXPECT_EQ(zt_list_getnext(node('E')), nullptr);
    zt_list_addnext(node('B'), node('C'));
    EXPECT_EQ(order(), "BCAE");
}

TEST_F(ListTest, DeleteRelinksNeighboursAndTheHead)
{
    // Adding pushes at the front, so feeding the letters backwards builds ABCDE.
    for (char name : std::string("EDCBA"))
        zt_list_add(&head, node(name));
    zt_list_delete(&head, node('C'));
    EXPECT_EQ(order(), "ABDE");
    EXPECT_EQ(zt_list_getnext(node('C')), node('D')) << "the node keeps its own links";
    // Removing the first node must advance the head and clear the new first node's back link.
    zt_list_delete(&head, node('A'));
    EXPECT_EQ(head, node('B'));
    EXPECT_EQ(zt_list_getlast(node('B')), nullptr);
    zt_list_delete(&head, node('E'));
    EXPECT_EQ(order(), "BD");
    zt_list_delete(&head, node('B'));
    zt_list_delete(&head, node('D'));
    EXPECT_EQ(head, nullptr);
}

TEST_F(ListTest, NullArgumentsDoNothing)
{
    zt_list_add(&head, node('A'));
    zt_list_init(nullptr);
    zt_list_setpointer(nullptr, this);
    zt_list_add(nullptr, node('B'));
    zt_list_add(&head, nullptr);
    zt_list_addlast(&head, nullptr, node('B'));
    zt_list_addlast(&head, node('A'), nullptr);
    zt_list_addnext(nullptr, node('B'));
    zt_list_addnext(node('A'), nullptr);
    zt_list_delete(&head, nullptr);
    zt_list_delete(nullptr, node('A'));
    // One check covers all the calls above: B must not have been linked, and A must still be there
    // with its links intact.
    EXPECT_EQ(order(), "A");
    EXPECT_EQ(zt_list_getpointer(nullptr), nullptr);
    EXPECT_EQ(zt_list_getlast(nullptr), nullptr);
    EXPECT_EQ(zt_list_getnext(nullptr), nullptr);
}

} // namespace
