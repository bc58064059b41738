/*
 * Builds a libopenmpt module on a std::async thread. start checks the header at once, copies the
 * bytes into the task and keeps its future. finished polls that future, and take gets the module
 * or rethrows its error. cancel and the destructor block until the task ends, and only one build
 * is held at a time.
 */
#include "TrackerModuleBuild.h"

#include <fmt/format.h>
#include <libopenmpt/libopenmpt.hpp>

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <vector>

TrackerModuleBuild::~TrackerModuleBuild() { cancel(); }

void TrackerModuleBuild::start(std::span<const unsigned char> bytes, const std::string& name) {
    // The header check is cheap and catches a file that is no module at all
    // while its load is still the one that fails.
    bool claimed = false;
    try {
        // A probe that throws just leaves claimed false, so it ends in the same runtime_error.
        claimed = !bytes.empty() && openmpt::probe_file_header(openmpt::probe_file_header_flags_default2, bytes.data(),
                                                               bytes.size(), bytes.size()) ==
                                        openmpt::probe_file_header_result_success;
    } catch (const openmpt::exception&) {
    }
    if (!claimed)
        throw std::runtime_error(fmt::format("{}: not a playable tracker module: no tracker format has this header",
                                             name));
    cancel();
    // The lambda owns its copy of the bytes, so the caller's span may go away once start returns.
    result = std::async(std::launch::async, [data = std::vector<unsigned char>(bytes.begin(), bytes.end()), name] {
        std::unique_ptr<openmpt::module> module;
        try {
            module = std::make_unique<openmpt::module>(data.data(), data.size(), std::clog);
        } catch (const openmpt::exception& e) {
            throw std::runtime_error(fmt::format("{}: not a playable tracker module: {}", name, e.what()));
        }
        // A repeat count of -1 makes the module loop without end.
        module->set_repeat_count(-1);
        return module;
    });
}

bool TrackerModuleBuild::finished() const {
    return result.valid() && result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::unique_ptr<openmpt::module> TrackerModuleBuild::take() {
    if (!result.valid()) return nullptr;
    // get() leaves the future invalid, so pending turns false and a second take returns null; an
    // error from the task is rethrown here.
    return result.get();
}

void TrackerModuleBuild::cancel() {
    if (!result.valid()) return;
    // Waits for the task, then drops its result, along with any error it held.
    result.wait();
    result = {};
}
