// One pass of the walkthrough's rules (HSWalkthroughManager::UpdateAccessibleLevels) on the game's
// sample disc's walkthrough, as it runs after a scored session: a new player who has just scored
// rhythm lesson 1 at gold. Each pass starts from the walkthrough as its files read and from that
// player, as each pass changes both (lessons open, used events leave the lists); they are made in
// batches outside the timing. Beside it, the reading of the three walkthrough files (Init) that
// every new game runs. Counters: the share of the console's 16.7 ms frame that each takes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/zt_gamebench.hpp"
#include "bench/zt_ratio.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

namespace {

constexpr int kBatch = 256;
constexpr float kGold = 80.0f;

HSProfileManager* profiles()
{
    zt_gamebench_start(ZT_GAMEDISC, "HSWalkthroughManager_bench_nand");
    return zt_singleton<HSProfileManager>::getinstance();
}

// The passes' walkthroughs and players, each used once.
struct tbatch
{
    std::vector<std::unique_ptr<HSWalkthroughManager>> walkthroughs;
    std::vector<std::unique_ptr<HSProfile>> players;

    // False when a walkthrough does not read.
    bool make()
    {
        walkthroughs.clear();
        players.clear();
        bool read = true;
        for (int i = 0; i < kBatch; i++) {
            walkthroughs.push_back(std::make_unique<HSWalkthroughManager>());
            read = walkthroughs.back()->Init() && read;
            players.push_back(std::make_unique<HSProfile>());
            players.back()->SetName("Odette");
            players.back()->mBestScores[LEVEL_RHYTHM_1] = kGold;
        }
        return read;
    }
};

void walkthrough_pass(benchmark::State& state)
{
    HSProfileManager* manager = profiles();
    HSProfile* slot = manager->GetProfile(0);
    tbatch batch;
    int next = kBatch;
    for (auto _ : state) {
        if (next == kBatch) {
            state.PauseTiming();
            const bool made = batch.make();
            next = 0;
            state.ResumeTiming();
            if (!made) {
                state.SkipWithError("the walkthrough does not read");
                break;
            }
        }
        // The rules check their requirements on the played profile.
        HSProfile* player = batch.players[next].get();
        manager->SetProfile(player, 0);
        manager->SetCurrentProfile(0);
        batch.walkthroughs[next]->UpdateAccessibleLevels(player);
        next++;
    }
    manager->SetProfile(slot, 0);
    manager->SetCurrentProfile(0);
    zt_gamebench_frameshare(state);
}

void walkthrough_read(benchmark::State& state)
{
    profiles();
    HSWalkthroughManager walkthrough;
    for (auto _ : state)
        if (!walkthrough.Init()) {
            state.SkipWithError("the walkthrough does not read");
            break;
        }
    zt_gamebench_frameshare(state);
}

} // namespace

BENCHMARK(walkthrough_pass)->Unit(benchmark::kMicrosecond);
BENCHMARK(walkthrough_read)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    const int status = zt_ratiomain(argc, argv, [](zt_ratioreporter&) {});
    zt_gamebench_release();
    return status;
}
