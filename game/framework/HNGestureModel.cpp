/*
 * Reads and writes recorded gestures and scores a trace against them. Load takes one record from
 * the stream and leaves the position at the next, so records are read by repeated calls on the
 * same stream. Each example is stretched as it is loaded, and Matches compares the given trace as
 * it stands, so the caller must pass one already put through StretchGraph. Counts read from the
 * data are checked against the bytes left before they size a loop or an allocation.
 */
#include "game/framework/HNGestureModel.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {
// Every trace is compared at this many points, whatever its length.
constexpr size_t kMatchPoints = 16;
// A normalised axis spans -kHalfSpan to kHalfSpan.
constexpr float kHalfSpan = 3.4f;
// Bytes of one sample in the file: three floats.
constexpr size_t kSampleBytes = 12;
// Bytes of the least example in the file: its sample count alone.
constexpr size_t kLeastExampleBytes = 4;

// Shifting out the low byte first fixes the file's byte order on any processor: 0x01020304 is
// written as 04 03 02 01.
void WriteU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

float& Axis(zt_vector3d& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Needs at least one sample, because the range starts from the first. An axis running from 1 to 3
// gets scale 3.4 and middle 2, so 1, 2 and 3 become -3.4, 0 and 3.4.
void StretchAxis(HNGestureModel::Trace& trace, int axis)
{
    float minimum = Axis(trace[0], axis);
    float maximum = minimum;
    for (zt_vector3d& sample : trace) {
        minimum = std::min(minimum, Axis(sample, axis));
        maximum = std::max(maximum, Axis(sample, axis));
    }
    if (minimum == maximum) {
        // A flat axis gets scale 1 and middle 0: its values stay as they are.
        maximum = kHalfSpan;
        minimum = -kHalfSpan;
    }
    const float scale = 2.0f * kHalfSpan / (maximum - minimum);
    const float middle = 0.5f * (maximum + minimum);
    for (zt_vector3d& sample : trace)
        Axis(sample, axis) = scale * (Axis(sample, axis) - middle);
}
} // namespace

HNGestureModel::Stream::Stream(const uint8_t* data, size_t size) : mData(data), mSize(size), mPosition(0) {}

size_t HNGestureModel::Stream::GetBytesLeft() const { return mSize - mPosition; }

bool HNGestureModel::Stream::ReadBytes(void* destination, size_t count)
{
    // The position never passes the size, so the bytes left cannot wrap, and comparing with them
    // avoids an addition that could overflow for a huge count.
    if (count > GetBytesLeft())
        return false;
    std::copy_n(mData + mPosition, count, static_cast<uint8_t*>(destination));
    mPosition += count;
    return true;
}

bool HNGestureModel::Stream::ReadU8(uint8_t& value) { return ReadBytes(&value, 1); }

