/*
 * Loads WAV data into 16-bit samples and uploads them to OpenAL when a buffer is first asked for.
 * LoadWav reads the file and passes its bytes to FromWavBytes, which walks the chunks, checks the
 * format and converts each sample. AlBuffer caches the uploaded buffer together with the device
 * generation it belongs to, and uploads again when the generation has changed. The samples
 * therefore stay in memory after the upload.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <cstring>
#include <fstream>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace nimbrel {
namespace {
uint32_t Read32(const uint8_t* p) {
    // Assembles little-endian bytes whatever the machine's own order or alignment. The top byte is
    // widened to unsigned first, since shifting it by 24 as an int could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
}  // namespace

// Any channel count other than 2 becomes mono, and a frequency of zero or less becomes 22050.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _channels(channels == 2 ? 2 : 1),
      _frequency(frequency > 0 ? frequency : 22050) {}

AudioClip::~AudioClip() {
    AudioDevice& device = AudioDevice::Instance();
    // A buffer from an earlier device generation is not deleted, as its number may mean a
    // different buffer now.
    if (_buffer && device.IsOpen() && device.Generation() == _deviceGeneration) alDeleteBuffers(1, &_buffer);
}

uint32_t AudioClip::AlBuffer() {
    AudioDevice& device = AudioDevice::Instance();
    if (!device.EnsureOpen()) return 0;
    if (_buffer && _deviceGeneration == device.Generation()) return _buffer;
    // Clears any earlier OpenAL error, so that the check below reports on this upload alone.
    alGetError();
    alGenBuffers(1, &_buffer);
    alBufferData(_buffer, _channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, _samples.data(),
                 static_cast<ALsizei>(_samples.size() * sizeof(int16_t)), _frequency);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error(Str("AudioClip :: AlBuffer :: OpenAL refused the samples of '", _name, "'"));
        alDeleteBuffers(1, &_buffer);
        _buffer = 0;
        return 0;
    }
    _deviceGeneration = device.Generation();
    return _buffer;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Error(Str("AudioClip :: LoadWav :: cannot open '", path, "'"));
        return nullptr;
    }
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > MAX_WAV_BYTES) {
        Log::Error(Str("AudioClip :: LoadWav :: '", path, "' is larger than ", MAX_WAV_BYTES, " bytes"));
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts only the last extension: "sounds/motor.low.wav" gives the name "motor.low".
    if (size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
    return FromWavBytes(name, bytes);
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(const std::string& name,
                                                   const std::vector<uint8_t>& bytes) {
    auto fail = [&](const char* why) {
        Log::Error(Str("AudioClip :: FromWavBytes :: '", name, "': ", why));
        return std::shared_ptr<AudioClip>();
    };
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // A chunk needs 8 bytes of header, so this condition also keeps n - body below from wrapping
    // around.
    while (at + 8 <= n) {
        const uint8_t* chunk = b + at;
        size_t chunkSize = Read32(chunk + 4);
        size_t body = at + 8;
        if (chunkSize > n - body) {
            // Some writers leave a too-large size on the last chunk; take what is there for the data.
            if (std::memcmp(chunk, "data", 4) != 0) return fail("a chunk runs past the end of the file");
            chunkSize = n - body;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) return fail("the format chunk is too short");
            format = Read16(b + body);
            channels = Read16(b + body + 2);
            rate = Read32(b + body + 4);
            bits = Read16(b + body + 14);
            // The extensible format keeps the real format code in the first two bytes of its
            // sub-format field, at offset 24, hence the need for 26 bytes.
            if (format == FORMAT_EXTENSIBLE && chunkSize >= 26) format = Read16(b + body + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b + body;
            dataSize = chunkSize;
        }
        // Chunks are padded to an even length that their size does not count: a 5-byte body moves
        // on by 6.
        at = body + chunkSize + (chunkSize & 1);
    }
    if (!data) return fail("no data chunk");
    if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
    if (rate == 0 || rate > 384000) return fail("the sample rate is out of range");
    bool pcm = format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == FORMAT_FLOAT && bits == 32;
    if (!pcm && !flt) return fail("only PCM (8, 16, 24, 32 bit) and 32-bit float samples are supported");

    size_t bytesPerSample = bits / 8;
    size_t count = dataSize / bytesPerSample;
    // Drops an incomplete last stereo frame, so 7 samples in two channels become 6. The checks
    // above ensure that neither divisor is zero.
    count -= count % channels;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * bytesPerSample;
        int32_t v = 0;
        if (flt) {
            float f;
            std::memcpy(&f, s, 4);
            // Limits the value first, because anything outside -1..1 would not fit 16 bits after
            // scaling.
            f = f < -1.0f ? -1.0f : (f > 1.0f ? 1.0f : f);
            v = static_cast<int32_t>(f * 32767.0f);
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
            // 32512.
            v = (static_cast<int32_t>(s[0]) - 128) << 8;
        } else if (bits == 16) {
            v = static_cast<int16_t>(Read16(s));
        } else if (bits == 24) {
            // Places the three bytes at the top of a 32-bit word, so the signed shift keeps the
            // sign and drops the lowest byte: 00 00 80 becomes -32768.
            v = static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) >> 16;
        } else {
            v = static_cast<int32_t>(Read32(s)) >> 16;
        }
        samples[i] = static_cast<int16_t>(v);
    }
    return std::make_shared<AudioClip>(name, std::move(samples), channels, static_cast<int>(rate));
}

}  // namespace nimbrel
