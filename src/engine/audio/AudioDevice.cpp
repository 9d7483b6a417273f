#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace nimbrel {

AudioDevice& AudioDevice::Instance() {
    // Never destroyed, so clips and sources released during static destruction still find it; the device
    // itself is closed at exit.
    static AudioDevice* device = [] {
        auto* d = new AudioDevice();
        std::atexit([] { Instance().Close(); });
        return d;
    }();
    return *device;
}

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::EnsureOpen() {
    if (_context) return true;
    if (_failed) return false;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Warning("AudioDevice :: EnsureOpen :: no sound device could be opened; audio stays silent");
        _failed = true;
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Warning("AudioDevice :: EnsureOpen :: no audio context could be made; audio stays silent");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        _failed = true;
        return false;
    }
    // Inverse-distance attenuation clamped to the reference and maximum distances.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    _device = device;
    _context = context;
    ++_generation;
    return true;
}

void AudioDevice::Close() {
    if (!_context) return;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
    _context = nullptr;
    _device = nullptr;
}

}  // namespace nimbrel
