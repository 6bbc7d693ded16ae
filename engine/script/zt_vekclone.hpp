// Cloned variables and data-stack access. A class has one set of class variables, but the engine
// runs the same class for many objects (actors, weapons, projectiles), each of which keeps its
// own copy of those variables in a cloned-variable block: before a run for the object its block
// is restored into the class variables, the run's arguments are pushed on the data stack, the
// class runs, and the class variables are cloned back into the block.
//
// A block is a caller-owned array of 8 bytes per class variable, in the order of the class's
// variable array; slot i holds the whole value of the i-th class variable. The block stores no
// type: the type always comes from the live variable table.
#pragma once
#include <cstdint>

#include "engine/script/zt_vekrecord.hpp"

// Blocks. The size is 8 times the class-variable count (0 for class 0); clone and restore do
// nothing for class 0 and trust the block to hold that many bytes.
int zt_vek_getsizeclonedvar(zt_tvek* vekclass);
int zt_vek_getnbclonedvar(zt_tvek* vekclass);
void zt_vek_clonevar(zt_tvek* vekclass, void* block);
void zt_vek_restoreclonedvar(zt_tvek* vekclass, void* block);
// Restores every slot but those of pointer variables, which keep their live values.
void zt_vek_restorenovoidclonedvar(zt_tvek* vekclass, void* block);
// Slot of the class variable name (class name + "::" + name), -1 when it is none.
int zt_vek_getnamedclonedvar(zt_tvek* vekclass, const char* name);

// Slot reads and writes by position, converted by the type of the live class variable; a
// position outside the class variables reads 0 and writes nothing.
int zt_vek_getclonedvarint(zt_tvek* vekclass, void* block, int position);
float zt_vek_getclonedvarfloat(zt_tvek* vekclass, void* block, int position);
int64_t zt_vek_getclonedvarlong(zt_tvek* vekclass, void* block, int position);
void zt_vek_setclonedvarint(zt_tvek* vekclass, void* block, int position, int value);
void zt_vek_setclonedvarfloat(zt_tvek* vekclass, void* block, int position, float value);
void zt_vek_setclonedvarlong(zt_tvek* vekclass, void* block, int position, int64_t value);

// Data stack: push one entry of type int, float or pointer; 0, or -1 (nothing pushed) when no
// class is registered. A full stack grows by a quarter.
int zt_vek_pushint(int value);
int zt_vek_pushfloat(float value);
int zt_vek_pushvoid(void* value);
// Pops the top entry converted to the requested type; 0, or -1 with a red error and a value
// of 0 when no class is registered or the stack is empty.
int zt_vek_popint(int* value);
int zt_vek_popfloat(float* value);
int zt_vek_popvoid(void** value);

// Prints the state of the runtime on the console: classes, position, both stacks, variables.
void zt_vek_displaystatus();

// Script bindings of blocks and the data stack.
int zt_gvek_getsizeclonedvar();
int zt_gvek_getnbclonedvar();
int zt_gvek_clonevar();
int zt_gvek_restoreclonedvar();
int zt_gvek_restorenovoidclonedvar();
int zt_gvek_getnamedclonedvar();
int zt_gvek_getclonedvarint();
float zt_gvek_getclonedvarfloat();
int64_t zt_gvek_getclonedvarlong();
void* zt_gvek_getclonedvarvoid();
int zt_gvek_setclonedvarint();
int zt_gvek_setclonedvarfloat();
int zt_gvek_setclonedvarlong();
int zt_gvek_setclonedvarvoid();
int zt_gvek_pushint();
int zt_gvek_pushfloat();
int zt_gvek_pushlong();
int zt_gvek_pushvoid();
int zt_gvek_popint();
int zt_gvek_popfloat();
int zt_gvek_poplong();
int zt_gvek_popvoid();
int zt_gvek_displaystatus();

// Wrapper through which game code runs a class. The object belongs to its class record: freeing
// the class frees the wrapper; deleting a wrapper never frees the class.
class zt_vek
{
public:
    explicit zt_vek(zt_tvek* vekclass);
    // Frees a wrapper object made by getnamedclass (the class's wrapper delete callback).
    static void deleteclass(void* wrapper);
    // The wrapper of the registered class of that name, made on first request; 0 when no class
    // has the name.
    static zt_vek* getnamedclass(const char* name);
    int getlabeladress(const char* label);
    static int pushint(int value) { return zt_vek_pushint(value); }
    static int pushfloat(float value) { return zt_vek_pushfloat(value); }
    // Note the order: the float comes before the pointer here, after it in zt_vek_execute.
    int execute(int address, int d, float f, void* a);
    static int unicodereadrawline(int handle, int end, unsigned short* line, int* pos);

    zt_tvek* vekclass;
};
