/*
 * Checks mixer gain and pitch, source playback, listener choice, the OpenAL state behind a source,
 * and WAV decoding. The mixer and WAV tests need no engine, while the AudioPlayback tests run on
 * the engine fixture, where Frames(count, seconds) moves playback on by known steps. Tone makes
 * the clips for those tests, and Wav builds byte images for the decoder. Tests that read OpenAL
 * state run a frame first and skip the rest when no device is open.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace nimbrel::testing {
namespace {

// Makes a mono 440 Hz sine clip. The sample count is cut to a whole number, so Tone(0.25f) holds
// 5512 samples, not 5512.5, and lasts slightly less than a quarter second. The timing checks below
// have room for that.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 22050) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(6.2831853f * 440.0f * i / rate));
    return std::make_shared<AudioClip>("tone", std::move(samples), 1, rate);
}

TEST(AudioMixerTest, GainAndPitchArithmetic) {
    auto mixer = AudioMixer::Create("Main");
    auto sfx = mixer->CreateGroup("SFX");
    // UI hangs under SFX, which hangs under the master, so its effective values run through three
    // levels.
    auto ui = mixer->CreateGroup("UI", sfx.get());
    struct Case {
        float master, sfxDb, uiDb, gain;
    };
    // Decibels turn into factors of 10^(dB/20) that multiply up the chain: -20 on the master and
    // -20 on SFX give 0.1 * 0.1 = 0.01. The 40 in the last case counts as +20, hence a gain of 10.
    for (Case c : {Case{0, 0, 0, 1}, Case{-6.0206f, 0, 0, 0.5f}, Case{-20, -20, 0, 0.01f}, Case{0, -80, 0, 0},
                   Case{0, 0, -200, 0}, Case{0, 0, 40, 10}}) {  // below -80 is silence, above +20 is +20
        // The groups carry over from case to case, so each case sets all three volumes.
        mixer->Master()->SetVolumeDb(c.master);
        sfx->SetVolumeDb(c.sfxDb);
        ui->SetVolumeDb(c.uiDb);
        EXPECT_NEAR(ui->EffectiveGain(), c.gain, 1e-4f) << c.master << " " << c.sfxDb << " " << c.uiDb;
    }
    ui->SetVolumeDb(0);
    // Pitch is a plain ratio and also multiplies up the chain: 1.5 * 2 * 0.5 = 1.5.
    sfx->SetPitch(2);
    ui->SetPitch(0.5f);
    mixer->Master()->SetPitch(1.5f);
    EXPECT_FLOAT_EQ(ui->EffectivePitch(), 1.5f);
    // Drone sounds write -80 into pitch parameters at start: clamped to the smallest valid ratio.
    ASSERT_TRUE(mixer->ExposeParameter("Low_Pitch", ui.get(), AudioMixer::Parameter::PITCH));
    // True means the name was found, not that the value was kept as given: both calls succeed
    // although the pitch is clamped.
    EXPECT_TRUE(mixer->SetFloat("Low_Pitch", -80));
    EXPECT_FLOAT_EQ(ui->Pitch(), AudioMixerGroup::MIN_PITCH);
    EXPECT_TRUE(mixer->SetFloat("Low_Pitch", 50));
    EXPECT_FLOAT_EQ(ui->Pitch(), AudioMixerGroup::MAX_PITCH);
    // Capture starts here so that just the next two calls are counted: an unknown name, and a name
    // already taken, which is refused even for another group and parameter.
    LogCapture logs;
    EXPECT_FALSE(mixer->SetFloat("NoSuch", 1));
    EXPECT_FALSE(mixer->ExposeParameter("Low_Pitch", sfx.get(), AudioMixer::Parameter::VOLUME));
    EXPECT_EQ(logs.Count(LogLevel::ERROR), 2);
}

// The motor sounds have a mixer of their own routed into the main one, so its "MasterVolume" dims only them.
TEST(AudioMixerTest, MasterVolumeOfARoutedMixerDimsOnlyItsSources) {
    auto main = AudioMixer::Create("Main");
    auto uiGroup = main->CreateGroup("UI");
    auto motorBus = main->CreateGroup("Motors");
    auto motors = AudioMixer::Create("Motor Mixer");
    // From here Low feeds the motor mixer's master, then the Motors group, then the main master.
    ASSERT_TRUE(motors->SetOutputGroup(motorBus));
    auto low = motors->CreateGroup("Low");
    ASSERT_TRUE(
        motors->ExposeParameter("MasterVolume", motors->Master().get(), AudioMixer::Parameter::VOLUME));
    // Routing does not change ownership: the group still reports the mixer that created it.
    EXPECT_EQ(low->Mixer(), motors.get());

    motors->SetFloat("MasterVolume", -15);
    main->Master()->SetVolumeDb(-6.0206f);
    // -15 dB is about 0.178, and the main master halves it to about 0.089. The UI group is not on
    // the motor path, so it sees the halving alone.
    EXPECT_NEAR(low->EffectiveGain(), std::pow(10.0f, -15 / 20.0f) * 0.5f, 1e-5f);
    EXPECT_NEAR(uiGroup->EffectiveGain(), 0.5f, 1e-5f);
    float value = 0;
    ASSERT_TRUE(motors->GetFloat("MasterVolume", value));
    EXPECT_FLOAT_EQ(value, -15);
    // A loop back into the routed mixer is refused.
    LogCapture logs;
    // Low already ends in main's master, so sending main into Low would close the chain on itself
    // and leave the gain with no top to stop at.
    EXPECT_FALSE(main->SetOutputGroup(low));
}

using AudioPlayback = EngineTest;

TEST_F(AudioPlayback, PlaysForTheClipLengthAtItsPitch) {
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    // Leaves the start to Play alone, so the checks below time a known beginning.
    source->SetPlayOnAwake(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());  // no clip
    source->SetClip(Tone(0.25f));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());  // at once, before any frame
    Frames(12, 0.02f);                 // 0.24 s
    EXPECT_TRUE(source->IsPlaying());
    Frames(1, 0.02f);
    EXPECT_FALSE(source->IsPlaying());

    // At double pitch the clip lasts about 0.125 s: six frames reach 0.12 s, the seventh 0.14 s.
    // Play also has to start again from the beginning, since the clip has just run out.
    source->SetPitch(2);
    source->Play();
    Frames(6, 0.02f);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1, 0.02f);
    EXPECT_FALSE(source->IsPlaying());

    source->SetPitch(1);
    source->SetLoop(true);
    source->Play();
    // One second is four rounds of the clip. As the clip is a little short of 0.25 s, the position
    // ends about 0.0001 s past the wrap, inside the tolerance.
    Frames(50, 0.02f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), std::fmod(1.0f, 0.25f), 1e-3f);
    go->SetActive(false);  // disabling stops
    EXPECT_FALSE(source->IsPlaying());
    // The system's count drops together with the source, with no frame in between.
    EXPECT_EQ(AudioSystem::Get().PlayingCount(), 0u);
}

TEST_F(AudioPlayback, PlayOnAwakeAndGainThroughTheGroup) {
    auto mixer = AudioMixer::Create("Main");
    auto group = mixer->CreateGroup("UI");
    group->SetVolumeDb(-6.0206f);
    GameObject* go = GameObject::Create("Speaker");
    // The object stays inactive while it is set up, so play on awake, which is on by default,
    // waits for activation and finds the clip and group in place.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(Tone(1));
    source->SetOutputGroup(group);
    source->SetVolume(0.8f);
    EXPECT_FALSE(source->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    // 0.8 from the source times 0.5 from the group.
    EXPECT_NEAR(source->EffectiveGain(), 0.4f, 1e-5f);
    source->SetMute(true);
    EXPECT_EQ(source->EffectiveGain(), 0);
    // Volume is clamped to 1 when it is set, and it can be changed while the source is muted.
    source->SetVolume(7);
    EXPECT_EQ(source->Volume(), 1);
}

TEST_F(AudioPlayback, OneEnabledListenerDrivesTheOutput) {
    GameObject* menu = GameObject::Create("Menu Listener");
    auto* a = menu->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Active(), a);
    GameObject* drone = GameObject::Create("Drone Camera");
    // Capture begins after the first listener, so the message can only come from adding the
    // second. The newer listener takes over.
    LogCapture logs;
    auto* b = drone->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Active(), b);
    EXPECT_TRUE(logs.Contains("audio listeners are enabled"));
    Destroy(drone);
    // Destroy gets a frame to take effect before the older listener is expected back. Disabling,
    // below, is checked at once and leaves no active listener.
    Frames(1);
    EXPECT_EQ(AudioListener::Active(), a);
    a->SetEnabled(false);
    EXPECT_EQ(AudioListener::Active(), nullptr);
}

// With OpenAL's null output (the tests' setting) a real source plays; without any device it stays silent and
// the bookkeeping above holds all the same.
TEST_F(AudioPlayback, DrivesAnOpenAlSourceWhenADeviceIsOpen) {
    GameObject* go = GameObject::Create("Speaker");
    go->AddComponent<AudioListener>();
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(Tone(2));
    source->SetSpatialBlend(1);
    source->SetMaxDistance(40);
    source->Play();
    Frames(1);
    // The skip comes after Play and a frame, so a machine without a device still runs that path.
    if (!AudioDevice::Instance().IsOpen()) GTEST_SKIP() << "no OpenAL device on this machine";
    ALuint buffer = source->Clip()->AlBuffer();
    ASSERT_NE(buffer, 0u);
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    // AL_SIZE is in bytes and a sample takes two: 2 s at 22050 Hz is 44100 samples, or 88200
    // bytes.
    EXPECT_EQ(size, static_cast<ALint>(source->Clip()->Samples().size() * 2));
    ALint state = 0;
    alGetSourcei(source->AlSource(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    source->SetVolume(0.25f);
    // A volume set during playback reaches OpenAL with the next frame, whereas Stop below shows in
    // the source state at once.
    Frames(1);
    ALfloat gain = 0, maxDistance = 0;
    alGetSourcef(source->AlSource(), AL_GAIN, &gain);
    alGetSourcef(source->AlSource(), AL_MAX_DISTANCE, &maxDistance);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    EXPECT_FLOAT_EQ(maxDistance, 40);
    source->Stop();
    alGetSourcei(source->AlSource(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    // OpenAL keeps an error until it is asked for, so one check at the end covers the calls before
    // it.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// Only what changed is sent to OpenAL each frame, so a source taken over from another one, or changed while
// it plays, must still end up with every property of its own.
TEST_F(AudioPlayback, AnOpenAlSourceAlwaysCarriesItsOwnSettings) {
    GameObject* go = GameObject::Create("Speaker");
    go->AddComponent<AudioListener>();
    auto* first = go->AddComponent<AudioSource>();
    first->SetClip(Tone(2));
    // These settings differ from what the second source will have, so anything left behind on the
    // shared OpenAL source shows up below.
    first->SetSpatialBlend(1);
    first->SetMaxDistance(40);
    first->SetLoop(true);
    first->SetVolume(0.5f);
    first->Play();
    Frames(1);
    if (!AudioDevice::Instance().IsOpen()) GTEST_SKIP() << "no OpenAL device on this machine";
    // The id is noted before Destroy, as the component must not be used afterwards. The frame that
    // follows lets the OpenAL source be released before the second component needs one.
    const ALuint taken = first->AlSource();
    Destroy(first);
    Frames(1);

    auto* second = go->AddComponent<AudioSource>();
    second->SetClip(Tone(2));
    second->Play();
    Frames(1);
    // Both readers start from -1, which none of the expected values equals, so a query that writes
    // nothing fails the check.
    auto sourcei = [&](ALenum what) {
        ALint value = -1;
        alGetSourcei(second->AlSource(), what, &value);
        return value;
    };
    auto sourcef = [&](ALenum what) {
        ALfloat value = -1;
        alGetSourcef(second->AlSource(), what, &value);
        return value;
    };
    EXPECT_EQ(second->AlSource(), taken) << "the released source is reused, so this checks a hand-over";
    EXPECT_EQ(sourcei(AL_LOOPING), AL_FALSE);
    // A source without spatial blend is placed relative to the listener with no rolloff, so
    // distance does not change its loudness.
    EXPECT_EQ(sourcei(AL_SOURCE_RELATIVE), AL_TRUE);
    EXPECT_FLOAT_EQ(sourcef(AL_ROLLOFF_FACTOR), 0.0f);
    EXPECT_FLOAT_EQ(sourcef(AL_GAIN), 1.0f);

    // The second source is already playing here, so these changes must reach OpenAL through the
    // per-frame update.
    second->SetSpatialBlend(1);
    second->SetMinDistance(3);
    second->SetMaxDistance(60);
    go->GetTransform()->SetPosition({1, 2, 3});
    second->SetPitch(1.5f);
    Frames(1);
    ALfloat position[3] = {0, 0, 0};
    alGetSourcefv(second->AlSource(), AL_POSITION, position);
    EXPECT_EQ(sourcei(AL_SOURCE_RELATIVE), AL_FALSE);
    EXPECT_FLOAT_EQ(sourcef(AL_ROLLOFF_FACTOR), 1.0f);
    EXPECT_FLOAT_EQ(sourcef(AL_REFERENCE_DISTANCE), 3.0f);
    EXPECT_FLOAT_EQ(sourcef(AL_MAX_DISTANCE), 60.0f);
    EXPECT_FLOAT_EQ(sourcef(AL_PITCH), 1.5f);
    EXPECT_FLOAT_EQ(position[0], 1.0f);
    EXPECT_FLOAT_EQ(position[1], 2.0f);
    // The z axis is flipped on the way out, because OpenAL's coordinates are right-handed: {1, 2,
    // 3} arrives as (1, 2, -3).
    EXPECT_FLOAT_EQ(position[2], -3.0f);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    // WAV numbers are stored low byte first whatever the host's order: 1000 is 0x3E8 and becomes
    // E8 03 00 00.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    put32(static_cast<uint32_t>(36 + data.size()));
    tag("WAVE");
    tag("LIST");  // an unknown chunk to skip
    // The size field leaves out the pad byte: 3 is declared but 4 bytes follow. A reader that
    // stepped by 3 would look for the next tag one byte early.
    put32(3);
    for (uint8_t b : {1, 2, 3, 0}) out.push_back(b);  // odd size plus pad byte
    tag("fmt ");
    put32(16);
    put16(format);
    put16(channels);
    put32(rate);
    put32(rate * channels * bits / 8);
    put16(static_cast<uint16_t>(channels * bits / 8));
    put16(bits);
    tag("data");
    put32(static_cast<uint32_t>(data.size()));
    for (uint8_t b : data) out.push_back(b);
    return out;
}

TEST(AudioClipTest, ReadsTheWavFormsWeUse) {
    // 16-bit mono: 1000, -1000
    auto clip = AudioClip::FromWavBytes("mono16", Wav(1, 1, 22050, 16, {0xE8, 0x03, 0x18, 0xFC}));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{1000, -1000}));
    EXPECT_EQ(clip->Frequency(), 22050);
    // 8-bit stereo: unsigned, 128 is zero
    auto stereo = AudioClip::FromWavBytes("stereo8", Wav(1, 2, 11025, 8, {128, 255, 0, 128}));
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->Channels(), 2);
    EXPECT_EQ(stereo->SampleFrames(), 2);
    // Samples are interleaved, so index 1 is the right channel of the first frame: (255 - 128) <<
    // 8 = 32512. Index 2 is the left channel of the second: (0 - 128) << 8 = -32768.
    EXPECT_EQ(stereo->Samples()[1], 127 << 8);
    EXPECT_EQ(stereo->Samples()[2], -128 << 8);
    // 32-bit float, clamped
    std::vector<uint8_t> f(8);
    float values[2] = {0.5f, -2.0f};
    std::memcpy(f.data(), values, 8);
    auto floats = AudioClip::FromWavBytes("float", Wav(3, 1, 48000, 32, f));
    ASSERT_NE(floats, nullptr);
    // The scale is 32767 and the fraction is cut: 0.5 gives 16383.5, stored as 16383, while -2 is
    // first limited to -1. The 500 bytes below are 250 samples, a quarter second at 1000 Hz.
    EXPECT_EQ(floats->Samples(), (std::vector<int16_t>{16383, -32767}));
    EXPECT_NEAR(AudioClip::FromWavBytes("len", Wav(1, 1, 1000, 16, std::vector<uint8_t>(500)))->Length(),
                0.25f, 1e-6f);
}

TEST(AudioClipTest, RefusesWhatItCannotRead) {
    LogCapture logs;
    std::vector<uint8_t> good = Wav(1, 1, 22050, 16, {0, 0, 0, 0});
    // Thirty bytes end inside the size field of the "fmt " chunk, after the RIFF header and the
    // skipped LIST chunk.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 30);
    std::vector<uint8_t> adpcm = Wav(2, 1, 22050, 4, {0, 0});
    std::vector<uint8_t> surround = Wav(1, 6, 22050, 16, std::vector<uint8_t>(12));
    std::vector<uint8_t> garbage{'R', 'I', 'F', 'F', 1, 2, 3};
    for (auto* bytes : {&truncated, &adpcm, &surround, &garbage})
        EXPECT_EQ(AudioClip::FromWavBytes("bad", *bytes), nullptr);
    EXPECT_EQ(AudioClip::LoadWav("/nonexistent/click.wav"), nullptr);
    // One error for each refusal: four byte images and the missing file.
    EXPECT_EQ(logs.Count(LogLevel::ERROR), 5);
}

}  // namespace
}  // namespace nimbrel::testing
