// An Ogg Vorbis song streamed through one OpenAL source and four queued
// buffers, looping back to its start by default.
#pragma once

#include <filesystem>
#include <memory>

struct MusicStream;

class Music {
public:
    static constexpr int kBlockSize = 65536;

    Music();
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Opens the file and queues the first four buffers; does not start.
    bool open(const std::filesystem::path& path);
    // Refills the buffers the source has finished; called while playing.
    void update();
    void play();
    void pause();
    void stop();
    // 1 playing, 2 paused, 0 otherwise.
    int getStatus() const;
    // Percent: 100 is unity gain.
    void setVolume(float volume);
    void setLoop(bool value) { loop = value; }
    bool getLoop() const { return loop; }

    // Started and neither paused, stopped nor played out: it wants refills
    // even when a stall has let its source run dry.
    bool isStreaming() const { return streaming && !reachedEnd; }

    const MusicStream& getStream() const { return *stream; }

private:
    enum class Fill { Full, Partial, EndOfStream, Abort };
    // Decodes into `block` from `filled` on; with `loopAtEnd` the decoder is
    // sent back to the start of the file at the end of the stream.
    Fill fillBlock(char* block, int& filled, bool loopAtEnd);

    std::unique_ptr<MusicStream> stream;
    bool loop = true;
    bool streaming = false;
    bool reachedEnd = false;
};
