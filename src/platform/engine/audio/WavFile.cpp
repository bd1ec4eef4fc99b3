/*
 * Converts between WAV files and PcmSamples, for 16-bit mono or stereo PCM. Read loads the whole
 * file, walks its chunks, takes the format from "fmt " and returns at the first "data" chunk, so
 * the format must come first. Each length is checked against the bytes present before it is used,
 * and problems are thrown as AudioError with the file's name. Write builds the complete file in
 * memory, then passes it to SafeFile in one call.
 */
#include <fmt/format.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <engine/audio/WavFile.h>
#include <engine/storage/SafeFile.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// WAV numbers are stored low byte first, and assembling them by hand works on any host and at any
// alignment: 44 AC 00 00 in hex reads as 44100. The casts come before the shifts so the top byte
// does not overflow an int.
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

constexpr std::uint16_t kFormatPcm = 1;
// Marks a longer format chunk that holds the actual format code further on, at offset 24.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

PcmSamples WavFile::Read(const fs::path& file) {
  // Returns the error instead of throwing it, so each call site shows its own throw.
  auto fail = [&file](const std::string& what) -> AudioError {
    return AudioError(fmt::format("sound file {}: {}", file.string(), what));
  };
  std::error_code ec;
  // The error_code form keeps a file system error from throwing its own type; folders are refused
  // here too.
  if (!fs::is_regular_file(file, ec)) throw fail("no such file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw fail("cannot be opened");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw fail("cannot be read");
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  // The size test comes first, so the comparisons stay inside the bytes. The length stored in the
  // header is not compared with the file's.
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    throw fail("not a WAV file (no RIFF/WAVE header)");

  PcmSamples pcm;
  bool haveFormat = false;
  std::size_t pos = 12;
  // A chunk header is 8 bytes; fewer left over at the end are ignored.
  while (pos + 8 <= size) {
    const unsigned char* chunk = data + pos;
    const std::size_t length = U32(chunk + 4);
    const std::size_t body = pos + 8;
    const bool isData = std::memcmp(chunk, "data", 4) == 0;
    // The loop condition ensures body is at most size, so the subtraction cannot wrap. A data
    // chunk is let through to get its own message below.
    if (length > size - body && !isData) throw fail("cut short inside a chunk");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below end at byte 16.
      if (length < 16) throw fail("format chunk too short");
      std::uint16_t format = U16(data + body);
      const int channels = U16(data + body + 2);
      const std::uint32_t rate = U32(data + body + 4);
      const int bits = U16(data + body + 14);
      // Two bytes at offset 24 need a length of 26; a shorter chunk keeps the extensible code and
      // is refused as not PCM.
      if (format == kFormatExtensible && length >= 26) format = U16(data + body + 24);
      if (format != kFormatPcm) throw fail(fmt::format("format {} is not PCM", format));
      if (bits != 16) throw fail(fmt::format("{}-bit samples; only 16-bit PCM is supported", bits));
      if (channels != 1 && channels != 2)
        throw fail(fmt::format("{} channels; only mono and stereo are supported", channels));
      if (rate < 1000 || rate > 384000) throw fail(fmt::format("sample rate {} Hz is out of range", rate));
      pcm.channels = channels;
      pcm.sampleRate = static_cast<int>(rate);
      haveFormat = true;
    } else if (isData) {
      if (!haveFormat) throw fail("sample data before the format chunk");
      if (length > size - body) throw fail("cut short: the data chunk is longer than the file");
      const std::size_t frameBytes = 2u * static_cast<std::size_t>(pcm.channels);
      // A stereo frame takes 4 bytes, so a length of 10 is refused and 12 gives 3 frames.
      if (length % frameBytes != 0) throw fail("the data chunk ends inside a sample frame");
      pcm.samples.resize(length / 2);
      for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<std::int16_t>(U16(data + body + 2 * i));
      if (pcm.samples.empty()) throw fail("no samples");
      return pcm;
    }
    // A chunk at 12 with 5 bytes has its body at 20, and the next chunk starts at 26.
    pos = body + length + (length & 1);  // chunks are padded to an even size
  }
  throw fail(haveFormat ? "no data chunk" : "no format chunk");
}

void WavFile::Write(const fs::path& file, const PcmSamples& pcm) {
  if (pcm.channels != 1 && pcm.channels != 2)
    throw AudioError(
        fmt::format("sound file {}: {} channels cannot be written", file.string(), pcm.channels));
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  std::string out;
  // 44 is the header: 12 bytes for RIFF/WAVE, 24 for the format chunk and 8 for the data chunk's
  // head.
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // This length leaves out the first 8 bytes of the file, hence 44 - 8 = 36.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, static_cast<std::uint16_t>(pcm.channels));
  Put32(out, static_cast<std::uint32_t>(pcm.sampleRate));
  // Bytes per second: 44100 Hz in stereo gives 44100 × 2 × 2 = 176400. The next field is the bytes
  // per frame, 4 in stereo.
  Put32(out, static_cast<std::uint32_t>(pcm.sampleRate * pcm.channels * 2));
  Put16(out, static_cast<std::uint16_t>(pcm.channels * 2));
  Put16(out, 16);
  out += "data";
  // Two bytes per sample make this even, so no padding byte is needed.
  Put32(out, dataBytes);
  for (std::int16_t s : pcm.samples) Put16(out, static_cast<std::uint16_t>(s));

  std::string error;
  if (!SafeFile::Replace(file, {out}, error))
    throw AudioError(fmt::format("sound file {}: cannot be written: {}", file.string(), error));
}

}  // namespace engine
