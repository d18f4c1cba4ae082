/*
 * Passes each audio frame to the wrapped device, if there is one, and mixes the same frame into a
 * WAV file. play() turns elapsed game time into a number of stereo frames, has the mixer fill a
 * buffer of that length and hands it to append(). That converts the samples to 16 bits, writes
 * them at the end of the file and rewrites the header, so between calls the file position must
 * rest at the end.
 */
#include "engine/backends/sdl_gles/wav_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine::gles {

namespace {

constexpr int channels = 2;
constexpr int bytes_per_sample = 2;
constexpr std::uint64_t header_bytes = 44;
// The sizes in the header are 32-bit; leaving room for the header keeps the RIFF size, data + 36,
// from wrapping.
constexpr std::uint64_t max_data_bytes = std::numeric_limits<std::uint32_t>::max() - header_bytes;

void put16(unsigned char*& p, std::uint16_t v) {
    *p++ = static_cast<unsigned char>(v & 0xff);
    *p++ = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char*& p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}

}  // namespace

std::unique_ptr<wav_file> wav_file::create(const std::string& path, int sample_rate, std::string& why_not) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why_not = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // The constructor is private, so make_unique can't reach it. The header written next also
    // reserves the 44 bytes that the samples follow.
    std::unique_ptr<wav_file> w(new wav_file(f, sample_rate));
    w->write_header();
    return w;
}

wav_file::~wav_file() {
    write_header();
    std::fclose(file_);
}

void wav_file::write_header() {
    const auto data = static_cast<std::uint32_t>(frames_ * channels * bytes_per_sample);
    unsigned char h[header_bytes];
    unsigned char* p = h;
    std::memcpy(p, "RIFF", 4), p += 4;
    // Counts what follows the first 8 bytes: 480 frames are 1920 bytes of data, giving 1956.
    put32(p, data + static_cast<std::uint32_t>(header_bytes) - 8);
    std::memcpy(p, "WAVEfmt ", 8), p += 8;
    put32(p, 16);
    put16(p, 1);  // plain PCM
    put16(p, channels);
    put32(p, static_cast<std::uint32_t>(rate_));
    put32(p, static_cast<std::uint32_t>(rate_ * channels * bytes_per_sample));
    put16(p, channels * bytes_per_sample);
    put16(p, 8 * bytes_per_sample);
    std::memcpy(p, "data", 4), p += 4;
    put32(p, data);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    std::fseek(file_, 0, SEEK_END);
}

void wav_file::append(const float* stereo, std::size_t frames) {
    if (full_ || frames == 0) return;
    // A block that would not fit is dropped whole, and full_ then refuses later ones, even shorter
    // ones, so the sound ends without a gap.
    if ((frames_ + frames) * channels * bytes_per_sample > max_data_bytes) {
        full_ = true;
        return;
    }
    std::vector<unsigned char> bytes(frames * channels * bytes_per_sample);
    for (std::size_t i = 0; i < frames * channels; ++i) {
        // A NaN would pass through clamp and has no defined result in lround, so it becomes
        // silence, as infinities do.
        float v = std::isfinite(stereo[i]) ? std::clamp(stereo[i], -1.0f, 1.0f) : 0.0f;
        auto s = static_cast<std::int16_t>(std::lround(v * 32767.0f));
        auto u = static_cast<std::uint16_t>(s);
        bytes[2 * i] = static_cast<unsigned char>(u & 0xff);
        bytes[2 * i + 1] = static_cast<unsigned char>(u >> 8);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    frames_ += frames;
    write_header();
    std::fflush(file_);
}

// The mixer's rate is read from file_, as file has been moved from by then; this needs file_
// declared before mixer_.
recording_audio_device::recording_audio_device(std::unique_ptr<audio_device> inner, std::shared_ptr<wav_file> file)
    : inner_(std::move(inner)), file_(std::move(file)), mixer_(file_ ? file_->sample_rate() : sample_rate) {}

void recording_audio_device::play(const audio_frame& frame) {
    if (inner_) inner_->play(frame);
    if (suspended_) {
        // Clips started while nobody listens are not saved up for the return.
        audio_frame quiet = frame;
        quiet.started.clear();
        mixer_.update(quiet);
    } else {
        mixer_.update(frame);
    }
    if (!file_ || !(frame.seconds > 0)) return;
    const double rate = mixer_.sample_rate();
    // Rounding the running total, not each frame's length, keeps errors from adding up: at 48000
    // Hz, frames of 1/144 s give 333, 334, 333 samples.
    const auto before = static_cast<std::uint64_t>(std::llround(seconds_ * rate));
    seconds_ += std::min(static_cast<double>(frame.seconds), 1.0);  // a stall is not a second of sound
    const auto after = static_cast<std::uint64_t>(std::llround(seconds_ * rate));
    const std::size_t n = after - before;
    buffer_.assign(n * 2, 0.0f);
    if (!suspended_) mixer_.render(buffer_.data(), static_cast<int>(n));
    file_->append(buffer_.data(), n);
}

void recording_audio_device::suspend(bool on) {
    suspended_ = on;
    if (inner_) inner_->suspend(on);
}

std::string recording_audio_device::name() const { return (inner_ ? inner_->name() : std::string("none")) + ", recorded"; }

}  // namespace engine::gles
