// A URL in the generic form scheme://user@host:port/path?query#fragment, file URLs included.
//
// parse accepts absolute URLs ("orvela://capturePhoto") and relative references ("photos/1.jpg")
// made of the characters a URL may hold; anything else (spaces, non-ASCII, a lone "%", brackets
// outside an IPv6 host, a non-numeric port) gives nothing. The text is kept as given, and the
// components are read from it: the path, host, query items and fragment come back
// percent-decoded.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

class URL {
public:
    struct QueryItem {
        std::string name;
        std::optional<std::string> value;  // absent for an item written without "="
        bool operator==(const QueryItem&) const = default;
    };

    static std::optional<URL> parse(std::string_view text);

    // Builds a URL from plain components, percent-encoding them. The host is absent for URLs
    // such as "mailto:x"; a path that must start with "/" gets one. nullopt when the scheme is
    // not a valid scheme or the parts do not make a URL.
    static std::optional<URL> make(std::string_view scheme, std::optional<std::string_view> host,
                                   std::string_view path,
                                   const std::vector<QueryItem>& queryItems = {});

    // "file:///absolute/path" for a path of the file system; a relative path is taken from the
    // current directory. A directory's URL ends with "/".
    static URL fileURL(const std::filesystem::path& path, bool isDirectory = false);

    const std::string& string() const { return text_; }
    const std::string& scheme() const { return scheme_; }  // empty for a relative reference
    std::optional<std::string> user() const;
    std::optional<std::string> host() const;  // absent without "//"
    std::optional<int> port() const { return port_; }
    std::string path() const;
    const std::string& encodedPath() const { return path_; }
    std::optional<std::string> query() const { return query_; }  // as written, still encoded
    std::vector<QueryItem> queryItems() const;
    std::optional<std::string> fragment() const;

    bool isFileURL() const;
    // The last component of the path ("photo.jpg"), "/" for the root, "" for no path.
    std::string lastPathComponent() const;
    // The extension of the last component without its dot ("jpg"), or "".
    std::string pathExtension() const;
    // The same URL with one more path component, separated by a single "/".
    URL appendingPathComponent(std::string_view component) const;

    // Percent-encodes every byte except letters, digits and "-._~".
    static std::string percentEncode(std::string_view text);
    // Decodes %XX escapes; nullopt when an escape is malformed. "+" stays "+".
    static std::optional<std::string> percentDecode(std::string_view text);

    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    URL() = default;
    static std::string compose(const std::string& scheme, const std::optional<std::string>& authority,
                               const std::string& path, const std::optional<std::string>& query,
                               const std::optional<std::string>& fragment);

    std::string text_;
    std::string scheme_;
    std::optional<std::string> authority_;
    std::optional<std::string> user_;
    std::string host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace foundation
