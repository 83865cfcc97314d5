/*
 * Turns a dictionary of settings into JSON text and back, and keeps that text in one file that is
 * replaced as a whole. Saving runs writeDictionary and writeValue into a string, which goes to a
 * temporary file, is flushed and is then renamed into place. Loading checks the file's kind and
 * size, parses it and passes the members that hold a tag through untag; when a step fails, the
 * file is renamed out of the way and the suite starts empty. The writing and the untagging halves
 * must change together, because what writeValue tags has to be rebuilt by fromTagged.
 */
#include "platform/defaults/SuiteFile.h"

#include "platform/foundation/JsonReader.h"
#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace defaults {

namespace suite_file {

using Json = nlohmann::ordered_json;
using foundation::Value;
using foundation::ValueDictionary;

// These names are part of the file format: after a rename here, files already written fail with
// "unknown tag" and are moved aside whole. The leading "$" is what writeValue, holdsTag and untag
// test for, so a new tag needs it too.
constexpr const char* kBytesTag = "$bytes";
constexpr const char* kDateTag = "$date";
constexpr const char* kDoubleTag = "$double";
constexpr const char* kStringTag = "$string";
constexpr const char* kDictionaryTag = "$dictionary";

// The position of a character is its six-bit value; base64Digit is the inverse and has to agree
// with this order.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs up to three bytes into 24 bits and writes them as four six-bit digits. Bytes missing at
// the end count as 0 and their digits become "=": the single byte 0x4D gives the chunk 0x4D0000,
// the digits 19 and 16, and so "TQ==".
std::string base64Encode(const unsigned char* data, std::size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t left = size - i;
        const unsigned chunk = (static_cast<unsigned>(data[i]) << 16) |
                               (left > 1 ? static_cast<unsigned>(data[i + 1]) << 8 : 0U) |
                               (left > 2 ? static_cast<unsigned>(data[i + 2]) : 0U);
        out += kBase64Alphabet[(chunk >> 18) & 63];
        out += kBase64Alphabet[(chunk >> 12) & 63];
        out += left > 1 ? kBase64Alphabet[(chunk >> 6) & 63] : '=';
        out += left > 2 ? kBase64Alphabet[chunk & 63] : '=';
    }
    return out;
}

// Gives -1 for anything outside the alphabet, "=" included, which is how base64Decode refuses
// padding in a place where it expects a digit.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict: padded to a multiple of four, padding only at the end.
std::optional<std::vector<unsigned char>> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Only the last group may be padded. In earlier groups the count stays 0, so a "=" there
        // reaches base64Digit and fails the decode.
        const std::size_t padding = last ? static_cast<std::size_t>(text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        // A "=" in third place followed by something else, as in "TQ=A".
        if (padding == 1 && text[i + 2] == '=') {
            return std::nullopt;
        }
        unsigned chunk = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            int digit = 0;
            // Padded places add six zero bits, so the chunk always ends up 24 bits wide and the
            // shifts below hold for every group. "TQ==" gives 0x4D0000 again, and with a padding
            // of 2 only its top byte is kept.
            if (j < 4 - padding) {
                digit = base64Digit(text[i + j]);
                if (digit < 0) {
                    return std::nullopt;
                }
            }
            chunk = (chunk << 6) | static_cast<unsigned>(digit);
        }
        out.push_back(static_cast<unsigned char>(chunk >> 16));
        if (padding < 2) out.push_back(static_cast<unsigned char>((chunk >> 8) & 0xff));
        if (padding < 1) out.push_back(static_cast<unsigned char>(chunk & 0xff));
    }
    return out;
}

