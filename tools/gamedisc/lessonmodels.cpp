#include "tools/gamedisc/lessonmodels.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/files/zt_file.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tools/common/dancer.hpp"
#include "tools/common/levelfile.hpp"
#include "tools/common/toolsave.hpp"
#include "tools/gamedisc/discfiles.hpp"

namespace {
constexpr int32_t kGouraud = 7;
constexpr float kPi = static_cast<float>(M_PI);
// The shoulders' centres and the arms' half length (the arm boxes of the dancer).
constexpr float kShoulderX = 14.0f, kShoulderY = -60.0f, kArm = 12.0f;

typedef std::function<void(zt_tscn3d*, int, float)> tpose;

// An arm raised sideways by lift radians (0 hangs, pi points up), outwards on its side.
void arm(zt_tscn3d* scene, bool right, float lift)
{
    const float a = right ? -lift : lift;
    const float x = right ? kShoulderX : -kShoulderX;
    tools_dancerkey(scene, right ? "arm_right" : "arm_left", 2, a, x - kArm * std::sin(a),
                    kShoulderY + kArm * std::cos(a), 0.0f);
}

// The body at rest bent forward by bow radians around x, arms lifted, the legs swinging by swing.
tpose stance(float bow, float left, float right, float swing, float sway)
{
    return [=](zt_tscn3d* scene, int, float phase) {
        const float s = std::sin(phase);
        tools_dancerrestkey(scene, g_DancerBoxes[0], 0, bow * (0.5f + 0.5f * s));
        tools_dancerrestkey(scene, g_DancerBoxes[1], 0, bow);
        tools_dancerrestkey(scene, g_DancerBoxes[2], 0, swing * s);
        tools_dancerrestkey(scene, g_DancerBoxes[3], 0, -swing * s);
        arm(scene, false, left + sway * s);
        arm(scene, true, right - sway * s);
    };
}

struct tmove
{
    const char* name;
    int frames;
    float bow, left, right, swing, sway;
};

// The dancer's animations: the session's waits and ends, the training menu's stretch, the show's
// partners, the dance of the rhythm lessons, the balance and spin exercises' poses.
constexpr tmove kMoves[] = {
    {"tnz_wait", 8, 0.0f, 0.2f, 0.2f, 0.0f, 0.05f},
    {"bal_wait", 8, 0.0f, 0.3f, 0.3f, 0.0f, 0.05f},
    {"bal_stretching", 8, 0.4f, 0.9f, 0.9f, 0.0f, 0.1f},
    {"tnz_fail", 6, 0.5f, 0.1f, 0.1f, 0.0f, 0.0f},
    {"bal_fail", 6, 0.5f, 0.1f, 0.1f, 0.0f, 0.0f},
    {"tnz_final_salut", 8, 0.6f, 1.2f, 1.2f, 0.0f, 0.2f},
    {"bal_final_salut", 8, 0.6f, 1.2f, 1.2f, 0.0f, 0.2f},
    {"tnz_happy", 6, 0.0f, 2.8f, 2.8f, 0.1f, 0.3f},
    {"bal_happy", 6, 0.0f, 2.8f, 2.8f, 0.1f, 0.3f},
    {kLessonDance, 12, 0.0f, 1.6f, 1.6f, 0.4f, 0.8f},
    {"tnz_balance_middle", 8, 0.0f, 1.5f, 1.5f, 0.0f, 0.05f},
    {"tnz_balance_waittopose", 6, 0.0f, 0.8f, 0.8f, 0.0f, 0.3f},
    {"tnz_balance_posetowait", 6, 0.0f, 0.8f, 0.8f, 0.0f, 0.3f},
    {"tnz_balance_front15", 8, 0.25f, 1.5f, 1.5f, 0.0f, 0.05f},
    {"tnz_balance_front30", 8, 0.5f, 1.5f, 1.5f, 0.0f, 0.05f},
    {"tnz_balance_front30idle", 8, 0.5f, 1.5f, 1.5f, 0.0f, 0.02f},
    {"tnz_balance_back15", 8, -0.25f, 1.5f, 1.5f, 0.0f, 0.05f},
    {"tnz_balance_back30", 8, -0.5f, 1.5f, 1.5f, 0.0f, 0.05f},
    {"tnz_balance_back30idle", 8, -0.5f, 1.5f, 1.5f, 0.0f, 0.02f},
    {"tnz_balance_arabesque", 8, 0.3f, 1.5f, 2.5f, 0.6f, 0.05f},
    {"tnz_balance_arabesque_penche", 8, 0.6f, 1.2f, 2.6f, 0.7f, 0.05f},
    {"tnz_balance_demi_arabesque", 8, 0.2f, 1.4f, 2.2f, 0.4f, 0.05f},
    {"tnz_balance_attitude_devant", 8, 0.0f, 2.6f, 1.6f, 0.5f, 0.05f},
    {"tnz_balance_cambre", 8, -0.4f, 2.8f, 2.8f, 0.0f, 0.05f},
    {"tnz_balance_degage", 8, 0.0f, 1.5f, 1.5f, 0.3f, 0.05f},
    {"tnz_balance_retire", 8, 0.0f, 2.9f, 2.9f, 0.4f, 0.05f},
    {"tnz_balance_goodjob", 6, 0.0f, 2.6f, 2.6f, 0.0f, 0.2f},
    {"tnz_spin_idle", 8, 0.0f, 1.0f, 1.0f, 0.0f, 0.05f},
    {"tnz_spin_fromwait", 6, 0.0f, 0.6f, 0.6f, 0.0f, 0.4f},
    {"tnz_spin_endtowait", 6, 0.0f, 0.6f, 0.6f, 0.0f, 0.4f},
    {"tnz_spin_pirouette", 8, 0.0f, 2.9f, 2.9f, 0.2f, 0.0f},
    {"tnz_spin_deboule", 8, 0.0f, 1.6f, 1.6f, 0.3f, 0.1f},
    {"tnz_spin_detourne", 8, 0.0f, 2.2f, 2.2f, 0.1f, 0.2f},
    {"tnz_spin_fouetter", 8, 0.0f, 1.6f, 1.6f, 0.8f, 0.1f},
    {"tnz_spin_gbattement", 8, 0.0f, 1.6f, 1.6f, 0.9f, 0.0f},
    {"tnz_spin_soutenu", 8, 0.0f, 2.9f, 2.9f, 0.1f, 0.0f},
    {"tnz_spin_tourrenverse", 8, -0.3f, 2.4f, 2.4f, 0.3f, 0.2f},
    {"tnz_spin_good", 6, 0.0f, 2.6f, 2.6f, 0.0f, 0.2f},
    {"tnz_spin_fail", 6, 0.4f, 0.2f, 0.2f, 0.0f, 0.0f},
    {"tnz_pose_up", 6, 0.0f, 3.0f, 3.0f, 0.0f, 0.1f},
    {"tnz_pose_side", 6, 0.0f, 1.6f, 1.6f, 0.0f, 0.1f},
    {"tnz_pose_circle", 8, 0.0f, 1.6f, 1.6f, 0.0f, 1.2f},
};

} // namespace