bool HNGestureModel::Stream::ReadU32(uint32_t& value)
{
    uint8_t b[4];
    if (!ReadBytes(b, sizeof b))
        return false;
    // The bytes are widened to unsigned before shifting; as a plain int, a high byte of 128 or
    // more would be shifted into the sign bit.
    value = b[0] | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool HNGestureModel::Stream::ReadFloat(float& value)
{
    uint32_t bits = 0;
    if (!ReadU32(bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

HNGestureModel::HNGestureModel() : mName(), mExamples(), mActive(false) {}

std::vector<uint8_t> HNGestureModel::WriteModelSet(const std::vector<Recording>& recordings)
{
    std::vector<uint8_t> bytes;
    WriteU32(bytes, static_cast<uint32_t>(recordings.size()));
    for (const Recording& recording : recordings) {
        // The length is stored in one byte, and the same cut length limits the name bytes, so the
        // two agree.
        const size_t length = std::min<size_t>(recording.first.size(), 255);
        bytes.push_back(static_cast<uint8_t>(length));
        bytes.insert(bytes.end(), recording.first.begin(), recording.first.begin() + length);
        WriteU32(bytes, static_cast<uint32_t>(recording.second.size()));
        for (const Trace& trace : recording.second) {
            WriteU32(bytes, static_cast<uint32_t>(trace.size()));
            for (const zt_vector3d& sample : trace)
                for (float value : {sample.x, sample.y, sample.z})
                    WriteU32(bytes, std::bit_cast<uint32_t>(value));
        }
    }
    return bytes;
}

bool HNGestureModel::Load(Stream& stream)
{
    mExamples.clear();
    mActive = false;
    uint8_t length = 0;
    uint32_t count = 0;
    bool whole = stream.ReadU8(length);
    // The name gets its full size first because ReadBytes copies straight into its buffer.
    mName.assign(whole ? length : 0, '\0');
    // An example takes at least 4 bytes, so 40 bytes left allow a count of at most 10; a larger
    // one fails before the loop starts.
    whole = whole && stream.ReadBytes(mName.data(), length) && stream.ReadU32(count) &&
            count <= stream.GetBytesLeft() / kLeastExampleBytes;
    for (uint32_t i = 0; whole && i < count; i++)
        whole = LoadGesture(stream);
    if (!whole) {
        mName.clear();
        mExamples.clear();
        return false;
    }
    mActive = true;
    return true;
}

bool HNGestureModel::LoadGesture(Stream& stream)
{
    uint32_t count = 0;
    // Dividing the bytes left avoids overflow in count times 12 and bounds the allocation below:
    // 30 bytes left allow 2 samples, and a count of 3 is refused.
    if (!stream.ReadU32(count) || count > stream.GetBytesLeft() / kSampleBytes)
        return false;
    // The count is within the bytes left, so every read below succeeds.
    Trace trace(count);
    for (zt_vector3d& sample : trace) {
        stream.ReadFloat(sample.x);
        stream.ReadFloat(sample.y);
        stream.ReadFloat(sample.z);
    }
    // An example without samples is still a successful read, so the model can hold fewer examples
    // than its record counted.
    if (trace.empty())
        return true;
    StretchGraph(trace);
    mExamples.push_back(std::move(trace));
    return true;
}

void HNGestureModel::StretchGraph(Trace& trace)
{
    if (trace.size() < 2)
        return;
    for (int axis = 0; axis < 3; axis++)
        StretchAxis(trace, axis);
}

float HNGestureModel::MatchGesture(const Trace& trace, const Trace& example)
{
    if (trace.empty() || example.empty())
        return std::numeric_limits<float>::infinity();
    float sum = 0.0f;
    for (size_t k = 0; k < kMatchPoints; k++) {
        // Picks samples by proportion without interpolating: at k = 3 a trace of 32 samples gives
        // index 6 and one of 8 gives index 1. Short traces repeat samples, and the index stays
        // below the size because k is below 16.
        const zt_vector3d d = trace[k * trace.size() / kMatchPoints] - example[k * example.size() / kMatchPoints];
        sum += d.SquareLength();
    }
    return sum;
}

float HNGestureModel::Matches(const Trace& trace) const
{
    // Integer division: 10 examples give a quarter of 2. Fewer than 4 give 0, which must leave
    // here before it becomes the divisor.
    const size_t quarter = mExamples.size() / 4;
    if (quarter == 0)
        return std::numeric_limits<float>::quiet_NaN();
    std::vector<float> distances;
    distances.reserve(mExamples.size());
    for (const Trace& example : mExamples)
        distances.push_back(MatchGesture(trace, example));
    // Only the best quarter counts, summed from the smallest up. A distance that is not a number
    // (from samples that are not) sorts last, as the farthest.
    std::partial_sort(distances.begin(), distances.begin() + quarter, distances.end(),
                      [](float a, float b) { return a < b || (std::isnan(b) && !std::isnan(a)); });
    float sum = 0.0f;
    for (size_t i = 0; i < quarter; i++)
        sum += distances[i];
    return sum / static_cast<float>(quarter);
}
