// A menu page of 100 buttons (a 10 x 10 grid of sprite buttons): one frame's pointer dispatch
// (the pointer moves onto the next button: a leave and an enter through two hit tests of the
// page) with the page's update (every button looks for the pointer), and one frame's drawing of
// the page. Both beside the console's frame of 16.7 ms, of which the interface may take a tenth.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/zt_driverbench.hpp"
#include "bench/zt_ratio.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"

namespace {

constexpr double kGoal = 0.0001;
constexpr int kSide = 10;
constexpr float kCell = 24.0f;

class tbenchapp : public HFApp
{
public:
    HFMiniGame* CreateMiniGame() override { return nullptr; }
};

std::string key(const std::string& name, const std::string& value)
{
    return "\"" + name + "\", \"" + value + "\", \"\"\n";
}

// The page, made once: the buttons' four look sprites from a sprite set in memory.
HFScreen* page()
{
    static HFScreen* screen = [] {
        zt_driverbench_start();
        // The pipeline queues the quads; a full pool is drawn by the software renderer.
        zt_eng3d_install(0, 1024);
        new tbenchapp;
        static const std::string set =
            key("SpriteCount", "4") + key("TextureSize", "256") + key("TextureName", "buttons") +
            key("SpriteName0", "Off") + key("Sprite0", "0,0,64,32") + key("SpriteName1", "Over") +
            key("Sprite1", "64,0,64,32") + key("SpriteName2", "Down") + key("Sprite2", "128,0,64,32") +
            key("SpriteName3", "Grey") + key("Sprite3", "192,0,64,32");
        zt_filememory_directinstall("buttons.cfg", set.data(), static_cast<int>(set.size()));
        HFSpriteSetManager::getinstance()->LoadSpriteSet("buttons.cfg", nullptr);
        HFInput::getinstance();
        auto* s = new HFScreen;
        HFScreenDesc desc;
        desc.mName = "grid";
        s->Create(&desc);
        for (int k = 0; k < kSide * kSide; k++) {
            HFButtonDesc d;
            d.mName = ("b" + std::to_string(k)).c_str();
            d.mPosition = {8.0f + kCell * static_cast<float>(k % kSide), 8.0f + kCell * static_cast<float>(k / kSide),
                           12.0f + static_cast<float>(k % 3)};
            d.mSize = {20.0f, 20.0f};
            d.mUnfocusedSpriteName = "Off";
            d.mFocusedSpriteName = "Over";
            d.mActivatedSpriteName = "Down";
            d.mDisabledSpriteName = "Grey";
            auto* button = new HFButton;
            button->Create(&d);
            s->AddWidget(button);
        }
        s->Display();
        return s;
    }();
    return screen;
}

// The centre of button k.
zt_vector2d centre(int k)
{
    return {18.0f + kCell * static_cast<float>(k % kSide), 18.0f + kCell * static_cast<float>(k / kSide)};
}

void page_dispatch(benchmark::State& state)
{
    HFScreen* screen = page();
    HFScreenManager* manager = HFScreenManager::getinstance();
    HFCursor* cursor = HFCursor::getinstance();
    int k = 0;
    for (auto _ : state) {
        k = (k + 1) % (kSide * kSide);
        cursor->ForcePosition(centre(k));
        benchmark::DoNotOptimize(manager->UpdateGUIInput());
        screen->Update();
    }
}

void page_draw(benchmark::State& state)
{
    HFScreen* screen = page();
    for (auto _ : state) {
        ptr_teng3d.nbfreevertex = 0;
        benchmark::DoNotOptimize(screen->Render());
    }
    // The quads reach the pipeline: faces queued since the last full pool was drawn.
    state.counters["faces"] = ptr_teng3d.queuedfaces;
}

} // namespace

BENCHMARK(page_dispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(page_draw)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.within("page_dispatch", kGoal);
        r.within("page_draw", kGoal);
    });
}
