// The player of the exams in whole-game runs: a controller that reads the exam manager and its
// current game as a player sees them and answers. It passes the briefing and transition pages
// with A, pages through each game's help, and plays the games: memory cards turned two by two (the pairs found from the cards' own poses), the scrambled
// game's pictures of the goal's pose and colour pointed at and clicked as they fly, and the
// puzzle's and association's pieces picked from the drawer, turned upright by rolling the remote
// and let go over their own targets. On the debriefing page it notes what the page shows and
// stops.
#pragma once
#include <memory>
#include <vector>

#include "tests/gameplay/zt_gamerun.hpp"

// What the exam's debriefing page showed.
struct zt_examresult
{
    bool debriefed = false;
    bool passed = false;
    // Each game's success, in the exam's order.
    std::vector<bool> succeeded;
};

zt_runcontroller zt_examplayer(std::shared_ptr<zt_examresult> result);
