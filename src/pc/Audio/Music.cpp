/*
 * Streams an Ogg Vorbis file into OpenAL. The decoder reads through the MusicStream callbacks and
 * produces 16-bit signed little-endian PCM in blocks of up to 64 KiB. open measures the file,
 * opens the decoder, picks a mono or stereo format, then creates one source and four buffers,
 * prefills each buffer and queues all of them. play starts the source, and update must then run
 * repeatedly: it unqueues every finished buffer, decodes the next block into it (seeking back to
 * the start when looping) and queues it again. The streaming and reachedEnd flags tell the owner
 * whether refills are still wanted.
 */
#include "Music.h"

#include "MusicStream.h"

#include <array>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

// Maps vorbisfile error codes to printable names; a code missing from a table yields no named
// message.
struct VorbisErrorName {
    long code;
    const char* name;
};
constexpr std::array<VorbisErrorName, 3> kStreamErrors{{
    {OV_HOLE, "OV_HOLE"},
    {OV_EBADLINK, "OV_EBADLINK"},
    {OV_EINVAL, "OV_EINVAL"},
}};
constexpr std::array<VorbisErrorName, 6> kSeekErrors{{
    {OV_EOF, "OV_EOF"},
    {OV_ENOSEEK, "OV_ENOSEEK"},
    {OV_EBADLINK, "OV_EBADLINK"},
    {OV_EINVAL, "OV_EINVAL"},
    {OV_EFAULT, "OV_EFAULT"},
    {OV_EREAD, "OV_EREAD"},
}};

// Linear search over a few entries; returns nullptr when the code is not listed.
template <size_t N>
const char* errorName(const std::array<VorbisErrorName, N>& table, long code) {
    for (const VorbisErrorName& e : table)
        if (e.code == code) return e.name;
    return nullptr;
}

void reportMusicError(const std::string& line) { std::cerr << line << std::endl; }

// Arguments for ov_read: little-endian byte order, 2-byte words, signed samples.
constexpr int kLittleEndian = 0;
constexpr int kSixteenBit = 2;
constexpr int kSigned = 1;

}  // namespace

Music::Music() : stream(std::make_unique<MusicStream>()) {}

// The source is stopped and deleted before its buffers are deleted, because OpenAL will not delete
// buffers that are still queued on a live source.
Music::~Music() {
    MusicStream& s = *stream;
    if (s.source != 0) {
        alSourceStop(s.source);
        CHECK_AL_ERROR();
        if (s.lastBuffer != 0) {
            alSourceUnqueueBuffers(s.source, 1, &s.lastBuffer);
            CHECK_AL_ERROR();
        }
        alDeleteSources(1, &s.source);
        CHECK_AL_ERROR();
        alDeleteBuffers(MusicStream::kBufferCount, s.buffers);
        CHECK_AL_ERROR();
    }
    // The decoder is cleared only after ov_open_callbacks has succeeded on it.
    if (s.decoderOpen) ov_clear(&s.decoder);
    s.file.close();
}

// ov_read can return fewer bytes than asked for, so the loop keeps calling it until the block is
// full. For example, if every call returns 4096 bytes, 16 calls fill the 65536-byte block. A
// return of 0 means the end of the stream: with looping the decoder is sent back to byte 0 and
// decoding goes on, otherwise the caller gets EndOfStream.
Music::Fill Music::fillBlock(char* block, int& filled, bool loopAtEnd) {
    MusicStream& s = *stream;
    while (filled < kBlockSize) {
        const long got = ov_read(&s.decoder, block + filled, kBlockSize - filled, kLittleEndian, kSixteenBit, kSigned,
                                 &s.section);
        if (got == 0) {
            if (!loopAtEnd) return Fill::EndOfStream;
            const int result = ov_raw_seek(&s.decoder, 0);
            if (result == 0) continue;
            if (const char* name = errorName(kSeekErrors, result))
                reportMusicError(std::string("Error: ") + name + " found when trying to loop");
            reportMusicError("Error: Unknown error in ov_raw_seek");
            return Fill::Abort;
        }
        if (got < 0) {
            if (const char* name = errorName(kStreamErrors, got))
                reportMusicError(std::string("Error: ") + name + " found in update of buffer ");
            // A decode error keeps whatever was filled so far, and the caller uploads only those
            // bytes.
            return Fill::Partial;
        }
        filled += int(got);
    }
    return Fill::Full;
}

