// A gesture model: one motion of the remote described by a few recorded examples, each a trace
// of accelerometer samples normalised so that its shape counts and not its size. The motion
// interpreter asks each active model how far the player's trace is from it.
//
// Model-set file (.mset), little-endian, no header or padding:
//   u32 model count, then the model records back to back;
//   model:   u8 name length, the name bytes (no terminator), u32 example count, the examples;
//   example: u32 sample count, then per sample three 32-bit floats x, y, z.
#pragma once
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFUtils.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class HNGestureModel : public HFObject
{
public:
    typedef std::vector<zt_vector3d> Trace;
    // A gesture as recorded: its name and its raw example traces.
    typedef std::pair<std::string, std::vector<Trace>> Recording;

    // Little-endian reader over a block of bytes it does not own. A read that would pass the
    // end reads nothing and answers false.
    class Stream
    {
    public:
        Stream(const uint8_t* data, size_t size);
        bool ReadU8(uint8_t& value);
        bool ReadU32(uint32_t& value);
        bool ReadFloat(float& value);
        bool ReadBytes(void* destination, size_t count);
        size_t GetBytesLeft() const;

    private:
        const uint8_t* mData;
        size_t mSize;
        size_t mPosition;
    };

    HNGestureModel();

    // The bytes of a model-set file holding the recordings in order (names cut to 255 bytes),
    // as the recording tools ship them.
    static std::vector<uint8_t> WriteModelSet(const std::vector<Recording>& recordings);

    // Reads one model record in place of what the model held, and makes it active. A record cut
    // short leaves the model empty and inactive and answers false; examples without samples are
    // dropped.
    bool Load(Stream& stream);
    // Reads one example record, normalises it and appends it (unless it has no samples).
    bool LoadGesture(Stream& stream);

    // Scales each axis of the trace on its own so that it spans -3.4 to 3.4; a flat axis keeps
    // its values, a trace of fewer than 2 samples is left alone.
    static void StretchGraph(Trace& trace);
    // Distance between two traces: both resampled to 16 points by index, the squared distances
    // summed. An empty trace is infinitely far.
    static float MatchGesture(const Trace& trace, const Trace& example);
    // Score of a normalised trace, smaller is closer: the mean distance of the best quarter of
    // the examples. A model of fewer than 4 examples scores NaN, which is never the best.
    float Matches(const Trace& trace) const;

    const std::string& GetName() const { return mName; }
    const std::vector<Trace>& GetExamples() const { return mExamples; }
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }

private:
    std::string mName;
    std::vector<Trace> mExamples;
    bool mActive;
};
