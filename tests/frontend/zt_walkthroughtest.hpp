// The walkthrough's configuration files written into the test's disc folder from lists of
// numbered entries: each entry's keys get its number appended, and "EventNumber" counts them.
#pragma once
#include "tests/support/zt_testenv.hpp"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using zt_walkthroughkeys = std::vector<std::pair<std::string, std::string>>;

inline std::string zt_walkthroughline(const std::string& key, const std::string& value)
{
    return "\"" + key + "\", \"" + value + "\", \"\"\n";
}

inline void zt_writewalkthroughfile(const zt_testfolder& disc, const char* name, const std::string& lines)
{
    std::filesystem::create_directories(disc.path() + "/config/Walkthrough");
    disc.write(std::string("config/Walkthrough/") + name, lines);
}

// "Walktroughfinal.cfg" or "UnlockRequirement.cfg" from its entries, numbered from 1.
inline void zt_writewalkthroughentries(const zt_testfolder& disc, const char* name,
                                       const std::vector<zt_walkthroughkeys>& entries)
{
    std::string lines = zt_walkthroughline("EventNumber", std::to_string(entries.size()));
    for (size_t i = 0; i < entries.size(); i++)
        for (const auto& [key, value] : entries[i])
            lines += zt_walkthroughline(key + std::to_string(i + 1), value);
    zt_writewalkthroughfile(disc, name, lines);
}

// An unlock event: the level's name, the cutscene id it waits for, its chapter and the lessons it
// requires ("RythmLes", "BalanceLes", ... as numbers within their kinds).
inline zt_walkthroughkeys zt_unlockevent(const std::string& level, int id, int chapter,
                                         const zt_walkthroughkeys& requirements = {})
{
    zt_walkthroughkeys keys = {{"Action", "Unlock"},
                               {"ID", std::to_string(id)},
                               {"EventName", level},
                               {"Chapter", std::to_string(chapter)},
                               {"Exam", "0"}};
    keys.insert(keys.end(), requirements.begin(), requirements.end());
    return keys;
}

inline zt_walkthroughkeys zt_cutsceneevent(const std::string& place, int id, int chapter, bool priority,
                                           const zt_walkthroughkeys& requirements = {})
{
    zt_walkthroughkeys keys = {
        {"Action", "CutScene"}, {"ID", std::to_string(id)},           {"Priority", priority ? "1" : "0"},
        {"EventName", place},   {"Chapter", std::to_string(chapter)}, {"Exam", "0"}};
    keys.insert(keys.end(), requirements.begin(), requirements.end());
    return keys;
}

// An unlock record: kind, id, finesse and discipline points, show, exams.
inline zt_walkthroughkeys zt_unlockrecord(const std::string& type, int id, int finesse, int discipline, int show,
                                          int exam = 0)
{
    return {{"EnumType", type},
            {"ID", std::to_string(id)},
            {"Finesse", std::to_string(finesse)},
            {"Discipline", std::to_string(discipline)},
            {"Show", std::to_string(show)},
            {"Exam", std::to_string(exam)}};
}
