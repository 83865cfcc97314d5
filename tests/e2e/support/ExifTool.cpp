/*
 * Runs exiftool once over a list of files, splits what it prints into one text per file, and cuts
 * each text into tags and values. For a single file the result is keyed by the path passed in, for
 * several by the path exiftool prints in its heading.
 */
#include "tests/e2e/support/ExifTool.h"

#include "tests/e2e/support/ProcessFixtures.h"

#include <sstream>

namespace fs = std::filesystem;

namespace e2e {

ExifTags exifTagsIn(const std::string& output) {
    ExifTags tags;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Only the first ": " splits, so "Model: A: B" gives "Model" the value "A: B"; a repeated
        // tag keeps its last value.
        const auto colon = line.find(": ");
        if (colon != std::string::npos) tags[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return tags;
}

std::map<fs::path, std::string> exiftoolOutputs(const std::vector<fs::path>& files, const std::string& options) {
    std::map<fs::path, std::string> outputs;
    if (files.empty()) return outputs;
    std::string arguments = options;
    for (const auto& file : files) arguments += " " + file.string();
    // Its own folder for the call's output, beside the first file.
    const auto folder = files.front().parent_path() / "exiftool";
    fs::create_directories(folder);
    const auto result = runProgram("exiftool", arguments, folder);
    // A single file gets no heading, so the whole output is its own.
    if (files.size() == 1) {
        outputs[files.front()] = result.output;
        return outputs;
    }
    // With several files exiftool heads each file's lines with "======== FILE" and ends with the
    // counts of the files read and written, indented.
    std::istringstream lines(result.output);
    // Points into the map, whose entries stay put as others are added; lines before the first
    // heading are dropped.
    std::string* current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("======== ", 0) == 0) {
            current = &outputs[fs::path(line.substr(9))];
        } else if (current && !(line.rfind("    ", 0) == 0 && line.find(" files ") != std::string::npos)) {
            *current += line + "\n";
        }
    }
    return outputs;
}

std::map<fs::path, ExifTags> exiftoolTags(const std::vector<fs::path>& files, const std::string& tags) {
    std::map<fs::path, ExifTags> values;
    for (const auto& [file, output] : exiftoolOutputs(files, "-S -n " + tags)) values[file] = exifTagsIn(output);
    return values;
}

}  // namespace e2e
