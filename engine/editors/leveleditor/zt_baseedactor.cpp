// The level editor's actor commands: insert an actor of a model, delete, copy once or scatter
// many copies around a point, the actor property dialog and the user field editor. New actors
// take the name of their model with the first free number.
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_baseedplacework.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vektools.hpp"

#include <cstdio>

using namespace zt_baseedbind;
using namespace zt_baseedplacework;

namespace {

// Size of every name buffer here; actorname passes it to snprintf, so a longer name is cut to 511
// characters and its terminator.
constexpr int kNameSize = 512;
constexpr int kLastNumber = 65535;
// Serves as a mask and as a limit: a random value is cut to its low 13 bits (8195 becomes 3), and
// the dialog's angle inputs accept 0 to 8191.
constexpr int kAngleMask = 8191;
constexpr int kPosMin = -2147483647;
constexpr int kPosMax = 2147483646;

// Callers fetch the actor again by index rather than hold a pointer across calls that may change
// the list.
zt_tactor* actorat(zt_tbase* base, int index) { return zt_base_getindexedactor(base, index); }

// The insert and copy commands rely on a new actor being appended, and read its index here right
// after the call. An empty base gives -1.
int lastactor(zt_tbase* base) { return zt_base_getnbactor(base) - 1; }

// The list is filled in model order, so the result is directly a model index. Callers take a
// negative result as no choice and leave everything as it was.
int choosemodel(zt_tbase* base)
{
    return choose("Select model", zt_base_getnbmodel(base),
                  [base](int i) { return zt_model_getname(zt_base_getindexedmodel(base, i)); });
}

// The stem followed by the first number no actor has; all taken, the last number tried.
void actorname(zt_tbase* base, const char* stem, char* name)
{
    // The search starts at 0 each time, so gaps left by deleted actors are filled: with crate0 and
    // crate2 present, the stem "crate" gives crate1. A null stem leaves the bare number as the
    // name.
    for (int n = 0; n <= kLastNumber; n++) {
        std::snprintf(name, kNameSize, "%s%d", stem != nullptr ? stem : "", n);
        if (zt_base_getnamedactor(base, name) == nullptr)
            return;
    }
}

// The stem is the name of the actor's model, not of the actor, so a copy of an actor renamed
// "door" whose model is "crate" becomes crate0, crate1 and so on.
void modelactorname(zt_tbase* base, int index, char* name)
{
    actorname(base, zt_actor_getmodelname(base, actorat(base, index)), name);
}

// Radius of the collision cylinder of the actor's model. The height is fetched only because the
// call returns both values.
float modelradius(zt_tbase* base, zt_tactor* actor)
{
    float height = 0.0f;
    float radius = 0.0f;
    zt_model_getcolcylinder(zt_base_getindexedmodel(base, zt_actor_getmodelindex(actor)), &height, &radius);
    return radius;
}

// The placed y and the current y of the actor.
void setheight(zt_tactor* actor, float y)
{
    float p[3];
    float c[3];
    // Both positions are read first, so each keeps its own x and z; only y becomes common to the
    // two.
    zt_actor_getfirstpos(actor, &p[0], &p[1], &p[2]);
    zt_actor_getpos(actor, &c[0], &c[1], &c[2]);
    zt_actor_setfirstpos(actor, p[0], y, p[2]);
    zt_actor_setpos(actor, c[0], y, c[2]);
}

// One scattered copy of the actor at index around the centre; false when it found no floor and
// was removed again.
bool scatterone(zt_tbase* base, int index, const float* c, int radius, bool collisions)
{
    char name[kNameSize];
    // The name is worked out anew for each copy, after the earlier ones have theirs, so the copies
    // get different numbers. A copy removed for want of a floor frees its number for the next one.
    modelactorname(base, index, name);
    zt_base_copyactor(base, index);
    const int last = lastactor(base);
    zt_tactor* copy = actorat(base, last);
    zt_actor_setname(copy, name);
    const float r1 = static_cast<float>(zt_sys_getsegmentrandom(-radius, radius));
    // With collisions the floor search starts at one fixed height for all the copies: a centre y
    // of 500 and a radius of 1024 give -524. Without them y is scattered like x and z, and stays
    // as drawn.
    const float r2 =
        collisions ? static_cast<float>(-radius) : static_cast<float>(zt_sys_getsegmentrandom(-radius, radius));
    const float r3 = static_cast<float>(zt_sys_getsegmentrandom(-radius, radius));
    const float p[3] = {c[0] + r1, c[1] + r2, c[2] + r3};
    zt_actor_setfirstpos(copy, p[0], p[1], p[2]);
    // Only the turn about the y axis is random; the other two angles are set to 0, whatever the
    // copied actor had.
    zt_actor_setfirstang(copy, 0, static_cast<int32_t>(zt_sys_getrandom() & kAngleMask), 0);
    if (!collisions)
        return true;
    float y = 0.0f;
    if (findfloor(base, p, &y)) {
        setheight(copy, y);
        return true;
    }
    // The copy is the last actor, so removing it shifts no other index and the caller's index of
    // the source stays valid.
    zt_base_deleteactor(base, last);
    return false;
}

// True when the actor's cylinder radius and that of any other actor in the base sum to more than
// their 3D distance. Radii of 30 and 40 overlap at a distance of 69 but not at 70. The original
// and actors placed earlier count too, not just the new copies.
bool overlapsanother(zt_tbase* base, int index)
{
    zt_tactor* a = actorat(base, index);
    for (int b = 0; b < zt_base_getnbactor(base); b++) {
        zt_tactor* other = actorat(base, b);
        if (b != index && zt_actor_getactordistance3d(a, other) < modelradius(base, a) + modelradius(base, other))
            return true;
    }
    return false;
}

// The newest copies first: a copy that stands on another actor goes.
void removeoverlaps(zt_tbase* base, int count)
{
    // k counts the copies kept so far. After a deletion the last index drops by one, so the same k
    // already points at the next older copy; raising it as well would skip one. With 20 actors and
    // a count of 3, keeping 19 and deleting 18 leads to 17, where the loop ends. The count newest
    // actors must all be copies, or older actors would be tested and deleted.
    int k = 0;
    while (k < count) {
        const int index = lastactor(base) - k;
        if (overlapsanother(base, index)) {
            zt_base_deleteactor(base, index);
            count--;
        } else {
            k++;
        }
    }
}

void editactorfield(zt_tactor* actor)
{
    // The field that editfield returns becomes the actor's field, so a pointer read before the
    // edit must not be relied on after it.
    zt_actor_setfield(actor, editfield(zt_actor_getfield(actor), "Actor field", true));
}

// ---------------------------------------------------------------- the property dialog

// What the dialog shows, refreshed from the actor before each display.
struct tactorview
{
    char name[kNameSize];
    char classname[kNameSize];
    char modelname[kNameSize];
    int32_t pos[3];
    int32_t ang[3];
    // Axes that Move and Rotate may act on, set by the dialog's axis boxes. It belongs to the
    // dialog and not to the actor, so refresh leaves it alone and the choice lasts while the
    // window is open.
    int32_t mask = kAllAxes;
};

void refresh(zt_tbase* base, zt_tactor* actor, tactorview& v)
{
    zt_str_copy(v.name, zt_actor_getname(actor));
    zt_str_copy(v.classname, zt_actor_getclassname(actor));
    // The model name can be null, which is shown as an empty text.
    const char* model = zt_actor_getmodelname(base, actor);
    zt_str_copy(v.modelname, model != nullptr ? model : "");
    float p[3];
    zt_actor_getfirstpos(actor, &p[0], &p[1], &p[2]);
    // The view holds whole numbers, so a fraction in the actor's position is not shown; testinputs
    // takes care not to lose it on the axes that were not edited.
    for (int a = 0; a < 3; a++)
        v.pos[a] = zt_str_floattoint(p[a]);
    zt_actor_getfirstang(actor, &v.ang[0], &v.ang[1], &v.ang[2]);
}

// Builds the window with its inputs bound to the members of v, so v must outlive the window. The
// first string of each control is the key that testcontrols, testinputs and testplacing ask for,
// and must be changed in both places. Returns null when the dialog can't be created.
zt_twbwindow* actorwindow(tactorview& v)
{
    zt_twbwindow* w = dialog("Actor property", 300, 94);
    if (w == nullptr)
        return nullptr;
    textinput(w, "Name", 2, 2, 64, v.name);
    textinput(w, "Class", 2, 14, 64, v.classname);
    static const char* const kPos[3] = {"Posx", "Posy", "Posz"};
    static const char* const kAng[3] = {"Angx", "Angy", "Angz"};
    for (int a = 0; a < 3; a++) {
        // The rows lie 12 apart, at 43, 55 and 67, with positions on the left and angles beside
        // them.
        intinput(w, kPos[a], 2, 43 + 12 * a, 10, kPosMin, kPosMax, &v.pos[a]);
        intinput(w, kAng[a], 74, 43 + 12 * a, 5, 0, kAngleMask, &v.ang[a]);
    }
    // The button's key differs from its label because "Class" is already the key of the text
    // input; the same goes for "Modelselect" and "Model".
    button(w, "Classselect", "Class", 247, 43);
    button(w, "Modelselect", "Model", 274, 43);
    button(w, "Import field", "Import field", 246, 82);
    button(w, "Copy field", "Copy field", 254, 69);
    button(w, "Edit field", "Edit field", 254, 56);
    button(w, "Move", "Move", 2, 83);
    button(w, "Rotate", "Rotate", 25, 83);
    button(w, "Goto camera", "Goto camera", 56, 83);
    button(w, "Find floor", "Find floor", 107, 83);
    button(w, "Cursor cast", "Cursor cast", 154, 83);
    button(w, "Locate", "Locate", 205, 83);
    axisboxes(w, 145, 43, 12, &v.mask);
    // Shows the model's name. The model is changed through the Modelselect button, and the next
    // refresh writes the actual name over anything typed here.
    textinput(w, "Model", 2, 26, 64, v.modelname);
    zt_winbox_windowcreatelineressource(w, "Line", "", 2, 38, 298, 0);
    return w;
}

// The class typed or chosen in the list of the project's script modules; empty when the list is
// closed.
void selectclass(zt_tactor* actor)
{
    char shown[kNameSize];
    for (int i = 0; i < zt_baseed_getnbbasic(); i++) {
        const char* name = zt_winbox_texteditorgetname(zt_baseed_getindexedbasic(i));
        // Modules are listed by file name without their path, and that short form is what ends up
        // as the class name.
        zt_str_getfilename(shown, name != nullptr ? name : "");
        zt_winbox_addselect(0, shown, 0);
    }
    char text[kNameSize] = "";
    int id = 0;
    zt_winbox_select("Select class", &id, text, -1, -1, 1);
    // The entries added above are released once the choice is in text; the id is not used.
    zt_winbox_freeselect();
    zt_actor_setclassname(actor, text);
}

// A new field holding a copy of every key of the chosen template.
void importfield(zt_tactor* actor)
{
    const int chosen = choose("Select field", zt_baseed_getnbfield(), [](int i) {
        return zt_field_getnamedkeyvalue(zt_baseed_getindexedfield(i), "baseed_field");
    });
    // Leaving here keeps the actor's present field, as nothing has been created or freed yet.
    if (chosen < 0)
        return;
    zt_tfield* source = zt_baseed_getindexedfield(chosen);
    zt_tfield* field = zt_field_new();
    // The keys are copied into a field of the actor's own, so later edits leave the template
    // unchanged. The "baseed_field" key that names the template is copied along with the rest.
    for (int k = 0; k < zt_field_getnbkey(source); k++)
        zt_field_insertkey(field, zt_field_getindexedkeyname(source, k), zt_field_getindexedkeyvalue(source, k),
                           zt_field_getindexedkeycontrol(source, k));
    // The old field is released before the actor's pointer to it is replaced; pointers to it held
    // elsewhere are invalid from here on.
    zt_field_free(zt_actor_getfield(actor));
    zt_actor_setfield(actor, field);
}

void copyfield(zt_tbase* base, zt_tactor* actor)
{
    const int chosen = resolveactor(base, kAsk, "Select actor");
    if (chosen < 0)
        return;
    zt_tfield* field = zt_actor_getfield(actor);
    // The field is passed by address because replacefield may put another one in its place, which
    // is why the pointer is stored in the actor again afterwards.
    replacefield(&field, zt_actor_getfield(actorat(base, chosen)));
    zt_actor_setfield(actor, field);
}

// Called by drag with an axis and a step; a negative axis means there is nothing to move. The step
// is added to the stored float position, so its fraction survives: y 100.5 with a delta of 16
// becomes 116.5.
void dragpos(zt_tbase* base, int index, int axis, int delta)
{
    zt_tactor* actor = actorat(base, index);
    if (axis < 0 || actor == nullptr)
        return;
    float p[3];
    zt_actor_getfirstpos(actor, &p[0], &p[1], &p[2]);
    p[axis] += static_cast<float>(delta);
    zt_actor_setfirstpos(actor, p[0], p[1], p[2]);
}

// Angles are not wrapped: a drag past a turn keeps counting.
void dragang(zt_tbase* base, int index, int axis, int delta)
{
    zt_tactor* actor = actorat(base, index);
    if (axis < 0 || actor == nullptr)
        return;
    int32_t a[3];
    zt_actor_getfirstang(actor, &a[0], &a[1], &a[2]);
    // From 8190 a drag of 10 gives 8200, not 8, so the stored angle can lie outside the 0 to 8191
    // that the dialog's input accepts.
    a[axis] += delta;
    zt_actor_setfirstang(actor, a[0], a[1], a[2]);
    zt_actor_setang(actor, a[0], a[1], a[2]);
}

void setpos(zt_tactor* actor, const float* p) { zt_actor_setfirstpos(actor, p[0], p[1], p[2]); }

// The position and angle inputs: true when one of them changed.
bool testinputs(zt_twbwindow* w, zt_tactor* actor, const tactorview& v)
{
    static const char* const kPos[3] = {"Posx", "Posy", "Posz"};
    static const char* const kAng[3] = {"Angx", "Angy", "Angz"};
    bool changed = false;
    for (int a = 0; a < 3; a++) {
        if (pressed(w, kPos[a])) {
            float p[3];
            // The position is read back from the actor and only the edited axis is taken from the
            // view. Writing all three from the view would strip the fractions of the other two.
            zt_actor_getfirstpos(actor, &p[0], &p[1], &p[2]);
            p[a] = static_cast<float>(v.pos[a]);
            setpos(actor, p);
            changed = true;
        }
    }
    for (int a = 0; a < 3; a++) {
        if (pressed(w, kAng[a])) {
            int32_t g[3];
            zt_actor_getfirstang(actor, &g[0], &g[1], &g[2]);
            g[a] = v.ang[a];
            zt_actor_setfirstang(actor, g[0], g[1], g[2]);
            changed = true;
        }
    }
    return changed;
}

// The buttons that place the actor: true when one was pressed.
bool testplacing(zt_twbwindow* w, zt_tbase* base, int index, const tactorview& v)
{
    zt_tactor* actor = actorat(base, index);
    float p[3];
    // Read before the buttons are tested: this is the point from which Find floor searches and
    // which Locate shows.
    zt_actor_getfirstpos(actor, &p[0], &p[1], &p[2]);
    if (pressed(w, "Move")) {
        // The lambda holds the index and not the actor pointer, so dragpos looks the actor up
        // again at each step.
        drag(base, w, v.mask, true, [base, index](int axis, int d) { dragpos(base, index, axis, d); });
        return true;
    }
    if (pressed(w, "Rotate")) {
        drag(base, w, v.mask, true, [base, index](int axis, int d) { dragang(base, index, axis, d); });
        return true;
    }
    if (pressed(w, "Goto camera")) {
        // The camera must be fetched first, as camerapos is shared editor state that may be behind
        // the base. The button brings the actor to the camera, not the camera to the actor.
        zt_baseed_aquirecamera(base);
        setpos(actorat(base, index), ptr_tbaseed.camerapos);
        return true;
    }
    if (pressed(w, "Find floor")) {
        float y = 0.0f;
        // Without a floor the actor stays where it is, yet the press still counts and the window
        // is redrawn. Cursor cast treats a miss the same way.
        if (findfloor(base, p, &y))
            setheight(actor, y);
        return true;
    }
    if (pressed(w, "Cursor cast")) {
        float c[3];
        if (cursorcast(base, c))
            setpos(actor, c);
        return true;
    }
    if (pressed(w, "Locate")) {
        locate(base, p);
        return true;
    }
    return false;
}

// Applies every control used since the last pass and returns true when the window needs a redraw.
// Text and number inputs are taken from v, so this must run before refresh overwrites v with the
// actor's values.
bool testcontrols(zt_twbwindow* w, zt_tbase* base, int index, tactorview& v)
{
    zt_tactor* actor = actorat(base, index);
    bool changed = false;
    if (pressed(w, "Name")) {
        zt_actor_setname(actor, v.name);
        changed = true;
    }
    if (pressed(w, "Class")) {
        zt_actor_setclassname(actor, v.classname);
        changed = true;
    }
    changed |= testinputs(w, actor, v);
    if (pressed(w, "Classselect")) {
        selectclass(actor);
        changed = true;
    }
    if (pressed(w, "Modelselect")) {
        const int model = choosemodel(base);
        // A cancelled choice keeps the model, but still reports a change so that the window is
        // redrawn after the list.
        if (model >= 0)
            zt_actor_setmodelindex(base, actor, model);
        changed = true;
    }
    if (pressed(w, "Import field")) {
        importfield(actor);
        changed = true;
    }
    if (pressed(w, "Copy field")) {
        copyfield(base, actor);
        changed = true;
    }
    if (pressed(w, "Edit field")) {
        editactorfield(actor);
        changed = true;
    }
    // testplacing stands on the left of the || so that it runs even when changed is already true;
    // the other way round, a placing button pressed in the same pass would be passed over.
    return testplacing(w, base, index, v) || changed;
}

} // namespace

