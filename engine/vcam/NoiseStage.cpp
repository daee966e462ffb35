/*
 * Turns accumulated time into a smooth, repeatable shake. Advance moves one shared phase; Sample
 * scales it by each channel's frequency and reads six independent noise streams, and Apply adds
 * the result to a pose. Nothing random is stored: the gradients are hashed from seed, channel and
 * cell.
 */
#include "engine/vcam/NoiseStage.h"

#include <cmath>

#include "engine/core/Reflection.h"

namespace blush {

namespace {

constexpr std::uint32_t kChannels = 6;

// A well-mixed 32-bit hash of a lattice point and a channel.
std::uint32_t Hash(std::uint32_t lattice, std::uint32_t channel) {
    // Adding 1 to the channel keeps lattice 0 of channel 0 from hashing to 0, which the mixing
    // steps below would leave at 0.
    std::uint32_t h = lattice * 0x9E3779B1u ^ (channel + 1u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// The gradient at a lattice point, in [-1, 1].
float Gradient(std::uint32_t lattice, std::uint32_t channel) {
    constexpr float kScale = 2.0f / static_cast<float>(0xFFFFFFu);
    return static_cast<float>(Hash(lattice, channel) & 0xFFFFFFu) * kScale - 1.0f;
}

}  // namespace

void NoiseStage::Advance(float deltaTime) {
    // Summing scaled steps, rather than multiplying total time by the gain, avoids jumps: after 10
    // s at gain 1, switching to 2 continues from 10, not 20.
    _phase += static_cast<double>(deltaTime) * static_cast<double>(frequencyGain);
}

float NoiseStage::Channel(double x, std::uint32_t channel) const {
    // Floor, not truncation, keeps the fraction from going negative when the phase does: x = -0.25
    // gives cell -1 and fraction 0.75.
    const double cell = std::floor(x);
    const float f = static_cast<float>(x - cell);
    // The lattice wraps after 2^32 cells; only neighbouring cells must differ.
    const auto lattice = static_cast<std::uint32_t>(static_cast<std::int64_t>(cell));
    // Each seed owns six consecutive streams: seed 0 uses 0 to 5, seed 1 uses 6 to 11.
    const std::uint32_t stream = static_cast<std::uint32_t>(seed) * kChannels + channel;
    const float a = Gradient(lattice, stream) * f;
    const float b = Gradient(lattice + 1u, stream) * (f - 1.0f);
    const float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // One-dimensional gradient noise peaks at +-0.5; doubled to fill [-1, 1].
    return 2.0f * (a + (b - a) * fade);
}

void NoiseStage::Sample(Vector3& position, Vector3& eulerDegrees) const {
    for (int axis = 0; axis < 3; ++axis) {
        const auto channel = static_cast<std::uint32_t>(axis);
        position[axis] = amplitudeGain * profile.positionAmplitude[axis] *
                         Channel(_phase * profile.positionFrequency[axis], channel);
        eulerDegrees[axis] = amplitudeGain * profile.rotationAmplitude[axis] *
                             Channel(_phase * profile.rotationFrequency[axis], channel + 3u);
    }
}

void NoiseStage::Apply(CameraPose& pose) const {
    Vector3 position;
    Vector3 euler;
    Sample(position, euler);
    // The shift must come before the turn, so that it runs along the axes of the unshaken
    // rotation.
    pose.position += pose.rotation * position;
    pose.rotation = pose.rotation * Quaternion::Euler(euler);
}

void NoiseStage::Reflect(Fields& fields) {
    fields.Field("amplitudeGain", amplitudeGain);
    fields.Field("frequencyGain", frequencyGain);
    fields.Field("profile", profile);
    fields.Field("seed", seed);
}

}  // namespace blush
