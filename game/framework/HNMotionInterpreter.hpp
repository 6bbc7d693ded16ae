// The motion interpreter: turns the acceleration of one remote into recognised gestures. It
// smooths the acceleration, starts recording when the remote has been moving for a few samples
// and stops when it comes to rest, and after every new sample compares the normalised trace with
// the active gesture models; when the nearest is close enough it raises a MotionEvent with the
// model's name and starts over.
#pragma once
#include "game/framework/HNAccelInterpreter.hpp"
#include "game/framework/HNGestureModel.hpp"

#include <map>
#include <memory>
#include <string>

class HNMotionInterpreter : public HNAccelInterpreter
{
public:
    class MotionEvent : public InputEvent
    {
    public:
        MotionEvent(const HNInputDevice& device, const std::string& name) : InputEvent(device), mName(name) {}

        std::string mName; // the recognised model
    };

    HNMotionInterpreter();

    // Reads a model-set file and adds its models, active; a model of a name already loaded takes
    // its place (the old one is freed). The models read whole before a cut or a fault are kept;
    // answers true when the whole file was read.
    bool LoadModelFile(const std::string& path);
    void DeactivateAllModels();
    // An absent name changes nothing.
    void ActivateModel(const std::string& name);
    const HNGestureModel* GetModel(const std::string& name) const;
    size_t GetModelCount() const { return mModels.size(); }
    bool IsRecording() const { return mIsRecording; }

    void OnAccelEvent(const HNWiimote::AccelEvent& event) override;
    // The best score of the active models for a normalised trace (the largest float for a trace
    // too short to compare); a score below the recognition threshold raises a MotionEvent.
    float Analyze(const HNGestureModel::Trace& trace) const;

private:
    HNGestureModel::Trace mTrace;
    std::map<std::string, std::unique_ptr<HNGestureModel>> mModels;
    bool mIsRecording;
    int mMotionCounter;
    zt_vector3d mSmoothedAccel;
};