void zt_baseed_insertactor(zt_tbase* base)
{
    if (base == nullptr)
        return;
    const int model = choosemodel(base);
    if (model < 0)
        return;
    char name[kNameSize];
    actorname(base, zt_model_getname(zt_base_getindexedmodel(base, model)), name);
    float p[3];
    placementpoint(base, p);
    // The new actor stands upright and takes its turn about the y axis from the editor's camera.
    zt_base_insertactor(base, name, model, p[0], p[1], p[2], 0, ptr_tbaseed.cameraang[1], 0);
    // Opens the dialog on the actor just appended, so its name, class and position can be set at
    // once.
    zt_baseed_actorproperty(base, lastactor(base));
}

// The base's camera survives each deletion.
void zt_baseed_deleteactor(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // Asks again after each deletion until no actor is chosen. The index is resolved anew each
    // time because a deletion shifts the indexes of later actors.
    for (;;) {
        const int index = resolveactor(base, kAsk, "Select actor to delete");
        if (index < 0)
            return;
        float p[3];
        int32_t a[3];
        zt_base_getcamerapos(base, &p[0], &p[1], &p[2]);
        zt_base_getcameraang(base, &a[0], &a[1], &a[2]);
        zt_base_deleteactor(base, index);
        zt_base_setcamerapos(base, p[0], p[1], p[2]);
        zt_base_setcameraang(base, a[0], a[1], a[2]);
        showactors(base);
    }
}

