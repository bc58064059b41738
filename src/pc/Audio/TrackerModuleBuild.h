// A tracker module built from its file's bytes on a thread of its own. The
// first module of a run also sets up the mixer's tables: tens of
// milliseconds that no frame should wait for.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>

namespace openmpt {
class module;
}

class TrackerModuleBuild {
public:
    TrackerModuleBuild() = default;
    // Waits for a build still running: it reads the bytes it was given.
    ~TrackerModuleBuild();
    TrackerModuleBuild(const TrackerModuleBuild&) = delete;
    TrackerModuleBuild& operator=(const TrackerModuleBuild&) = delete;

    // Starts building from a copy of the bytes, after any build still running
    // is dropped. Bytes that no tracker format claims throw at once and start
    // nothing; `name` names the file in that error and in a later one.
    void start(std::span<const unsigned char> bytes, const std::string& name);
    // A build was started and its module not taken.
    bool pending() const { return result.valid(); }
    // The module, or its error, can be taken without waiting.
    bool finished() const;
    // The built module, set to repeat for ever; waits for it if need be.
    // Throws std::runtime_error naming the file when it did not build.
    std::unique_ptr<openmpt::module> take();
    // Waits for a build still running and drops it.
    void cancel();

private:
    std::future<std::unique_ptr<openmpt::module>> result;
};
