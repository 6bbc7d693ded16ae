// Script bindings of the graph module: every graph operation, the file operations, the
// editor's file dialogs and the editor window, under their own names. A binding whose object
// argument is null reports it and answers 0 without running the operation; the getters of
// colours, positions and sizes write into the variables passed after the object.
#include "engine/editors/grapheditor/zt_grapheditor.hpp"

#include "engine/script/zt_vekbind.hpp"

namespace {
// Passed with a line number whenever a needed argument is fetched, so a report can point at the
// binding. It is written out by hand and has to follow if the source is renamed.
constexpr const char kFile[] = "zt_grapheditorbind.cpp";

using G = zt_tgrapheditor;
using R = zt_tgrapheditorref;
using N = zt_tgrapheditornode;
using L = zt_tgrapheditorlink;
using E = zt_tgrapheditorevent;

// Object argument index that the binding needs; a null one is reported with the binding's line.
template <typename T>
T* need(int index, int line)
{
    // The line comes in as a parameter because __LINE__ written here would give this one line for
    // every binding. Callers pass their own __LINE__, which tells the bindings apart in a report.
    return zt_vek_requiredargument<T>(index, kFile, line);
}

// Bindings take no C++ parameters: they fetch what the script passed by position, counted from 0.
// With an object in front, plain values therefore start at 1, or at 2 when a second object is
// needed.
int arg(int index) { return zt_vek_argumentint(index); }
// Unlike need, this hands the pointer on with no test for null in this module. Callers static_cast
// the result, which checks nothing at run time, so the script has to pass an object of the type
// the binding expects.
void* ptr(int index) { return zt_vek_argumentvoid(index); }

// Runs operation on object argument 0 when it is there; its result, else 0.
template <typename T, typename Operation>
auto with(int line, Operation operation) -> decltype(operation(static_cast<T*>(nullptr)))
{
    // T cannot be deduced from the parameters and is named at the call, as in with<G>, while the
    // lambda's type is deduced. The return type is whatever the lambda returns for a T*, so one
    // helper serves both the int and the void* bindings.
    T* object = need<T>(0, line);
    // The braces value-initialise the result: 0 for a lambda that returns int, a null pointer for
    // one that returns void*. A lambda returning void would not compile here, which is why setters
    // end with return 0.
    if (object == nullptr)
        return {};
    // The remaining arguments are read inside the lambda, so with a null object they are never
    // fetched and the operation has no side effects.
    return operation(object);
}

// The same with a second object argument (index 1) that the binding needs too.
template <typename T, typename U, typename Operation>
auto withtwo(int line, Operation operation) -> decltype(operation(static_cast<T*>(nullptr), static_cast<U*>(nullptr)))
{
    // The objects are checked in order and the first null one ends the call. If both are null,
    // only argument 0 is reported, because argument 1 is not looked at.
    T* object = need<T>(0, line);
    if (object == nullptr)
        return {};
    // Uses the same line as the first check, so both reports name the same binding and differ in
    // the argument index.
    U* other = need<U>(1, line);
    if (other == nullptr)
        return {};
    // Both pointers are non-null from here on. Arguments 0 and 1 are used up, so lambdas that need
    // a further value read it with arg(2).
    return operation(object, other);
}

// A colour getter's answer, written into arguments 1 to 4.
template <typename T>
int getcolor(T* object, void (*get)(T*, int*, int*, int*, int*))
{
    // The zeros are what the script receives for a component the getter leaves unwritten. T is
    // deduced from both the object and the getter, so pairing an object with another type's getter
    // does not compile.
    int a = 0, r = 0, g = 0, b = 0;
    get(object, &a, &r, &g, &b);
    // The order is alpha-like slot a first, then r, g, b, the same order in which the colour
    // setters read arguments 1 to 4. If the getter yields 255, 10, 20, 30, argument 1 becomes 255,
    // argument 2 becomes 10, argument 3 becomes 20 and argument 4 becomes 30.
    zt_vek_setargumentints(1, {a, r, g, b});
    // The colour travels through the arguments, so the return value carries nothing: it is 0 here
    // and also 0 for a null object. In the null case this function is not reached and the script's
    // variables are not written.
    return 0;
}

// A getter of two values, written into arguments 1 and 2.
template <typename T>
int getpair(T* object, void (*get)(T*, int*, int*))
{
    // Shared by the position and size getters of nodes and events, which all have this two-output
    // form; zeros again cover an output left unwritten.
    int x = 0, y = 0;
    get(object, &x, &y);
    // Writing starts at index 1 because argument 0 is the object. A getter that yields 40 and -5
    // puts 40 into argument 1 and -5 into argument 2.
    zt_vek_setargumentints(1, {x, y});
    return 0;
}

// Makes the installer at the end of this source callable from a script. It hands over the function
// itself instead of calling it, and leaves the fetching of arguments to the helper. The installer
// is used here before its definition, so its declaration has to stay in an included header.
int zt_ggrapheditor_ginstall() { return zt_vek_ginstallbinding(zt_grapheditor_ginstall, kFile, __LINE__); }

// Bindings carry an extra g in their names (zt_ggrapheditor_...) to stay distinct from the
// operations they wrap. With equal names, the call inside the lambda would find the binding in
// this unnamed namespace first instead of the operation.
int zt_ggrapheditor_setparentclass()
{
    return with<G>(__LINE__, [](G* g) {
        // The callback arrives as an untyped pointer and is cast to a function taking one void*
        // and returning nothing. Nothing verifies that signature, and calling through a mismatched
        // one is undefined behaviour. Only the graph is required, so arguments 1 and 2 are passed
        // on even when null.
        zt_grapheditor_setparentclass(g, ptr(1), reinterpret_cast<void (*)(void*)>(ptr(2)));
        return 0;
    });
}

// The graph goes to the operation unchecked, so a null one is not reported by this binding and is
// left to zt_grapheditor_save. The string argument is a temporary that lives until the full
// expression ends, so its text can be used during the whole call.
int zt_ggrapheditor_save() { return zt_grapheditor_save(static_cast<G*>(ptr(0)), zt_tvekstringargument(1).text); }

int zt_ggrapheditor_savechunck()
{
    // The operation's own result is returned, so a 0 can come from it or from a null graph; only
    // the report tells the two apart. The same holds for the other bindings that pass an int
    // result through.
    return with<G>(__LINE__, [](G* g) { return zt_grapheditor_savechunck(g, arg(1)); });
}

int zt_ggrapheditor_free()
{
    return with<G>(__LINE__, [](G* g) {
        // The null test in with looks at the pointer value alone. It cannot recognise a graph that
        // has already been freed, so the script must drop its pointer after this call.
        zt_grapheditor_free(g);
        return 0;
    });
}

int zt_ggrapheditor_setname()
{
    return with<G>(__LINE__, [](G* g) {
        // The string object is destroyed at the semicolon, once the operation has returned. Keep
        // its construction inside the call: storing .text in a variable first would leave a
        // pointer into a destroyed temporary.
        zt_grapheditor_setname(g, zt_tvekstringargument(1).text);
        return 0;
    });
}

int zt_ggrapheditor_istinynode()
{
    return with<G>(__LINE__, [](G* g) { return zt_grapheditor_istinynode(g); });
}

int zt_ggrapheditor_settinynode()
{
    return with<G>(__LINE__, [](G* g) {
        zt_grapheditor_settinynode(g, arg(1));
        return 0;
    });
}

int zt_ggrapheditor_editorsave()
{
    return with<G>(__LINE__, [](G* g) { return zt_grapheditor_editorsave(g); });
}

int zt_ggrapheditor_editorsaveas()
{
    return with<G>(__LINE__, [](G* g) { return zt_grapheditor_editorsaveas(g); });
}

int zt_ggrapheditor_getbackgroundcolor()
{
    // The getter is passed as a plain function pointer and getcolor does the call and the
    // write-back. The lambda's int result is getcolor's constant 0.
    return with<G>(__LINE__, [](G* g) { return getcolor(g, zt_grapheditor_getbackgroundcolor); });
}

int zt_ggrapheditor_setbackgroundcolor()
{
    return with<G>(__LINE__, [](G* o) {
        zt_grapheditor_setbackgroundcolor(o, arg(1), arg(2), arg(3), arg(4));
        return 0;
    });
}

int zt_ggrapheditor_getbackgroundbitmap()
{
    return with<G>(__LINE__, [](G* g) { return zt_grapheditor_getbackgroundbitmap(g); });
}

int zt_ggrapheditor_setbackgroundbitmap()
{
    return with<G>(__LINE__, [](G* o) {
        // The bitmap is given as an int, the same form in which
        // zt_ggrapheditor_getbackgroundbitmap returns it, and not as a zt_tbitmap pointer. A
        // pointer can be turned into a number with zt_ggrapheditor_getbitmapindex.
        zt_grapheditor_setbackgroundbitmap(o, arg(1));
        return 0;
    });
}

int zt_ggrapheditor_insertref()
{
    return with<G>(__LINE__, [](G* o) {
        // The script gets 0 whether the insertion ran or the graph was null, so the answer does
        // not identify a new element. Elements are fetched through the indexed or named getters
        // further down.
        zt_grapheditor_insertref(o);
        return 0;
    });
}

int zt_ggrapheditor_deleteref()
{
    return with<G>(__LINE__, [](G* o) {
        zt_grapheditor_deleteref(o, arg(1));
        return 0;
    });
}

int zt_ggrapheditor_freeref()
{
    return with<G>(__LINE__, [](G* o) {
        zt_grapheditor_freeref(o);
        return 0;
    });
}

int zt_ggrapheditor_getnbref()
{
    // A null graph also answers 0, so a loop counting up to this value simply does not run.
    return with<G>(__LINE__, [](G* o) { return zt_grapheditor_getnbref(o); });
}

int zt_ggrapheditor_getrefindex()
{
    // Both the graph and the element must be present. A 0 caused by a null argument looks the same
    // as an index of 0, so the return value alone does not prove that the element was found.
    return withtwo<G, R>(__LINE__, [](G* o, R* e) { return zt_grapheditor_getrefindex(o, e); });
}

int zt_ggrapheditor_refsettype()
{
    return with<R>(__LINE__, [](R* o) {
        zt_grapheditor_refsettype(o, zt_tvekstringargument(1).text);
        return 0;
    });
}

int zt_ggrapheditor_refgetcolor()
{
    return with<R>(__LINE__, [](R* o) { return getcolor(o, zt_grapheditor_refgetcolor); });
}

int zt_ggrapheditor_refsetcolor()
{
    return with<R>(__LINE__, [](R* o) {
        zt_grapheditor_refsetcolor(o, arg(1), arg(2), arg(3), arg(4));
        return 0;
    });
}

int zt_ggrapheditor_refgetbitmap()
{
    return with<R>(__LINE__, [](R* o) { return zt_grapheditor_refgetbitmap(o); });
}

int zt_ggrapheditor_refsetbitmap()
{
    // Setting the bitmap takes the graph as well as the element, whereas reading it takes the
    // element alone. The arguments shift by one as a result: graph at 0, element at 1, bitmap
    // number at 2. The node and event versions follow the same layout.
    return withtwo<G, R>(__LINE__, [](G* g, R* e) {
        zt_grapheditor_refsetbitmap(g, e, arg(2));
        return 0;
    });
}

int zt_ggrapheditor_refsetfield()
{
    return with<R>(__LINE__, [](R* o) {
        // The field pointer is cast without a check and may be null when it reaches the operation;
        // only the element in argument 0 is required. The node, link and event versions treat
        // their field the same way.
        zt_grapheditor_refsetfield(o, static_cast<zt_tfield*>(ptr(1)));
        return 0;
    });
}

int zt_ggrapheditor_insertnode()
{
    return with<G>(__LINE__, [](G* o) {
        zt_grapheditor_insertnode(o);
        return 0;
    });
}

int zt_ggrapheditor_deletenode()
{
    return with<G>(__LINE__, [](G* o) {
        zt_grapheditor_deletenode(o, arg(1));
        return 0;
    });
}

int zt_ggrapheditor_freenode()
{
    return with<G>(__LINE__, [](G* o) {
        zt_grapheditor_freenode(o);
        return 0;
    });
}

int zt_ggrapheditor_getnbnode()
{
    return with<G>(__LINE__, [](G* o) { return zt_grapheditor_getnbnode(o); });
}

int zt_ggrapheditor_getnodeindex()
{
    return withtwo<G, N>(__LINE__, [](G* o, N* e) { return zt_grapheditor_getnodeindex(o, e); });
}

int zt_ggrapheditor_nodesetname()
{
    return with<N>(__LINE__, [](N* o) {
        zt_grapheditor_nodesetname(o, zt_tvekstringargument(1).text);
        return 0;
    });
}

int zt_ggrapheditor_nodesettype()
{
    return with<N>(__LINE__, [](N* o) {
        zt_grapheditor_nodesettype(o, zt_tvekstringargument(1).text);
        return 0;
    });
}

int zt_ggrapheditor_nodegetpos()
{
    // The position comes back in arguments 1 and 2, so the script has to pass variables there; the
    // return value is 0.
    return with<N>(__LINE__, [](N* o) { return getpair(o, zt_grapheditor_nodegetpos); });
}

int zt_ggrapheditor_nodesetpos()
{
    return with<N>(__LINE__, [](N* o) {
        zt_grapheditor_nodesetpos(o, arg(1), arg(2));
        return 0;
    });
}

int zt_ggrapheditor_nodegetcolor()
{
    return with<N>(__LINE__, [](N* o) { return getcolor(o, zt_grapheditor_nodegetcolor); });
}

int zt_ggrapheditor_nodesetcolor()
{
    return with<N>(__LINE__, [](N* o) {
        zt_grapheditor_nodesetcolor(o, arg(1), arg(2), arg(3), arg(4));
        return 0;
    });
}

int zt_ggrapheditor_nodegetbitmap()
{
    return with<N>(__LINE__, [](N* o) { return zt_grapheditor_nodegetbitmap(o); });
}

int zt_ggrapheditor_nodesetbitmap()
{
    return withtwo<G, N>(__LINE__, [](G* g, N* e) {
        zt_grapheditor_nodesetbitmap(g, e, arg(2));
        return 0;
    });
}

int zt_ggrapheditor_nodesetfield()
{
    return with<N>(__LINE__, [](N* o) {
        zt_grapheditor_nodesetfield(o, static_cast<zt_tfield*>(ptr(1)));
        return 0;
    });
}

int zt_ggrapheditor_nodeinsertlink()
{
    // Needs the graph besides the node that receives the link. The third value is an int, read
    // from argument 2 because the two objects take up 0 and 1.
    return withtwo<G, N>(__LINE__, [](G* g, N* e) {
        zt_grapheditor_nodeinsertlink(g, e, arg(2));
        return 0;
    });
}

int zt_ggrapheditor_nodedeletelink()
{
    // Works from the node alone, with no graph argument, so the link number is at index 1 and not
    // at 2 as the number in zt_ggrapheditor_nodeinsertlink is.
    return with<N>(__LINE__, [](N* o) {
        zt_grapheditor_nodedeletelink(o, arg(1));
        return 0;
    });
}

int zt_ggrapheditor_nodefreelink()
{
    return with<N>(__LINE__, [](N* o) {
        zt_grapheditor_nodefreelink(o);
        return 0;
    });
}

int zt_ggrapheditor_nodegetnblink()
{
    return with<N>(__LINE__, [](N* o) { return zt_grapheditor_nodegetnblink(o); });
}

int zt_ggrapheditor_nodegetlinkindex()
{
    // Here the owner is the node, not the graph: argument 0 is the node and argument 1 the link.
    // Both are required.
    return withtwo<N, L>(__LINE__, [](N* o, L* e) { return zt_grapheditor_nodegetlinkindex(o, e); });
}

int zt_ggrapheditor_nodeisparent()
{
    // All three pointers go straight to the operation: graph, then two nodes. A null among them is
    // neither reported nor turned into 0 here, so the operation decides the answer. The order of
    // the two nodes has to match its parameters, since swapping them would still compile.
    return zt_grapheditor_nodeisparent(static_cast<G*>(ptr(0)), static_cast<N*>(ptr(1)), static_cast<N*>(ptr(2)));
}

int zt_ggrapheditor_linksetname()
{
    return with<L>(__LINE__, [](L* o) {
        zt_grapheditor_linksetname(o, zt_tvekstringargument(1).text);
        return 0;
    });
}

int zt_ggrapheditor_linksettype()
{
    return with<L>(__LINE__, [](L* o) {
        zt_grapheditor_linksettype(o, zt_tvekstringargument(1).text);
        return 0;
    });
}

int zt_ggrapheditor_linkgetcolor()
{
    return with<L>(__LINE__, [](L* o) { return getcolor(o, zt_grapheditor_linkgetcolor); });
}

int zt_ggrapheditor_linksetcolor()
{
    return with<L>(__LINE__, [](L* o) {
        zt_grapheditor_linksetcolor(o, arg(1), arg(2), arg(3), arg(4));
        return 0;
    });
}

int zt_ggrapheditor_linksetfield()
{
    return with<L>(__LINE__, [](L* o) {
        zt_grapheditor_linksetfield(o, static_cast<zt_tfield*>(ptr(1)));
        return 0;
    });
}

int zt_ggrapheditor_linkgettargetnode()
{
    // The target is returned as an int and not as a node pointer;
    // zt_ggrapheditor_linksettargetnode takes it in the same form.
    return with<L>(__LINE__, [](L* o) { return zt_grapheditor_linkgettargetnode(o); });
}

int zt_ggrapheditor_linksettargetnode()
{
    return with<L>(__LINE__, [](L* o) {
        zt_grapheditor_linksettargetnode(o, arg(1));
        return 0;
    });
}

int zt_ggrapheditor_insertbitmap()
{
    // This is where a real zt_tbitmap pointer enters the graph, so both objects are required. The
    // bindings that assign a bitmap to an element take an int instead.
    return withtwo<G, zt_tbitmap>(__LINE__, [](G* g, zt_tbitmap* b) {
        zt_grapheditor_insertbitmap(g, b);
        return 0;
    });
}

int zt_ggrapheditor_deletebitmap()
{
    return with<G>(__LINE__, [](G* o) {
        zt_grapheditor_deletebitmap(o, arg(1));
        return 0;
    });
}

int zt_ggrapheditor_freebitmap()
{
    return with<G>(__LINE__, [](G* o) {
        zt_grapheditor_freebitmap(o);
        return 0;
    });
}

int zt_ggrapheditor_getnbbitmap()
{
    return with<G>(__LINE__, [](G* o) { return zt_grapheditor_getnbbitmap(o); });
}

int zt_ggrapheditor_getbitmapindex()
{
    return withtwo<G, zt_tbitmap>(__LINE__, [](G* o, zt_tbitmap* e) { return zt_grapheditor_getbitmapindex(o, e); });
}

int zt_ggrapheditor_insertevent()
{
    return with<G>(__LINE__, [](G* o) {
        zt_grapheditor_insertevent(o);
        return 0;
    });
}

int zt_ggrapheditor_deleteevent()
{
    return with<G>(__LINE__, [](G* o) {
        zt_grapheditor_deleteevent(o, arg(1));
        return 0;
    });
}

int zt_ggrapheditor_freeevent()
{
    return with<G>(__LINE__, [](G* o) {
        zt_grapheditor_freeevent(o);
        return 0;
    });
}

int zt_ggrapheditor_getnbevent()
{
    return with<G>(__LINE__, [](G* o) { return zt_grapheditor_getnbevent(o); });
}

int zt_ggrapheditor_geteventindex()
{
    // Only the graph is required. The event is cast and passed on as it is, so a null event
    // reaches the operation without a report, unlike the second argument of the other index
    // lookups, which use withtwo.
    return with<G>(__LINE__, [](G* g) { return zt_grapheditor_geteventindex(g, static_cast<E*>(ptr(1))); });
}

int zt_ggrapheditor_eventsetname()
{
    return with<E>(__LINE__, [](E* o) {
        zt_grapheditor_eventsetname(o, zt_tvekstringargument(1).text);
        return 0;
    });
}

int zt_ggrapheditor_eventgetpos()
{
    return with<E>(__LINE__, [](E* o) { return getpair(o, zt_grapheditor_eventgetpos); });
}

int zt_ggrapheditor_eventsetpos()
{
    return with<E>(__LINE__, [](E* o) {
        zt_grapheditor_eventsetpos(o, arg(1), arg(2));
        return 0;
    });
}

int zt_ggrapheditor_eventgetsize()
{
    return with<E>(__LINE__, [](E* o) { return getpair(o, zt_grapheditor_eventgetsize); });
}

int zt_ggrapheditor_eventsetsize()
{
    return with<E>(__LINE__, [](E* o) {
        zt_grapheditor_eventsetsize(o, arg(1), arg(2));
        return 0;
    });
}

int zt_ggrapheditor_eventgetcolor()
{
    return with<E>(__LINE__, [](E* o) { return getcolor(o, zt_grapheditor_eventgetcolor); });
}

int zt_ggrapheditor_eventsetcolor()
{
    return with<E>(__LINE__, [](E* o) {
        zt_grapheditor_eventsetcolor(o, arg(1), arg(2), arg(3), arg(4));
        return 0;
    });
}

int zt_ggrapheditor_eventgetbitmap()
{
    return with<E>(__LINE__, [](E* o) { return zt_grapheditor_eventgetbitmap(o); });
}

int zt_ggrapheditor_eventsetbitmap()
{
    return withtwo<G, E>(__LINE__, [](G* g, E* e) {
        zt_grapheditor_eventsetbitmap(g, e, arg(2));
        return 0;
    });
}

int zt_ggrapheditor_eventsetfield()
{
    return with<E>(__LINE__, [](E* o) {
        zt_grapheditor_eventsetfield(o, static_cast<zt_tfield*>(ptr(1)));
        return 0;
    });
}

// From here on the bindings return pointers. The table at the end holds both kinds, so the return
// type of a binding is part of its contract with the script side and should not be changed
// casually.
void* zt_ggrapheditor_getparentclass()
{
    // The explicit void* return type fixes the result type of with, so a null object answers a
    // null pointer. It also lets object pointers of different types convert implicitly; an
    // operation that returned a pointer to const would no longer compile here.
    return with<G>(__LINE__, [](G* o) -> void* { return zt_grapheditor_getparentclass(o); });
}

void* zt_ggrapheditor_new() { return zt_grapheditor_new(); }

// No object comes first, so the file operation's string is argument 0, whereas the bindings that
// take an object and a string read the string from argument 1.
void* zt_ggrapheditor_load() { return zt_grapheditor_load(zt_tvekstringargument(0).text); }

// Three plain ints, counted from 0 because no object precedes them. Nothing is checked before the
// call.
void* zt_ggrapheditor_loadchunck() { return zt_grapheditor_loadchunck(arg(0), arg(1), arg(2)); }

void* zt_ggrapheditor_copy()
{
    return with<G>(__LINE__, [](G* o) -> void* { return zt_grapheditor_copy(o); });
}

void* zt_ggrapheditor_getname()
{
    // The pointer is returned as the operation gave it, and this binding makes no copy of the
    // text. The name and type getters of the elements work the same way.
    return with<G>(__LINE__, [](G* o) -> void* { return zt_grapheditor_getname(o); });
}

// The graph is optional as far as this binding goes: a null one is passed on without a report and
// the operation handles it. The operation's pointer result goes back to the script.
void* zt_ggrapheditor_launch() { return zt_grapheditor_launch(static_cast<G*>(ptr(0))); }

void* zt_ggrapheditor_editorload() { return zt_grapheditor_editorload(); }

void* zt_ggrapheditor_getindexedref()
{
    return with<G>(__LINE__, [](G* o) -> void* { return zt_grapheditor_getindexedref(o, arg(1)); });
}

void* zt_ggrapheditor_getnamedref()
{
    // The temporary string only has to last for the lookup and is destroyed as the lambda returns.
    // The returned pointer is the operation's own result.
    return with<G>(__LINE__,
                   [](G* o) -> void* { return zt_grapheditor_getnamedref(o, zt_tvekstringargument(1).text); });
}

void* zt_ggrapheditor_refgettype()
{
    return with<R>(__LINE__, [](R* o) -> void* { return zt_grapheditor_refgettype(o); });
}

void* zt_ggrapheditor_refgetfield()
{
    return with<R>(__LINE__, [](R* o) -> void* { return zt_grapheditor_refgetfield(o); });
}

void* zt_ggrapheditor_getindexednode()
{
    return with<G>(__LINE__, [](G* o) -> void* { return zt_grapheditor_getindexednode(o, arg(1)); });
}

void* zt_ggrapheditor_getnamednode()
{
    return with<G>(__LINE__,
                   [](G* o) -> void* { return zt_grapheditor_getnamednode(o, zt_tvekstringargument(1).text); });
}

void* zt_ggrapheditor_nodegetname()
{
    return with<N>(__LINE__, [](N* o) -> void* { return zt_grapheditor_nodegetname(o); });
}

void* zt_ggrapheditor_nodegettype()
{
    return with<N>(__LINE__, [](N* o) -> void* { return zt_grapheditor_nodegettype(o); });
}

void* zt_ggrapheditor_nodegetfield()
{
    return with<N>(__LINE__, [](N* o) -> void* { return zt_grapheditor_nodegetfield(o); });
}

void* zt_ggrapheditor_nodegetindexedlink()
{
    // The number selects among the links of this node, so it means something only together with
    // the node in argument 0.
    return with<N>(__LINE__, [](N* o) -> void* { return zt_grapheditor_nodegetindexedlink(o, arg(1)); });
}

void* zt_ggrapheditor_nodegetnamedlink()
{
    return with<N>(__LINE__,
                   [](N* o) -> void* { return zt_grapheditor_nodegetnamedlink(o, zt_tvekstringargument(1).text); });
}

void* zt_ggrapheditor_linkgetname()
{
    return with<L>(__LINE__, [](L* o) -> void* { return zt_grapheditor_linkgetname(o); });
}

void* zt_ggrapheditor_linkgettype()
{
    return with<L>(__LINE__, [](L* o) -> void* { return zt_grapheditor_linkgettype(o); });
}

void* zt_ggrapheditor_linkgetfield()
{
    return with<L>(__LINE__, [](L* o) -> void* { return zt_grapheditor_linkgetfield(o); });
}

void* zt_ggrapheditor_getindexedbitmap()
{
    return with<G>(__LINE__, [](G* o) -> void* { return zt_grapheditor_getindexedbitmap(o, arg(1)); });
}

void* zt_ggrapheditor_getnamedbitmap()
{
    return with<G>(__LINE__,
                   [](G* o) -> void* { return zt_grapheditor_getnamedbitmap(o, zt_tvekstringargument(1).text); });
}

void* zt_ggrapheditor_getindexedevent()
{
    return with<G>(__LINE__, [](G* o) -> void* { return zt_grapheditor_getindexedevent(o, arg(1)); });
}

void* zt_ggrapheditor_getnamedevent()
{
    return with<G>(__LINE__,
                   [](G* o) -> void* { return zt_grapheditor_getnamedevent(o, zt_tvekstringargument(1).text); });
}

void* zt_ggrapheditor_eventgetname()
{
    return with<E>(__LINE__, [](E* o) -> void* { return zt_grapheditor_eventgetname(o); });
}

void* zt_ggrapheditor_eventgetfield()
{
    return with<E>(__LINE__, [](E* o) -> void* { return zt_grapheditor_eventgetfield(o); });
}

} // namespace

