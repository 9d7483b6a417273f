#pragma once
// A sound in memory: 16-bit PCM samples, mono or stereo (3D placement needs mono). The OpenAL buffer is made
// on first play, only when a sound device is open.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nimbrel {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Reads a RIFF/WAVE file: PCM 8, 16, 24 or 32 bit, or 32-bit float, one or two channels. Logs and returns
    // null for anything else, a truncated file, or a file larger than MAX_WAV_BYTES.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    // Parses WAVE bytes already in memory (name for the log).
    static std::shared_ptr<AudioClip> FromWavBytes(const std::string& name,
                                                   const std::vector<uint8_t>& bytes);
    static constexpr size_t MAX_WAV_BYTES = 64u << 20;

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }
    int SampleFrames() const { return static_cast<int>(_samples.size() / static_cast<size_t>(_channels)); }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(SampleFrames()) / static_cast<float>(_frequency); }
    const std::vector<int16_t>& Samples() const { return _samples; }

    // The OpenAL buffer, made on first use; 0 while no device is open.
    uint32_t AlBuffer();

private:
    std::string _name;
    std::vector<int16_t> _samples;
    int _channels = 1;
    int _frequency = 22050;
    uint32_t _buffer = 0;
    uint64_t _deviceGeneration = 0;
};

}  // namespace nimbrel
