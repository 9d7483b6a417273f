#pragma once
// The process's one OpenAL device and context. It opens on first need; when no device can be opened (no sound
// hardware, a headless machine) audio keeps its bookkeeping and stays silent.
#include <cstdint>

namespace nimbrel {

class AudioDevice {
public:
    static AudioDevice& Instance();
    // Opens the default device on the first call; true while a device and context are current.
    bool EnsureOpen();
    bool IsOpen() const { return _context != nullptr; }
    // Changes whenever a device is opened, so buffers made for an earlier device are not reused.
    uint64_t Generation() const { return _generation; }
    // Closes the device (the next EnsureOpen may open it again).
    void Close();

private:
    AudioDevice() = default;
    ~AudioDevice();
    void* _device = nullptr;
    void* _context = nullptr;
    bool _failed = false;
    uint64_t _generation = 0;
};

}  // namespace nimbrel