// The one function here with external linkage; the bindings themselves can be reached only through
// the table. A new binding therefore needs a row as well as its function, or scripts cannot call
// it.
int zt_grapheditor_ginstall(zt_tvek* vekclass)
{
    // Each row pairs the name a script uses with its function, so a wrong pairing compiles and
    // shows up only when called. Rows hold functions returning int as well as void*, and the row
    // type has to accept both. The table is static, so its rows stay valid after this function
    // returns.
    static const zt_tvekbinding bindings[] = {
        {"zt_grapheditor_ginstall", zt_ggrapheditor_ginstall},
        {"zt_grapheditor_setparentclass", zt_ggrapheditor_setparentclass},
        {"zt_grapheditor_save", zt_ggrapheditor_save},
        {"zt_grapheditor_savechunck", zt_ggrapheditor_savechunck},
        {"zt_grapheditor_free", zt_ggrapheditor_free},
        {"zt_grapheditor_setname", zt_ggrapheditor_setname},
        {"zt_grapheditor_istinynode", zt_ggrapheditor_istinynode},
        {"zt_grapheditor_settinynode", zt_ggrapheditor_settinynode},
        {"zt_grapheditor_editorsave", zt_ggrapheditor_editorsave},
        {"zt_grapheditor_editorsaveas", zt_ggrapheditor_editorsaveas},
        {"zt_grapheditor_getbackgroundcolor", zt_ggrapheditor_getbackgroundcolor},
        {"zt_grapheditor_setbackgroundcolor", zt_ggrapheditor_setbackgroundcolor},
        {"zt_grapheditor_getbackgroundbitmap", zt_ggrapheditor_getbackgroundbitmap},
        {"zt_grapheditor_setbackgroundbitmap", zt_ggrapheditor_setbackgroundbitmap},
        {"zt_grapheditor_insertref", zt_ggrapheditor_insertref},
        {"zt_grapheditor_deleteref", zt_ggrapheditor_deleteref},
        {"zt_grapheditor_freeref", zt_ggrapheditor_freeref},
        {"zt_grapheditor_getnbref", zt_ggrapheditor_getnbref},
        {"zt_grapheditor_getrefindex", zt_ggrapheditor_getrefindex},
        {"zt_grapheditor_refsettype", zt_ggrapheditor_refsettype},
        {"zt_grapheditor_refgetcolor", zt_ggrapheditor_refgetcolor},
        {"zt_grapheditor_refsetcolor", zt_ggrapheditor_refsetcolor},
        {"zt_grapheditor_refgetbitmap", zt_ggrapheditor_refgetbitmap},
        {"zt_grapheditor_refsetbitmap", zt_ggrapheditor_refsetbitmap},
        {"zt_grapheditor_refsetfield", zt_ggrapheditor_refsetfield},
        {"zt_grapheditor_insertnode", zt_ggrapheditor_insertnode},
        {"zt_grapheditor_deletenode", zt_ggrapheditor_deletenode},
        {"zt_grapheditor_freenode", zt_ggrapheditor_freenode},
        {"zt_grapheditor_getnbnode", zt_ggrapheditor_getnbnode},
        {"zt_grapheditor_getnodeindex", zt_ggrapheditor_getnodeindex},
        {"zt_grapheditor_nodesetname", zt_ggrapheditor_nodesetname},
        {"zt_grapheditor_nodesettype", zt_ggrapheditor_nodesettype},
        {"zt_grapheditor_nodegetpos", zt_ggrapheditor_nodegetpos},
        {"zt_grapheditor_nodesetpos", zt_ggrapheditor_nodesetpos},
        {"zt_grapheditor_nodegetcolor", zt_ggrapheditor_nodegetcolor},
        {"zt_grapheditor_nodesetcolor", zt_ggrapheditor_nodesetcolor},
        {"zt_grapheditor_nodegetbitmap", zt_ggrapheditor_nodegetbitmap},
        {"zt_grapheditor_nodesetbitmap", zt_ggrapheditor_nodesetbitmap},
        {"zt_grapheditor_nodesetfield", zt_ggrapheditor_nodesetfield},
        {"zt_grapheditor_nodeinsertlink", zt_ggrapheditor_nodeinsertlink},
        {"zt_grapheditor_nodedeletelink", zt_ggrapheditor_nodedeletelink},
        {"zt_grapheditor_nodefreelink", zt_ggrapheditor_nodefreelink},
        {"zt_grapheditor_nodegetnblink", zt_ggrapheditor_nodegetnblink},
        {"zt_grapheditor_nodegetlinkindex", zt_ggrapheditor_nodegetlinkindex},
        {"zt_grapheditor_nodeisparent", zt_ggrapheditor_nodeisparent},
        {"zt_grapheditor_linksetname", zt_ggrapheditor_linksetname},
        {"zt_grapheditor_linksettype", zt_ggrapheditor_linksettype},
        {"zt_grapheditor_linkgetcolor", zt_ggrapheditor_linkgetcolor},
        {"zt_grapheditor_linksetcolor", zt_ggrapheditor_linksetcolor},
        {"zt_grapheditor_linksetfield", zt_ggrapheditor_linksetfield},
        {"zt_grapheditor_linkgettargetnode", zt_ggrapheditor_linkgettargetnode},
        {"zt_grapheditor_linksettargetnode", zt_ggrapheditor_linksettargetnode},
        {"zt_grapheditor_insertbitmap", zt_ggrapheditor_insertbitmap},
        {"zt_grapheditor_deletebitmap", zt_ggrapheditor_deletebitmap},
        {"zt_grapheditor_freebitmap", zt_ggrapheditor_freebitmap},
        {"zt_grapheditor_getnbbitmap", zt_ggrapheditor_getnbbitmap},
        {"zt_grapheditor_getbitmapindex", zt_ggrapheditor_getbitmapindex},
        {"zt_grapheditor_insertevent", zt_ggrapheditor_insertevent},
        {"zt_grapheditor_deleteevent", zt_ggrapheditor_deleteevent},
        {"zt_grapheditor_freeevent", zt_ggrapheditor_freeevent},
        {"zt_grapheditor_getnbevent", zt_ggrapheditor_getnbevent},
        {"zt_grapheditor_geteventindex", zt_ggrapheditor_geteventindex},
        {"zt_grapheditor_eventsetname", zt_ggrapheditor_eventsetname},
        {"zt_grapheditor_eventgetpos", zt_ggrapheditor_eventgetpos},
        {"zt_grapheditor_eventsetpos", zt_ggrapheditor_eventsetpos},
        {"zt_grapheditor_eventgetsize", zt_ggrapheditor_eventgetsize},
        {"zt_grapheditor_eventsetsize", zt_ggrapheditor_eventsetsize},
        {"zt_grapheditor_eventgetcolor", zt_ggrapheditor_eventgetcolor},
        {"zt_grapheditor_eventsetcolor", zt_ggrapheditor_eventsetcolor},
        {"zt_grapheditor_eventgetbitmap", zt_ggrapheditor_eventgetbitmap},
        {"zt_grapheditor_eventsetbitmap", zt_ggrapheditor_eventsetbitmap},
        {"zt_grapheditor_eventsetfield", zt_ggrapheditor_eventsetfield},
        {"zt_grapheditor_getparentclass", zt_ggrapheditor_getparentclass},
        {"zt_grapheditor_new", zt_ggrapheditor_new},
        {"zt_grapheditor_load", zt_ggrapheditor_load},
        {"zt_grapheditor_loadchunck", zt_ggrapheditor_loadchunck},
        {"zt_grapheditor_copy", zt_ggrapheditor_copy},
        {"zt_grapheditor_getname", zt_ggrapheditor_getname},
        {"zt_grapheditor_launch", zt_ggrapheditor_launch},
        {"zt_grapheditor_editorload", zt_ggrapheditor_editorload},
        {"zt_grapheditor_getindexedref", zt_ggrapheditor_getindexedref},
        {"zt_grapheditor_getnamedref", zt_ggrapheditor_getnamedref},
        {"zt_grapheditor_refgettype", zt_ggrapheditor_refgettype},
        {"zt_grapheditor_refgetfield", zt_ggrapheditor_refgetfield},
        {"zt_grapheditor_getindexednode", zt_ggrapheditor_getindexednode},
        {"zt_grapheditor_getnamednode", zt_ggrapheditor_getnamednode},
        {"zt_grapheditor_nodegetname", zt_ggrapheditor_nodegetname},
        {"zt_grapheditor_nodegettype", zt_ggrapheditor_nodegettype},
        {"zt_grapheditor_nodegetfield", zt_ggrapheditor_nodegetfield},
        {"zt_grapheditor_nodegetindexedlink", zt_ggrapheditor_nodegetindexedlink},
        {"zt_grapheditor_nodegetnamedlink", zt_ggrapheditor_nodegetnamedlink},
        {"zt_grapheditor_linkgetname", zt_ggrapheditor_linkgetname},
        {"zt_grapheditor_linkgettype", zt_ggrapheditor_linkgettype},
        {"zt_grapheditor_linkgetfield", zt_ggrapheditor_linkgetfield},
        {"zt_grapheditor_getindexedbitmap", zt_ggrapheditor_getindexedbitmap},
        {"zt_grapheditor_getnamedbitmap", zt_ggrapheditor_getnamedbitmap},
        {"zt_grapheditor_getindexedevent", zt_ggrapheditor_getindexedevent},
        {"zt_grapheditor_getnamedevent", zt_ggrapheditor_getnamedevent},
        {"zt_grapheditor_eventgetname", zt_ggrapheditor_eventgetname},
        {"zt_grapheditor_eventgetfield", zt_ggrapheditor_eventgetfield},
    };
    // The array is passed with neither a count nor an end row, so adding or removing rows needs no
    // other change.
    zt_vek_registerbindings(vekclass, bindings);
    // The answer is a constant 0 and does not reflect the outcome of the registration.
    return 0;
}
