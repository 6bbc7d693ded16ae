// The other dancers of a show, read from its "NPC.cfg" and driven all at once. Lessons have none,
// and every operation then does nothing.
#pragma once
#include <vector>

#include "game/gameplay/HSTanzelineNPC.hpp"

class HSTanzelineNPCManager : public HFObject
{
public:
    HSTanzelineNPCManager() = default;
    // Releases the dancers still listed, so a session that ends without ReleaseNPCs leaks none.
    ~HSTanzelineNPCManager();
    HSTanzelineNPCManager(const HSTanzelineNPCManager&) = delete;
    HSTanzelineNPCManager& operator=(const HSTanzelineNPCManager&) = delete;

    // Appends the dancers of the file, in its order.
    void LoadNPCs(const char* file);
    void PrepareAll();
    void UpdateAll();
    void StartAll();
    void PauseAll();
    void ResumeAll();
    void StopAll();
    void WinAll();
    void ResetStartPos();
    void SetVisibleAll(bool visible);
    void ReleaseNPCs();

    std::vector<HSTanzelineNPC*> mNPCs;

private:
    // The operation on every dancer, in file order.
    void Each(void (HSTanzelineNPC::*operation)());
};
