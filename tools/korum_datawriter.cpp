// The data writer's command: builds a data set from its manifest, or writes
// one file from its description.
#include <datawriter/DataSet.h>

#include <fstream>
#include <iostream>

namespace {
// Returns 2 so a wrong command line differs from a failed run, which returns 1.
int usage() {
    std::cerr << "usage: korum_datawriter build <manifest.json> <output folder>\n"
                 "       korum_datawriter write <kind> <description.json> <output file>\n"
                 "kinds: texture font bitmapFont bitmapFontTexture strings animations model level sound song\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        // With no arguments the command is empty, matches neither branch and ends in usage.
        const std::string command = argc > 1 ? argv[1] : "";
        // Argument counts must match exactly; an extra or missing argument also falls through to
        // usage.
        if (command == "build" && argc == 4) {
            const auto written = datawriter::buildDataSet(argv[2], argv[3]);
            std::cout << "wrote " << written.size() << " files into " << argv[3] << "\n";
            return 0;
        }
        if (command == "write" && argc == 5) {
            std::ifstream in(argv[3]);
            // An unopened description throws, so it gets the same report and exit code 1 as a
            // parse or write failure.
            if (!in) throw std::runtime_error(std::string("cannot open ") + argv[3]);
            const auto file = datawriter::writeFromJson(argv[2], nlohmann::json::parse(in));
            datawriter::writeBytes(argv[4], file.bytes);
            return 0;
        }
        return usage();
    } catch (const std::exception& e) {
        std::cerr << "korum_datawriter: " << e.what() << "\n";
        return 1;
    }
}
