// Building blocks of a module's script bindings: argument readers by position and bindings made
// from an engine function over one record.
//
// A template binding takes the module's record getter first: a function without arguments that
// reads the record from argument 0 and reports a null one through zt_vek_requiredargument with
// the module's own source name and a line of the module's binding file, so the report points at
// the module and not at this header. Further arguments are named by their readers, in the
// order of the engine function's parameters; reader k reads argument k (from 1).
//   zt_tfoo* foorecord() { return zt_vek_requiredargument<zt_tfoo>(0, kFile, __LINE__); }
//   {"zt_foo_getsize", answer<foorecord, zt_foo_getsize>},
//   {"zt_foo_move", act<foorecord, zt_foo_move, f, f, f>},
// A binding file brings them in with `using namespace zt_vekbindtemplates;` in its own unnamed
// namespace.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/script/zt_vekbind.hpp"

namespace zt_vekbindtemplates {
inline int i(int index) { return zt_vek_argumentint(index); }
inline float f(int index) { return zt_vek_argumentfloat(index); }
// An int argument taken as its 32 bits unsigned (an id, a count).
inline uint32_t u(int index) { return static_cast<uint32_t>(zt_vek_argumentint(index)); }
template <typename T>
T* p(int index)
{
    return zt_vek_argumentpointer<T>(index);
}
inline const char* text(const zt_tvekstringargument& argument) { return argument.text; }

// function(record, read1(1), read2(2), ...).
template <auto function, auto... read, typename T, std::size_t... index>
decltype(auto) callwith(T* record, std::index_sequence<index...> /*positions*/)
{
    return function(record, read(static_cast<int>(index) + 1)...);
}

template <auto function, auto... read, typename T>
decltype(auto) call(T* record)
{
    return callwith<function, read...>(record, std::index_sequence_for<decltype(read)...>{});
}

// (record, arguments...) → the getter's answer as an int, 0 for a null record.
template <auto record, auto get, auto... read>
int answer()
{
    auto* r = record();
    return r != nullptr ? static_cast<int>(call<get, read...>(r)) : 0;
}

// (record, arguments...) → the getter's float answer, 0 for a null record.
template <auto record, auto get, auto... read>
float floatanswer()
{
    auto* r = record();
    return r != nullptr ? call<get, read...>(r) : 0.0f;
}

// (record, arguments...) → the getter's pointer, null for a null record.
template <auto record, auto get, auto... read>
void* pointer()
{
    auto* r = record();
    return r != nullptr ? call<get, read...>(r) : nullptr;
}

// (record, arguments...) → 0, the operation done on a record that is there.
template <auto record, auto operation, auto... read>
int act()
{
    if (auto* r = record())
        call<operation, read...>(r);
    return 0;
}

// A field of the record that the script reads and writes: an int one, or a pointer one.
template <auto record, auto field>
int intfield()
{
    const auto* r = record();
    return r != nullptr ? static_cast<int>(r->*field) : 0;
}

template <auto record, auto field>
int setintfield()
{
    if (auto* r = record())
        r->*field = i(1);
    return 0;
}

template <auto record, auto field>
void* pointerfield()
{
    const auto* r = record();
    return r != nullptr ? r->*field : nullptr;
}

template <auto record, auto field>
int setpointerfield()
{
    if (auto* r = record())
        r->*field = p<void>(1);
    return 0;
}
} // namespace zt_vekbindtemplates
