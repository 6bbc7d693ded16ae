// Side-by-side benchmark runs: the console output as usual, plus the best CPU time of every
// benchmark (the machine may be shared: time spent waiting for a processor is not the code's)
// and its counters, kept so that the program can print the engine's ratio to its anchor beside
// the goal. A benchmark that measures its own time (manual time) is kept by that time.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class zt_ratioreporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The best of the repetitions: the machine is shared, and slow runs are noise.
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            std::string name = run.run_name.str();
            const bool manual = run.run_name.time_type == "manual_time";
            double time = (manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                          benchmark::GetTimeUnitMultiplier(run.time_unit);
            auto found = times.find(name);
            if (found == times.end() || time < found->second)
                times[name] = time;
            for (const auto& [key, counter] : run.counters)
                counters[name][key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time of the engine over the time of the anchor, beside the most it may be.
    void slower(const std::string& engine, const std::string& anchor, double goal)
    {
        double ratio = ratio_of(engine, anchor);
        print(engine + " / " + anchor + " time", ratio, "at most", ratio > 0 && ratio <= goal, goal);
    }

    // The same ratio where there is no goal, for the figures beside.
    void figure(const std::string& engine, const std::string& anchor)
    {
        show(engine + " / " + anchor + " time", ratio_of(engine, anchor));
    }

    // The time per item of the engine over the anchor's, each run handling so many items, beside
    // the most it may be; and the same where there is no goal.
    void slowerper(const std::string& engine, double items, const std::string& anchor, double anchoritems, double goal)
    {
        const double ratio = ratio_of(engine, anchor) * anchoritems / items;
        print(engine + " / " + anchor + " time per item", ratio, "at most", ratio > 0 && ratio <= goal, goal);
    }
    void figureper(const std::string& engine, double items, const std::string& anchor, double anchoritems)
    {
        show(engine + " / " + anchor + " time per item", ratio_of(engine, anchor) * anchoritems / items);
    }

    // The time of the engine in milliseconds, beside the most it may be (in seconds).
    void within(const std::string& engine, double goal)
    {
        const bool run = times.count(engine) != 0;
        const double time = run ? times[engine] : 0;
        print(engine + " time (ms)", time * 1e3, "at most", run && time <= goal, goal * 1e3);
    }

    // A counter of the engine's run over the same counter of the anchor's, beside the most it may be.
    void countermost(const std::string& engine, const std::string& anchor, const std::string& counter, double goal)
    {
        const double over = counters[engine][counter], under = counters[anchor][counter];
        const double ratio = over > 0 && under > 0 ? over / under : 0;
        print(engine + " / " + anchor + " " + counter, ratio, "at most", ratio > 0 && ratio <= goal, goal);
    }

    // Throughput of the engine over the throughput of the anchor, beside the least it may be.
    void faster(const std::string& engine, const std::string& anchor, double goal)
    {
        double ratio = ratio_of(anchor, engine);
        print(engine + " / " + anchor + " throughput", ratio, "at least", ratio >= goal, goal);
    }

private:
    std::map<std::string, double> times;
    std::map<std::string, std::map<std::string, double>> counters;

    double ratio_of(const std::string& over, const std::string& under)
    {
        if (!times.count(over) || !times.count(under) || times[under] <= 0)
            return 0;
        return times[over] / times[under];
    }

    static void show(const std::string& what, double ratio)
    {
        if (ratio <= 0)
            std::printf("%-60s   not run\n", what.c_str());
        else
            std::printf("%-60s %6.2f\n", what.c_str(), ratio);
    }

    static void print(const std::string& what, double ratio, const char* sense, bool met, double goal)
    {
        if (ratio <= 0)
            std::printf("%-60s   not run\n", what.c_str());
        else
            std::printf("%-60s %6.2f  (goal: %s %.2f) %s\n", what.c_str(), ratio, sense, goal, met ? "met" : "MISSED");
    }
};

// The main of a side-by-side benchmark: runs everything, then prints the ratios.
template <class Ratios>
int zt_ratiomain(int argc, char** argv, Ratios ratios)
{
    benchmark::Initialize(&argc, argv);
    zt_ratioreporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
