/*
 * Checks the WAV reader and the way the audio device loads and keeps clips. Small helpers assemble
 * files byte by byte, chunk inside chunk, so that a test can get one header field wrong and leave
 * the others right. The reader tests write such files into the fixture's folder and compare the
 * samples or the error text. The last two tests cover the device itself: clips shared by name and
 * by path, and an engine that is asked to be silent.
 */
#include <string>

#include <engine/audio/AudioClip.h>

#include "AudioFixture.h"

namespace engine::testing {
namespace {

using WavFileTest = AudioFixture;

// Lowest byte first, as RIFF files store their numbers: 16 becomes the bytes 16, 0, 0, 0.
std::string Le32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}
std::string Le16(std::uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Builds a format chunk with a 16-byte body. The byte rate and frame size are derived, so they
// always agree with the rest: 1 channel of 16 bits at 8000 Hz gives 16000 bytes a second and 2
// bytes a frame.
std::string Fmt(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  return "fmt " + Le32(16) + Le16(format) + Le16(channels) + Le32(rate) + Le32(rate * channels * bits / 8) +
         Le16(static_cast<std::uint16_t>(channels * bits / 8)) + Le16(bits);
}
// The size counts the four letters of WAVE and the chunks, but not the eight bytes before it.
std::string Riff(const std::string& chunks) {
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
// The declared size is separate from the bytes so that a test can announce more than it writes.
std::string Data(const std::string& bytes, std::uint32_t declared) {
  return "data" + Le32(declared) + bytes;
}

TEST_F(WavFileTest, ReadsWhatItWritesAndSkipsOtherChunks) {
  const auto stereo = WriteClip("Stereo", 0.5, 2, 22050);
  const PcmSamples pcm = WavFile::Read(stereo);
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.sampleRate, 22050);
  EXPECT_EQ(pcm.Frames(), 11025u);
  // Sample 41 is the right channel of frame 20; the fixture wrote (41 % 40) * 100 = 100 there.
  EXPECT_EQ(pcm.samples[41], 100);  // interleaved order kept

  // An odd-sized chunk before the samples is padded to an even size in the file.
  const std::string samples = Le16(1000) + Le16(static_cast<std::uint16_t>(-1000));
  // The LIST chunk declares 3 bytes and is followed by one zero byte that its size leaves out. A
  // reader that moved on by just 3 would look for the next chunk one byte too early and miss the
  // samples.
  const auto file = WriteBytes("Listed.wav", Riff(Fmt(1, 1, 8000, 16) + "LIST" + Le32(3) + "abc" +
                                                  std::string(1, '\0') + Data(samples, 4)));
  const PcmSamples listed = WavFile::Read(file);
  ASSERT_EQ(listed.samples.size(), 2u);
  EXPECT_EQ(listed.samples[1], -1000);
}

TEST_F(WavFileTest, BadFilesNameTheFileAndTheFault) {
  const std::string two = Le16(1) + Le16(2);
  struct Case {
    const char* file;
    std::string bytes;
    const char* fault;
  };
  // In HalfFrame a stereo 16-bit frame takes 4 bytes, so 6 bytes of data end in the middle of the
  // second one. In Cut the chunk announces 400 bytes and holds 4.
  const Case cases[] = {
      {"Text.wav", "hello, not a sound at all", "not a WAV file"},
      {"Empty.wav", "", "not a WAV file"},
      {"Bits8.wav", Riff(Fmt(1, 1, 8000, 8) + Data("ab", 2)), "8-bit"},
      {"Float.wav", Riff(Fmt(3, 1, 8000, 32) + Data("abcd", 4)), "not PCM"},
      {"Surround.wav", Riff(Fmt(1, 6, 8000, 16) + Data(two, 4)), "6 channels"},
      {"Cut.wav", Riff(Fmt(1, 1, 8000, 16) + Data(two, 400)), "cut short"},
      {"HalfFrame.wav", Riff(Fmt(1, 2, 8000, 16) + Data(two + "ab", 6)), "inside a sample frame"},
      {"NoFormat.wav", Riff(Data(two, 4)), "before the format"},
      {"NoData.wav", Riff(Fmt(1, 1, 8000, 16)), "no data chunk"},
      {"Silent.wav", Riff(Fmt(1, 1, 8000, 16) + Data("", 0)), "no samples"},
  };
  for (const Case& c : cases) {
    const auto file = WriteBytes(c.file, c.bytes);
    try {
      WavFile::Read(file);
      ADD_FAILURE() << c.file << " was accepted";
    } catch (const AudioError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << c.file << ": " << what;
    }
  }
  try {
    WavFile::Read(dir / "Missing.wav");
    ADD_FAILURE() << "a missing file was accepted";
  } catch (const AudioError& e) {
    EXPECT_NE(std::string(e.what()).find("Missing.wav: no such file"), std::string::npos) << e.what();
  }
}

TEST_F(WavFileTest, DeviceLoadsClipsByNameOnceAndNamesMissingOnes) {
  WriteClip("Pop", 0.25);
  AudioDevice& device = AudioDevice::Of(engine);
  EXPECT_TRUE(device.Silent());
  const AudioClip& pop = device.Clip("Pop");
  EXPECT_EQ(pop.name(), "Pop");
  EXPECT_FLOAT_EQ(pop.length(), 0.25f);
  EXPECT_EQ(pop.buffer(), 0u);
  // Comparing addresses shows that the second request returns the clip already loaded, not an
  // equal copy.
  EXPECT_EQ(&device.Clip("Pop"), &pop);
  // A path with a needless dot in it must still lead to the same clip as the name.
  EXPECT_EQ(&device.Load(dir / "." / "Pop.wav"), &pop);
  EXPECT_THROW(device.Clip("Nope"), AudioError);
}

TEST(AudioDeviceModes, ASilentEngineKeepsAWindowedRunSilent) {
  // The run may not open the output: the answer is the same on a machine with or without sound.
  Engine windowed(EngineOptions{.silent = true});
  // This engine is not headless, so the silence comes from the option alone.
  EXPECT_TRUE(AudioDevice::Of(windowed).Silent());
  EXPECT_EQ(AudioDevice::Of(windowed).output().bufferMs, 0.0);
}

}  // namespace
}  // namespace engine::testing