bool Music::open(const std::filesystem::path& path) {
    MusicStream& s = *stream;
    // The path is stored first because MusicStream::read reopens the file by this path.
    s.path = path;
    s.file.open(path, std::ios::binary);
    if (!s.file.is_open()) {
        std::cerr << "Error: couldn't open file" << path << std::endl;
        return false;
    }
    s.file.seekg(0, std::ios::end);
    const std::streamoff size = s.file.tellg();
    // The stream flags are cleared before seeking back to the start. fileSize and readPosition are
    // int32_t, so a file larger than int32 max is rejected.
    s.file.clear();
    s.file.seekg(0, std::ios::beg);
    if (size < 0 || size > std::numeric_limits<int32_t>::max()) {
        std::cerr << "Error: couldn't measure file" << path << std::endl;
        return false;
    }
    s.fileSize = int32_t(size);
    s.readPosition = 0;

    // The callbacks read through fileSize and readPosition, so both must be set before the decoder
    // starts reading the header.
    if (ov_open_callbacks(stream.get(), &s.decoder, nullptr, 0, MusicStream::callbacks()) < 0) {
        reportMusicError("Error: Could not ov_open_callbacks");
        return false;
    }
    s.decoderOpen = true;

    const vorbis_info* info = ov_info(&s.decoder, -1);
    s.channels = uint8_t(info->channels);
    s.sampleRate = int32_t(info->rate);
    s.bitsPerSample = 16;
    // ov_time_total gives seconds as a double; the cast keeps only the whole seconds.
    s.totalTime = int32_t(ov_time_total(&s.decoder, -1));
    // ov_read always delivers 16-bit samples, so only the channel count picks the format; three or
    // more channels are rejected.
    if (info->channels == 1) {
        s.format = AL_FORMAT_MONO16;
    } else if (info->channels == 2) {
        s.format = AL_FORMAT_STEREO16;
    } else {
        reportMusicError("Error: unrecognised ogg format: " + std::to_string(info->channels) + " channels, 16 bps");
        return false;
    }

    // A source left from an earlier open is deleted before a new one is made.
    if (s.source != 0) {
        alDeleteSources(1, &s.source);
        CHECK_AL_ERROR();
    }
    alGenSources(1, &s.source);
    CHECK_AL_ERROR();
    alSourcei(s.source, AL_LOOPING, AL_FALSE);
    CHECK_AL_ERROR();
    alGenBuffers(MusicStream::kBufferCount, s.buffers);
    CHECK_AL_ERROR();

    if (s.file.eof()) {
        reportMusicError("Error: Already reached EOF without loading data");
        return false;
    }
    if (s.file.fail()) {
        reportMusicError("Error: Fail bit set");
        return false;
    }

    // The prefill never loops. For example, a song that decodes to 100000 bytes gives buffer 0
    // 65536 bytes and buffer 1 34464 bytes. Buffers 2 and 3 get 0 bytes, and the EOF message is
    // printed for buffers 1, 2 and 3.
    std::vector<char> block(kBlockSize);
    for (int i = 0; i < MusicStream::kBufferCount; ++i) {
        std::fill(block.begin(), block.end(), 0);
        int filled = 0;
        if (fillBlock(block.data(), filled, false) == Fill::EndOfStream)
            reportMusicError("Error: EOF found in initial read of buffer " + std::to_string(i));
        alBufferData(s.buffers[i], s.format, block.data(), filled, s.sampleRate);
        CHECK_AL_ERROR();
    }
    // All four buffers are queued at once, but nothing sounds until play.
    alSourceQueueBuffers(s.source, MusicStream::kBufferCount, s.buffers);
    CHECK_AL_ERROR();
    return true;
}

void Music::update() {
    MusicStream& s = *stream;
    ALint processed = 0;
    alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
    CHECK_AL_ERROR();

    std::vector<char> block;
    for (ALint n = 0; n < processed; ++n) {
        // Each finished buffer is taken off the front of the queue into lastBuffer, and that
        // buffer is then refilled.
        alSourceUnqueueBuffers(s.source, 1, &s.lastBuffer);
        CHECK_AL_ERROR();

        block.assign(kBlockSize, 0);
        int filled = 0;
        const Fill fill = fillBlock(block.data(), filled, loop);
        // The queue drains and the source stops by itself.
        if (fill == Fill::EndOfStream || fill == Fill::Abort) {
            // Setting reachedEnd makes isStreaming false, so the owner stops calling update for
            // this song.
            reachedEnd = true;
            return;
        }

        // A block with zero bytes is not queued again, so the rotation loses that buffer.
        if (filled > 0) {
            alBufferData(s.lastBuffer, s.format, block.data(), filled, s.sampleRate);
            CHECK_AL_ERROR();
            alSourceQueueBuffers(s.source, 1, &s.lastBuffer);
            CHECK_AL_ERROR();
        }
        if (filled < kBlockSize) reportMusicError("Data is missing");
    }
    // A stalled main loop lets the queue run dry, which stops the source;
    // once refilled it is started again. Restarting inside the loop above
    // would turn the still unqueued buffers back into pending ones.
    if (processed > 0 && getStatus() == 0) {
        alSourcePlay(s.source);
        CHECK_AL_ERROR();
    }
}

void Music::play() {
    MusicStream& s = *stream;
    ALint state = 0;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    CHECK_AL_ERROR();
    // Stopping first marks every queued buffer as processed, so play on a playing or stopped
    // source starts again from the head of the queue. Only a paused source resumes where it left
    // off.
    if (state != AL_PAUSED) {
        alSourceStop(s.source);
        CHECK_AL_ERROR();
    }
    alSourcePlay(s.source);
    CHECK_AL_ERROR();
    streaming = true;
}

void Music::pause() {
    alSourcePause(stream->source);
    CHECK_AL_ERROR();
    streaming = false;
}

void Music::stop() {
    alSourceStop(stream->source);
    CHECK_AL_ERROR();
    streaming = false;
}

// Any state other than playing or paused, including initial and stopped, returns 0.
int Music::getStatus() const {
    ALint state = 0;
    alGetSourcei(stream->source, AL_SOURCE_STATE, &state);
    CHECK_AL_ERROR();
    if (state == AL_PLAYING) return 1;
    if (state == AL_PAUSED) return 2;
    return 0;
}

void Music::setVolume(float volume) {
    // For example, 100 becomes a gain of 1.0 and 50 becomes 0.5.
    alSourcef(stream->source, AL_GAIN, volume * 0.01f);
    CHECK_AL_ERROR();
}
