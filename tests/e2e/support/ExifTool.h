// Reading files' tags with exiftool, an outside reader the runs check their files with. exiftool
// is a Perl program whose start-up costs far more than reading a file's tags: the files of a
// check are read in one call.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// Tag names and their values, as exiftool's -S prints them ("Tag: value" lines).
using ExifTags = std::map<std::string, std::string>;

ExifTags exifTagsIn(const std::string& output);

// What exiftool prints of each of the files with the options, in one call. A file it could not
// read has no entry or an empty one.
std::map<std::filesystem::path, std::string> exiftoolOutputs(const std::vector<std::filesystem::path>& files,
                                                             const std::string& options);

// The tags asked for ("-Model -ISO"), as numbers (-n), of each of the files, in one call.
std::map<std::filesystem::path, ExifTags> exiftoolTags(const std::vector<std::filesystem::path>& files,
                                                       const std::string& tags);

}  // namespace e2e