bool lessonmodels_savemodel(const char* path, zt_tscn3d* skin, const std::vector<tanimation>& animations, bool lod)
{
    zt_tbase* scratch = zt_base_new();
    zt_base_insertworld3d(scratch, zt_world3d_createemptyworld3d());
    zt_base_insertmodel(scratch, "scratch");
    zt_tmodel* model = zt_base_getnamedmodel(scratch, "scratch");
    if (lod)
        zt_model_insertskinlod(model, scratch, skin);
    else
        zt_model_insertskin(scratch, model, skin);
    for (const tanimation& a : animations)
        zt_model_insertanim(model, a.scene, a.name.c_str());
    tools_save(path, [model](const char* name) { return zt_model_save(model, name); });
    zt_base_free(scratch);
    return zt_file_getsize(path) > 0;
}

tanimation lessonmodels_dancermove(const char* name)
{
    for (const tmove& m : kMoves)
        if (std::string(m.name) == name)
            return {m.name, tools_danceranimation(m.frames, stance(m.bow, m.left, m.right, m.swing, m.sway))};
    return {name, nullptr};
}

zt_tscn3d* lessonmodels_box(const char* name, tpoint centre, tpoint half, int red, int green, int blue, bool bake)
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, name, 0, kGouraud, 255, red, green, blue, centre.x, centre.y, centre.z, half.x, half.y,
                       half.z);
    if (bake)
        tools_bakecolours(scene);
    return scene;
}

zt_tscn3d* lessonmodels_keyed(const char* name, int frames, float hy, const std::function<tboxkey(int)>& key)
{
    zt_tscn3d* scene = lessonmodels_box(name, {0.0f, -hy, 0.0f}, {1.0f, hy, 1.0f}, 0, 0, 0, false);
    for (int f = 0; f < frames; f++) {
        const tboxkey k = key(f);
        tools_dancerkey(scene, name, k.axis, k.angle, k.position.x, k.position.y, k.position.z);
    }
    tools_dancerfinish(scene);
    return scene;
}