void zt_baseed_copyactor(zt_tbase* base, int index)
{
    if (base == nullptr)
        return;
    // Turns the argument into an actor index, asking the user where needed; a negative result ends
    // the command with nothing changed.
    index = resolveactor(base, index, "Select actor to copy");
    if (index < 0)
        return;
    char name[kNameSize];
    modelactorname(base, index, name);
    zt_base_copyactor(base, index);
    const int last = lastactor(base);
    zt_actor_setname(actorat(base, last), name);
    float p[3];
    // The copy goes to the editor's placement point instead of staying on top of its source.
    placementpoint(base, p);
    setpos(actorat(base, last), p);
    zt_baseed_actorproperty(base, last);
}

// Copies scattered within the radius around the camera's point; with collisions each stands on
// the floor below it or is dropped. Copies that stand on another actor are removed after.
void zt_baseed_copymultipleactor(zt_tbase* base, int index)
{
    if (base == nullptr)
        return;
    index = resolveactor(base, index, "Select actor to copy");
    if (index < 0)
        return;
    int32_t count = 10;
    int32_t radius = 1024;
    zt_winbox_modify("Number of instances", &count, 0, 1024, -1, -1);
    zt_winbox_modify("Duplication radius", &radius, 1, 16384, -1, -1);
    // An answer of 0 is taken as yes.
    const bool collisions = zt_winbox_request("Do you want to use collisions?", -1, -1) == 0;
    float c[3];
    camerapoint(base, c);
    // The number of tries is fixed before the loop because count is lowered for each copy that
    // finds no floor. With 10 tries and 3 failures, count ends at 7, just the copies that exist,
    // which is what removeoverlaps needs.
    const int attempts = count;
    for (int n = 0; n < attempts; n++)
        if (!scatterone(base, index, c, radius, collisions))
            count--;
    removeoverlaps(base, count);
}