// Decides whether a string can be written as plain JSON text or needs the $string tag. The lead
// byte gives the sequence's length, its first payload bits and the smallest code point that needs
// that length; each following byte adds six bits.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2, code = lead & 0x1f, minimum = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3, code = lead & 0x0f, minimum = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t j = 1; j < length; ++j) {
            const auto next = static_cast<unsigned char>(text[i + j]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3f);
        }
        // Refuses overlong forms, code points beyond Unicode and UTF-16 surrogates. The bytes C0
        // 80 decode to 0, below the minimum of 0x80 for two bytes; F4 90 80 80 decodes to
        // 0x110000, above the last code point.
        if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

// JSON text of a number or string, as the JSON library writes it (shortest round trip, escapes).
// Text that is not valid UTF-8 (only keys can be) is written with replacement characters.
std::string jsonText(const Json& scalar) { return scalar.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A size as a person reads it: "10.0 MB".
std::string megabytes(std::uintmax_t bytes) {
    // The largest 64-bit size prints as "17592186044416.0 MB", 19 characters, so the buffer has
    // room for every input.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// JSON has no literal for these numbers. numberFromValue reads the same three names back, so the
// two must stay in step.
std::string nonFiniteName(double number) { return std::isnan(number) ? "nan" : (number > 0 ? "inf" : "-inf"); }

// Reads the content of both $date and $double, so a date with infinite seconds also survives a
// round trip. Other text gives nullopt, which fromTagged turns into a failure.
std::optional<double> numberFromValue(const Value& value) {
    if (value.type() == Value::Type::Int || value.type() == Value::Type::Double) return value.doubleValue();
    if (const auto* text = value.ifString()) {
        if (*text == "nan") return std::numeric_limits<double>::quiet_NaN();
        if (*text == "inf") return std::numeric_limits<double>::infinity();
        if (*text == "-inf") return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

// The content is appended as it is and must already be JSON text: strings have to go through
// jsonText first.
void writeTagged(const char* tag, const std::string& content, std::string& out) {
    out += '{';
    out += jsonText(tag);
    out += ':';
    out += content;
    out += '}';
}

void writeValue(const Value& value, std::string& out);

// Writes the members without asking whether the dictionary could be taken for a tag; that test
// belongs to writeValue. Calling this directly is right only where the reader expects a plain
// object: at the top level and inside $dictionary.
void writeDictionary(const ValueDictionary& dictionary, std::string& out) {
    out += '{';
    bool first = true;
    for (const auto& [key, member] : dictionary) {
        if (!first) out += ',';
        first = false;
        out += jsonText(Json(key));
        out += ':';
        writeValue(member, out);
    }
    out += '}';
}

// Compact, in the order of the keys.
void writeValue(const Value& value, std::string& out) {
    switch (value.type()) {
        case Value::Type::Null: out += "null"; return;
        case Value::Type::Bool: out += *value.boolValue() ? "true" : "false"; return;
        case Value::Type::Int: out += std::to_string(*value.intValue()); return;
        case Value::Type::Double: {
            const double number = *value.doubleValue();
            if (std::isfinite(number)) {
                // The library writes a whole double with a fraction, 5.0 and not 5, so its text
                // differs from that of an Int.
                out += jsonText(Json(number));
            } else {
                writeTagged(kDoubleTag, jsonText(Json(nonFiniteName(number))), out);
            }
            return;
        }
        case Value::Type::String: {
            const std::string& text = *value.ifString();
            // Checked first because jsonText would put replacement characters in place of bad
            // bytes and lose the original text.
            if (isValidUtf8(text)) {
                out += jsonText(Json(text));
            } else {
                writeTagged(kStringTag,
                            jsonText(Json(base64Encode(reinterpret_cast<const unsigned char*>(text.data()), text.size()))),
                            out);
            }
            return;
        }
        case Value::Type::Data: {
            const foundation::Bytes& bytes = *value.ifBytes();
            writeTagged(kBytesTag, jsonText(Json(base64Encode(bytes.data(), bytes.size()))), out);
            return;
        }
        case Value::Type::Date: {
            const double seconds = value.dateValue()->timeIntervalSince1970();
            writeTagged(kDateTag, jsonText(std::isfinite(seconds) ? Json(seconds) : Json(nonFiniteName(seconds))), out);
            return;
        }
        case Value::Type::Array: {
            out += '[';
            bool first = true;
            for (const Value& element : *value.ifArray()) {
                if (!first) out += ',';
                first = false;
                writeValue(element, out);
            }
            out += ']';
            return;
        }
        case Value::Type::Dictionary: {
            const ValueDictionary& dictionary = *value.ifDictionary();
            // Any key starting with "$" counts, not just the known tags, since untag fails on a
            // tag it does not know. A dictionary {"$date": 5} is written as
            // {"$dictionary":{"$date":5}} and comes back as a dictionary instead of a date.
            if (dictionary.size() == 1 && dictionary.begin()->first.starts_with('$')) {
                std::string inner;
                writeDictionary(dictionary, inner);
                writeTagged(kDictionaryTag, inner, out);
            } else {
                writeDictionary(dictionary, out);
            }
            return;
        }
    }
    // Reached only when type() matches none of the cases; writing null keeps the surrounding JSON
    // well formed.
    out += "null";
}

foundation::Result<Value> untag(Value value);

// Untags the members but never takes the dictionary itself for a tag. fromTagged relies on this
// for $dictionary, whose content looks just like one. The first member that fails ends the whole
// conversion.
foundation::Result<ValueDictionary> untagDictionary(ValueDictionary dictionary) {
    ValueDictionary result;
    for (const auto& [key, member] : dictionary) {
        auto untagged = untag(member);
        if (!untagged) return untagged.failure();
        result.set(key, std::move(untagged).value());
    }
    return result;
}

// Rebuilds one value from its tag and raw content. Content of the wrong kind and unknown tags are
// failures, not values passed through, and the error text ends up in the log as the reason the
// file was moved aside.
foundation::Result<Value> fromTagged(const std::string& tag, const Value& content) {
    if (tag == kBytesTag || tag == kStringTag) {
        const auto* text = content.ifString();
        if (!text) return foundation::fail(tag + " holds no text");
        auto bytes = base64Decode(*text);
        if (!bytes) return foundation::fail(tag + " holds malformed base64");
        if (tag == kStringTag) {
            // The bytes are taken over unchecked, as this tag exists for text that is not valid
            // UTF-8.
            return Value(std::string(bytes->begin(), bytes->end()));
        }
        return Value(foundation::Bytes(bytes->begin(), bytes->end()));
    }
    if (tag == kDateTag || tag == kDoubleTag) {
        const auto number = numberFromValue(content);
        if (!number) return foundation::fail(tag + " holds no number");
        return tag == kDateTag ? Value(foundation::Date(*number)) : Value(*number);
    }
    if (tag == kDictionaryTag) {
        const auto* inner = content.ifDictionary();
        if (!inner) return foundation::fail(tag + " holds no object");
        auto untagged = untagDictionary(*inner);
        if (!untagged) return untagged.failure();
        return Value(std::move(untagged).value());
    }
    return foundation::fail("unknown tag " + tag);
}

// Whether a tag is anywhere inside: a one-member object whose key starts with "$".
bool holdsTag(const Value& value) {
    if (const auto* array = value.ifArray()) {
        for (const Value& element : *array) {
            if (holdsTag(element)) return true;
        }
        return false;
    }
    if (const auto* dictionary = value.ifDictionary()) {
        // Matches the condition in untag and writeValue; if the three differed, decode could skip
        // a member that needs rebuilding.
        if (dictionary->size() == 1 && dictionary->begin()->first.starts_with('$')) return true;
        for (const auto& [key, member] : *dictionary) {
            if (holdsTag(member)) return true;
        }
    }
    return false;
}

// The values that JSON cannot hold, back from their tags.
foundation::Result<Value> untag(Value value) {
    if (auto* array = value.ifArray()) {
        for (Value& element : *array) {
            // The element is moved out and then filled again. On a failure the partly emptied
            // array is dropped along with value, so nobody sees it.
            auto untagged = untag(std::move(element));
            if (!untagged) return untagged.failure();
            element = std::move(untagged).value();
        }
        return value;
    }
    if (const auto* dictionary = value.ifDictionary()) {
        if (dictionary->size() == 1 && dictionary->begin()->first.starts_with('$')) {
            // The content is handed over before anything inside it is untagged, so that fromTagged
            // can treat the object in $dictionary as plain.
            return fromTagged(dictionary->begin()->first, dictionary->begin()->second);
        }
        auto untagged = untagDictionary(*dictionary);
        if (!untagged) return untagged.failure();
        return Value(std::move(untagged).value());
    }
    return value;
}

// Reads errno, so it has to run before any further system call, such as close or unlink, that may
// overwrite it.
std::string errnoText() {
    return std::strerror(errno);
}

// A write may take only part of the text, so the loop carries on from where the last one stopped.
// An interrupted call is repeated; any other error returns false with errno still set for the
// caller's message.
bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(fd, text.data() + written, text.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// Called after the rename has succeeded. Failures are ignored, so they do not turn a finished save
// into a failed one.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // Makes the rename itself durable; some file systems cannot, and the file is whole anyway.
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace suite_file

SuiteFile::SuiteFile(std::filesystem::path path) : path_(std::move(path)) {}

// The top level is written as a plain object even if its only key starts with "$". decode matches
// this by looking for tags in the members only.
std::string SuiteFile::encode(const foundation::ValueDictionary& values) {
    std::string text;
    suite_file::writeDictionary(values, text);
    return text + "\n";
}

foundation::Result<foundation::ValueDictionary> SuiteFile::decode(std::string_view text) {
    auto json = foundation::JsonReader::read(text);
    if (!json) {
        // Too deep to be a suite of settings; anything else is simply not JSON.
        const std::string& reason = json.error();
        // rfind with position 0 is a prefix test. It depends on the wording of JsonReader's error
        // for deep nesting, which has to go on starting with "nested".
        return foundation::fail(reason.rfind("nested", 0) == 0 ? reason : "not valid JSON");
    }
    auto* object = json->ifDictionary();
    if (!object) return foundation::fail("not a JSON object");
    // Only the members that hold a tag are rebuilt; the rest stay as read.
    for (const auto& [key, member] : *object) {
        // One bad tag fails the whole suite, not just its key. The assignment below replaces the
        // value of a key that is already there and adds none, so the loop can go on over the same
        // dictionary.
        if (!suite_file::holdsTag(member)) continue;
        auto untagged = suite_file::untag(member);
        if (!untagged) return untagged.failure();
        *object->find(key) = std::move(untagged).value();
    }
    return std::move(*object);
}

// Never reports failure to the caller: apart from a missing file, each problem goes through
// moveAside, so the next save does not overwrite the unusable file if the rename worked.
foundation::ValueDictionary SuiteFile::load() const {
    removeStaleTemporaries();
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        // Only a missing file counts as a normal first start; other errors, such as a denied
        // folder, are logged.
        if (errno == ENOENT) {
            return {};
        }
        moveAside("it could not be examined: " + suite_file::errnoText());
        return {};
    }
    // Tested before opening, since reading a pipe, for example, could block.
    if (!S_ISREG(info.st_mode)) {
        moveAside("not a regular file");
        return {};
    }
    // A file of exactly 2097152 bytes is still read; one byte more and it is moved aside without
    // being loaded into memory.
    if (static_cast<std::uintmax_t>(info.st_size) > kMostBytes) {
        moveAside("it is too large to be settings: " + suite_file::megabytes(static_cast<std::uintmax_t>(info.st_size)) +
                  ", at most " + suite_file::megabytes(kMostBytes));
        return {};
    }
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream contents;
    if (in) {
        contents << in.rdbuf();
    }
    if (!in || in.bad()) {
        moveAside("it could not be read");
        return {};
    }
    auto values = decode(contents.str());
    if (!values) {
        moveAside(values.error());
        return {};
    }
    return std::move(values).value();
}

// Picks the first free name, "x.json.corrupt", then "x.json.corrupt.2", ".3" and so on, because a
// rename onto an existing file would replace an earlier copy.
void SuiteFile::moveAside(const std::string& reason) const {
    std::filesystem::path target = path_.string() + ".corrupt";
    std::error_code status;
    // symlink_status does not follow links, so a link that leads nowhere still counts as a taken
    // name.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, status)); ++n) {
        target = path_.string() + ".corrupt." + std::to_string(n);
    }
    std::filesystem::rename(path_, target, status);
    if (status) {
        foundation::logMessage(foundation::LogLevel::Error,
                               "settings file " + path_.string() + " is unusable (" + reason +
                                   ") and could not be moved aside (" + status.message() + "); starting empty");
        return;
    }
    foundation::logMessage(foundation::LogLevel::Warning, "settings file " + path_.string() + " is unusable (" +
                                                              reason + "); moved it to " + target.string() +
                                                              " and starting empty");
}

// Matches the names that save() builds: for "x.json" whatever starts with "x.json.tmp.". A save to
// the same path must not be running meanwhile, or its temporary file would be removed before the
// rename.
void SuiteFile::removeStaleTemporaries() const {
    const std::string prefix = path_.filename().string() + ".tmp.";
    std::error_code status;
    for (std::filesystem::directory_iterator it(path_.parent_path(), status), end; !status && it != end;
         it.increment(status)) {
        if (it->path().filename().string().starts_with(prefix)) {
            // A file that cannot be removed is passed over; the separate error code keeps that
            // from ending the loop.
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

bool SuiteFile::save(const foundation::ValueDictionary& values) const {
    const std::string text = encode(values);
    const std::filesystem::path folder = path_.parent_path();
    auto fail = [this](const std::string& what) {
        foundation::logMessage(foundation::LogLevel::Error,
                               "could not save settings file " + path_.string() + ": " + what);
        return false;
    };

    std::error_code status;
    std::filesystem::create_directories(folder, status);
    if (status) {
        return fail("cannot make folder " + folder.string() + " (" + status.message() + ")");
    }
    // In the same folder because rename replaces a file atomically only within one file system.
    // mkstemp overwrites the six X's in place, so from then on name holds the real path.
    std::string name = path_.string() + ".tmp.XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return fail("cannot make a temporary file (" + suite_file::errnoText() + ")");
    }
    // For failures while the descriptor is still open. The reason is built first, as close and
    // unlink can change errno.
    auto discard = [&name, fd, &fail](const std::string& what) {
        const std::string reason = what + " (" + suite_file::errnoText() + ")";
        ::close(fd);
        ::unlink(name.c_str());
        return fail(reason);
    };
    if (!suite_file::writeAll(fd, text)) {
        return discard("cannot write " + name);
    }
    // Must come before the rename: otherwise a crash could leave the new name pointing at contents
    // that never reached the disk.
    if (::fsync(fd) != 0) {
        return discard("cannot flush " + name);
    }
    // Does not use discard, which would close the descriptor a second time; by then its number
    // could belong to another file.
    if (::close(fd) != 0) {
        const std::string reason = "cannot close " + name + " (" + suite_file::errnoText() + ")";
        ::unlink(name.c_str());
        return fail(reason);
    }
    if (::rename(name.c_str(), path_.c_str()) != 0) {
        const std::string reason = "cannot rename " + name + " (" + suite_file::errnoText() + ")";
        ::unlink(name.c_str());
        return fail(reason);
    }
    suite_file::syncFolder(folder);
    return true;
}

}  // namespace defaults
