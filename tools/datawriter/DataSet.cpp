/*
 * Builds a data set from a manifest. writeFromJson picks a writer by file kind and feeds it the
 * JSON description converted by the DescriptionJson readers. writeManifestFiles walks a manifest
 * and then its includes depth-first, writing each file and appending it to a shared layout, and
 * buildDataSet writes that layout last. One set of disc names and one layout object are passed
 * down through the recursion, so a duplicate anywhere in the include tree is refused and the
 * layout lists files in the order they were written.
 */
#include "DataSet.h"

#include "DataWriter.h"
#include "DescriptionJson.h"

#include <pc/files/CdFileTable.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace datawriter {

namespace {
// A missing or unreadable file throws with its path; a JSON syntax error comes out of nlohmann's
// parser as its own exception.
nlohmann::json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    return nlohmann::json::parse(in);
}
}  // namespace

WrittenFile writeFromJson(const std::string& kind, const nlohmann::json& d) {
    using Writer = std::function<WrittenFile(const nlohmann::json&)>;
    // The table is built once, on the first call. The bitmapFont and bitmapFontTexture entries
    // both build the same font and texture from one description and each writes only its half, so
    // the .fnt and the .tim can be two manifest entries sharing one source.
    static const std::map<std::string, Writer> writers = {
        {"texture", [](const auto& j) { return writeTim(timFromJson(j)); }},
        {"font", [](const auto& j) { return writeFont(fontFromJson(j)); }},
        {"bitmapFont",
         [](const auto& j) {
             FontDesc font;
             TimDesc texture;
             // The texture is built here only because buildBitmapFont fills both outputs; it is
             // dropped.
             buildBitmapFont(bitmapFontFromJson(j), font, texture);
             return writeFont(font);
         }},
        {"bitmapFontTexture",
         [](const auto& j) {
             FontDesc font;
             TimDesc texture;
             // The font is built here only because buildBitmapFont fills both outputs; it is
             // dropped.
             buildBitmapFont(bitmapFontFromJson(j), font, texture);
             return writeTim(texture);
         }},
        {"bitmapFontSheet", [](const auto& j) { return writeTim(buildBitmapFontSheet(bitmapFontSheetFromJson(j))); }},
        {"strings", [](const auto& j) { return writeStringTable(stringTableFromJson(j)); }},
        {"animations", [](const auto& j) { return writeAnimations(animationsFromJson(j)); }},
        {"model", [](const auto& j) { return writeModel(modelFromJson(j)); }},
        {"level", [](const auto& j) { return writeLevel(levelFromJson(j)); }},
        {"sound", [](const auto& j) { return writeSound(soundFromJson(j)); }},
        {"song", [](const auto& j) { return writeSong(songFromJson(j)); }},
    };
    auto it = writers.find(kind);
    // Kinds match exactly and are case-sensitive; anything not in the table throws.
    if (it == writers.end()) throw std::invalid_argument("unknown file kind " + kind);
    return it->second(d);
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // A bare file name has no parent, so no directory is created for it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The stream is checked once, after the write: an open failure leaves the stream failed and
    // the write does nothing, so this one check reports both cases.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

namespace {

// One manifest's files, then those of the manifests it includes; every disc
// name may appear once in the whole set, so two parts of the data set cannot
// silently overwrite each other's files.
void writeManifestFiles(const std::filesystem::path& manifestPath, const std::filesystem::path& outDir,
                        std::vector<std::filesystem::path>& written, nlohmann::json& layout,
                        std::set<std::string>& names, int depth) {
    // The root is depth 0, so nine levels of manifests are allowed. Manifests that include each
    // other in a cycle end here instead of recursing without end.
    if (depth > 8) throw std::runtime_error(manifestPath.string() + ": manifests include each other too deeply");
    const nlohmann::json manifest = readJson(manifestPath);
    const std::filesystem::path sourceDir = manifestPath.parent_path();
    // Source files are cached per manifest, so several entries naming members of one JSON file
    // parse it once. A file referenced from two manifests is read once for each.
    std::map<std::string, nlohmann::json> sources;

    for (const nlohmann::json& entry : manifest.value("files", nlohmann::json::array())) {
        const std::string name = entry.at("name").get<std::string>();
        const std::string path = entry.at("path").get<std::string>();
        // The name set is shared with every included manifest, so the second use of a name throws,
        // even when the two entries are in different manifests.
        if (!names.insert(name).second)
            throw std::runtime_error(manifestPath.string() + ": disc name " + name + " is listed twice");
        const nlohmann::json& source = entry.at("source");
        // A source that is not a string is taken as the description itself.
        const nlohmann::json* description = &source;
        if (source.is_string()) {
            // "file.json" or "file.json#member"
            const std::string reference = source.get<std::string>();
            // Without '#', substr(0, npos) keeps the whole reference as the file name, and the
            // whole parsed file becomes the description.
            const size_t hash = reference.find('#');
            const std::string file = reference.substr(0, hash);
            auto it = sources.find(file);
            // Map nodes never move when other entries are added, so the pointer taken below stays
            // valid while later entries add more files.
            if (it == sources.end()) it = sources.emplace(file, readJson(sourceDir / file)).first;
            // For "fonts.json#title", the file is fonts.json and the description is its member
            // "title". A missing member makes at() throw.
            description = hash == std::string::npos ? &it->second : &it->second.at(reference.substr(hash + 1));
        }
        WrittenFile file;
        // Errors from converting or writing are prefixed with the disc name. Errors from reading
        // the source file above are not prefixed.
        try {
            file = writeFromJson(entry.at("kind").get<std::string>(), *description);
        } catch (const std::exception& e) {
            throw std::runtime_error(name + ": " + e.what());
        }
        // Only the host path is rewritten; the layout below keeps the path exactly as the manifest
        // gives it.
        const std::filesystem::path hostPath = outDir / CdFileTable::rewriteHostPath(path);
        writeBytes(hostPath, file.bytes);
        written.push_back(hostPath);
        // Layout entries follow the write order: a manifest's own files come before those of its
        // includes.
        layout["files"].push_back({{"name", name}, {"path", path}});
    }
    // Include paths are resolved against the directory of the manifest that names them.
    for (const nlohmann::json& include : manifest.value("includes", nlohmann::json::array()))
        writeManifestFiles(sourceDir / include.get<std::string>(), outDir, written, layout, names, depth + 1);
}

}  // namespace

std::vector<std::filesystem::path> buildDataSet(const std::filesystem::path& manifestPath,
                                                const std::filesystem::path& outDir) {
    // The root manifest is read a second time here only for its layout key; layout keys in
    // included manifests are never read.
    const nlohmann::json manifest = readJson(manifestPath);
    std::vector<std::filesystem::path> written;
    nlohmann::json layout = {{"files", nlohmann::json::array()}};
    std::set<std::string> names;
    writeManifestFiles(manifestPath, outDir, written, layout, names, 0);

    const std::filesystem::path layoutPath = outDir / manifest.value("layout", std::string("assets/cdlayout.json"));
    // The layout is dumped with two-space indentation and a trailing newline.
    const std::string text = layout.dump(2) + "\n";
    writeBytes(layoutPath, std::vector<uint8_t>(text.begin(), text.end()));
    // The layout path is returned last, after every written data file.
    written.push_back(layoutPath);
    return written;
}

}  // namespace datawriter