void zt_baseed_actorproperty(zt_tbase* base, int index)
{
    if (base == nullptr)
        return;
    index = resolveactor(base, index, "Select actor");
    if (index < 0)
        return;
    zt_baseed_aquirecamera(base);
    tactorview v;
    // Fills the view before the window is built on it, as its text buffers and numbers have no
    // values until then.
    refresh(base, actorat(base, index), v);
    zt_twbwindow* w = actorwindow(v);
    if (w != nullptr) {
        // The controls are tested before the values are shown again, so an edit made in the
        // last step is written before the actor's values replace it.
        do {
            if (testcontrols(w, base, index, v))
                redraw(w);
            refresh(base, actorat(base, index), v);
            zt_winbox_windowdisplay(w);
        } while (step(w));
        // The window is closed while v still exists, since its inputs point into v.
        zt_winbox_windowkill(w);
    }
    // Done even when the window could not be created, so the camera fetched at the start is
    // matched by an update at the end.
    showactors(base);
    zt_baseed_updatecamera(base);
}

// Opens the field editor directly, without the property dialog; it does nothing when no actor is
// chosen.
void zt_baseed_actoreditfield(zt_tbase* base, int index)
{
    if (base == nullptr)
        return;
    index = resolveactor(base, index, "Select actor");
    if (index >= 0)
        editactorfield(actorat(base, index));
}

// Script entry points: onbase wraps the commands that take only a base, onindex those that also
// take an actor index. __LINE__ is written out in each so that it gives the line of that entry and
// not one inside the shared wrapper.
int zt_gbaseed_insertactor() { return onbase<zt_baseed_insertactor>(__LINE__); }
int zt_gbaseed_deleteactor() { return onbase<zt_baseed_deleteactor>(__LINE__); }
int zt_gbaseed_copyactor() { return onindex<zt_baseed_copyactor>(__LINE__); }
int zt_gbaseed_copymultipleactor() { return onindex<zt_baseed_copymultipleactor>(__LINE__); }
int zt_gbaseed_actorproperty() { return onindex<zt_baseed_actorproperty>(__LINE__); }
int zt_gbaseed_actoreditfield() { return onindex<zt_baseed_actoreditfield>(__LINE__); }