namespace {
bool writemannequin()
{
    zt_eng3d_setweldingsize(1.0f);
    std::vector<tanimation> animations;
    for (const tmove& m : kMoves)
        animations.push_back(lessonmodels_dancermove(m.name));
    return lessonmodels_savemodel("models/mannequin_wii.mdl", tools_dancerscene(), animations, true);
}

// A box alone in a scene, standing on the floor at x (or in an animation scene, without colours
// baked).
zt_tscn3d* single(const char* name, float x, float hx, float hy, float hz, int red, int green, int blue, bool bake)
{
    return lessonmodels_box(name, {x, -hy, 0.0f}, {hx, hy, hz}, red, green, blue, bake);
}

// An animation of the single box moving by frame on the floor: place(frame) gives its (x, z).
template <typename tplace>
zt_tscn3d* moving(const char* name, int frames, float hy, tplace place)
{
    return lessonmodels_keyed(name, frames, hy, [&](int f) {
        const auto [x, z] = place(f);
        return tboxkey{{x, -hy, z}, 1, 0.0f};
    });
}

// The path dummy: still, or round a circle of 60 units on the floor in 16 frames.
bool writepath()
{
    constexpr float kRadius = 60.0f;
    const auto still = [](int) { return std::pair{0.0f, 0.0f}; };
    const auto round = [](int f) {
        const float a = 2.0f * kPi * float(f) / 16.0f;
        return std::pair{kRadius * std::sin(a), kRadius * (1.0f - std::cos(a))};
    };
    const std::vector<tanimation> animations = {{"path_idle", moving("path_box", 2, 1.0f, still)},
                                                {kLessonPath, moving("path_box", 16, 1.0f, round)}};
    return lessonmodels_savemodel("models/path_wii.mdl", single("path_box", 0.0f, 1.0f, 1.0f, 1.0f, 90, 90, 90, true),
                                  animations, false);
}

// A curtain, closed over its half of the stage, drawn aside by 300 units to open.
bool writecurtain(const char* side, float closed, float open)
{
    const std::string prefix = std::string(side) + "curtains_";
    auto slide = [](float from, float to) {
        return [=](int f) { return std::pair{from + (to - from) * float(f) / 7.0f, 0.0f}; };
    };
    std::vector<tanimation> animations = {
        {prefix + "opening", moving("curtain", 8, 200.0f, slide(closed, open))},
        {prefix + "opened", moving("curtain", 2, 200.0f, slide(open, open))},
        {prefix + "closing", moving("curtain", 8, 200.0f, slide(open, closed))},
        {prefix + "closed", moving("curtain", 2, 200.0f, slide(closed, closed))},
    };
    const std::string path = "models/curtains" + std::string(side) + "_wii.mdl";
    return lessonmodels_savemodel(path.c_str(), single("curtain", closed, 150.0f, 200.0f, 5.0f, 150, 20, 40, true),
                                  animations, false);
}

struct tpiece
{
    const char* name;
    float x, y, z, hx, hy, hz;
    int red, green, blue;
};

// The studio: the floor's top at y = 0, the dancer at the origin, the camera in front of her
// (at z = -400 looking along +z) and the mirror wall behind her. The back wall is built round
// the mirror, not behind it: faces are drawn far to near by their farthest point, and a wall
// triangle behind the mirror could come after a mirror triangle and cut a wedge out of it.
constexpr tpiece kStudio[] = {
    {"floor", 0, 5, 0, 600, 5, 600, 170, 130, 90},
    {"wall_back_left", -510, -250, 595, 90, 250, 5, 225, 215, 235},
    {"wall_back_right", 510, -250, 595, 90, 250, 5, 225, 215, 235},
    {"wall_back_top", 0, -400, 595, 420, 100, 5, 225, 215, 235},
    {"wall_back_bottom", 0, -10, 595, 420, 10, 5, 225, 215, 235},
    {"wall_left", -595, -250, 0, 5, 250, 590, 210, 200, 225},
    {"wall_right", 595, -250, 0, 5, 250, 590, 210, 200, 225},
    {"mirror", 0, -160, 588, 420, 140, 2, 190, 215, 235},
    {"barre", 0, -100, 560, 420, 3, 3, 140, 100, 60},
};

bool writestudio()
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, "studio");
    zt_scn3d_createbox(scene, "sector_studio", 0, kGouraud, 255, 0, 0, 0, 0.0f, -250.0f, 0.0f, 620.0f, 270.0f, 620.0f);
    zt_obj3d_hide(zt_scn3d_getnamedobj3d(scene, "sector_studio"));
    for (const tpiece& p : kStudio)
        zt_scn3d_createbox(scene, p.name, 0, kGouraud, 255, p.red, p.green, p.blue, p.x, p.y, p.z, p.hx, p.hy, p.hz);
    return disc_writelevel(scene, "studio");
}
} // namespace

const std::vector<const char*> g_LessonPoses = {"tnz_pose_up", "tnz_pose_side", "tnz_pose_circle"};

bool lessonmodels_write()
{
    return writemannequin() && writepath() && writecurtain("right", 150.0f, 450.0f) &&
           writecurtain("left", -150.0f, -450.0f) && writestudio();
}
