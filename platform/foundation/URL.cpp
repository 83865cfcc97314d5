/*
 * Splits URL text into components, builds URL text from plain parts, and converts percent escapes
 * both ways. parse is the one place where components are filled in: make, fileURL and
 * appendingPathComponent encode their input, join it into text and pass that to parse. Components
 * are stored still encoded and decoded when an accessor asks, so splitting is never confused by an
 * escaped delimiter.
 */
#include "platform/foundation/URL.h"

#include <system_error>

namespace foundation {

namespace url {

constexpr std::string_view kSubDelimiters = "!$&'()*+,;=";

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c) { return kSubDelimiters.find(c) != std::string_view::npos; }

// Characters a URL may hold literally (a "%" is checked separately).
bool isURLCharacter(char c) {
    return isUnreserved(c) || isSubDelimiter(c) || std::string_view(":/?#[]@").find(c) != std::string_view::npos;
}

bool isSchemeCharacter(char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; }

bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !isAlpha(scheme.front())) return false;
    for (const char c : scheme) {
        if (!isSchemeCharacter(c)) return false;
    }
    return true;
}

bool hasBrackets(std::string_view text) { return text.find_first_of("[]") != std::string_view::npos; }

// Expects a character that isHex has accepted; anything else yields a meaningless number. 'F'
// gives 15.
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Encodes every byte that is neither unreserved nor in `keep`.
std::string encode(std::string_view text, std::string_view keep) {
    static const char* const hex = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (isUnreserved(c) || keep.find(c) != std::string_view::npos) {
            result += c;
        } else {
            // A plain char may be negative for bytes above 0x7F, which would index outside the
            // digit table. As unsigned, byte 0xC3 gives indexes 12 and 3, hence "%C3".
            const auto byte = static_cast<unsigned char>(c);
            result += '%';
            result += hex[byte >> 4];
            result += hex[byte & 0xf];
        }
    }
    return result;
}

// What a path may hold literally.
constexpr std::string_view kPathKeep = "!$&'()*+,;=:@/";
// What a query item's name or value may hold literally: not "&", "=", "+" or "#".
constexpr std::string_view kQueryItemKeep = "!$'()*,;:@/?";
// What a host may hold literally.
constexpr std::string_view kHostKeep = "!$&'()*+,;=";

// The raw text is returned when an escape is malformed. Components that come from parse have had
// their escapes checked already, and no delimiter can fall inside an escape, so for them the
// decoding succeeds.
std::string decodedOrRaw(std::string_view text) {
    auto decoded = URL::percentDecode(text);
    return decoded ? *decoded : std::string(text);
}

}  // namespace url

// Checks every character first, then cuts components off in a fixed order: fragment and query from
// the end, then scheme and authority from the front. What remains is the path. The later steps
// rely on the earlier cuts having removed text in which their delimiters are ordinary characters.
std::optional<URL> URL::parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // Both digits must lie inside the text: for "%4", i + 2 is 2 and the size is 2, so it
            // is refused before text[2] is read.
            if (i + 2 >= text.size() || !url::isHex(text[i + 1]) || !url::isHex(text[i + 2])) {
                return std::nullopt;
            }
            i += 2;
        } else if (!url::isURLCharacter(text[i])) {
            return std::nullopt;
        }
    }

    URL url;
    url.text_ = std::string(text);
    std::string_view rest = text;

    // The fragment goes first because it may contain "?": in "a#b?c" the fragment is "b?c" and
    // there is no query.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        const std::string_view fragment = rest.substr(hash + 1);
        if (fragment.find('#') != std::string_view::npos || url::hasBrackets(fragment)) return std::nullopt;
        url.fragment_ = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    // The query goes before the scheme and path are looked for, since it may itself contain ":"
    // and "/".
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        const std::string_view query = rest.substr(question + 1);
        if (url::hasBrackets(query)) return std::nullopt;
        url.query_ = std::string(query);
        rest = rest.substr(0, question);
    }

    const auto colon = rest.find(':');
    const auto slash = rest.find('/');
    // In "photos/a:b" the slash is at 6 and the colon at 8, so the colon belongs to the path and
    // the scheme stays empty.
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
        // A colon before the first slash ends the scheme; a relative reference cannot have one
        // in its first segment.
        const std::string_view scheme = rest.substr(0, colon);
        if (!url::isValidScheme(scheme)) return std::nullopt;
        url.scheme_ = std::string(scheme);
        rest = rest.substr(colon + 1);
    }

    if (rest.starts_with("//")) {
        const auto end = rest.find('/', 2);
        // The end is counted from the start of rest, so the two slashes are subtracted: "//host/x"
        // has its end at 6 and an authority of 4 characters. The slash at the end stays in rest
        // and begins the path.
        std::string_view authority = rest.substr(2, end == std::string_view::npos ? rest.npos : end - 2);
        url.authority_ = std::string(authority);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);

        if (const auto at = authority.find('@'); at != std::string_view::npos) {
            const std::string_view user = authority.substr(0, at);
            authority = authority.substr(at + 1);
            // A second "@" is refused here; a literal one in the user part has to be written
            // "%40".
            if (url::hasBrackets(user) || authority.find('@') != std::string_view::npos) return std::nullopt;
            url.user_ = std::string(user);
        }
        std::string_view portText;
        bool hasPort = false;
        // A bracketed host contains colons of its own, so the port is looked for only after the
        // closing bracket. The brackets stay part of host_.
        if (authority.starts_with('[')) {
            const auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            url.host_ = std::string(authority.substr(0, close + 1));
            const std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') return std::nullopt;
                portText = after.substr(1);
                hasPort = true;
            }
            // The outer pair is left out of the check, so only a nested bracket fails, as in
            // "[[::1]".
            if (url::hasBrackets(url.host_.substr(1, url.host_.size() - 2))) return std::nullopt;
        } else {
            const auto portColon = authority.find(':');
            // Without a colon, portColon is npos and substr takes the whole authority.
            url.host_ = std::string(authority.substr(0, portColon));
            if (portColon != std::string_view::npos) {
                portText = authority.substr(portColon + 1);
                hasPort = true;
            }
            if (url::hasBrackets(url.host_)) return std::nullopt;
        }
        // A colon with nothing after it is accepted: port_ stays absent, while authority_ and the
        // text keep the colon.
        if (hasPort && !portText.empty()) {
            int port = 0;
            for (const char c : portText) {
                if (!url::isDigit(c)) return std::nullopt;
                port = port * 10 + (c - '0');
                // Checking after each digit keeps the number small: the largest value the next
                // step can produce is 65535 * 10 + 9, so a long run of digits cannot overflow the
                // int.
                if (port > 65535) return std::nullopt;
            }
            url.port_ = port;
        }
    }
    if (url::hasBrackets(rest)) return std::nullopt;
    url.path_ = std::string(rest);
    return url;
}

// Joins components that are already encoded. An optional that is present but empty still writes
// its delimiter, so "a?" and "a" stay different texts.
std::string URL::compose(const std::string& scheme, const std::optional<std::string>& authority,
                         const std::string& path, const std::optional<std::string>& query,
                         const std::optional<std::string>& fragment) {
    std::string text;
    if (!scheme.empty()) text += scheme + ":";
    if (authority) text += "//" + *authority;
    text += path;
    if (query) text += "?" + *query;
    if (fragment) text += "#" + *fragment;
    return text;
}

// Takes plain text, so a "%" in the input is itself encoded: the path "a%20b" becomes "a%2520b".
// Parts that are already encoded must not be passed here.
std::optional<URL> URL::make(std::string_view scheme, std::optional<std::string_view> host,
                             std::string_view path, const std::vector<QueryItem>& queryItems) {
    if (!scheme.empty() && !url::isValidScheme(scheme)) return std::nullopt;
    std::optional<std::string> authority;
    // ":" and "@" are not kept, so a host cannot bring in a port or a user: "a:80" becomes
    // "a%3A80". Brackets are encoded as well.
    if (host) authority = url::encode(*host, url::kHostKeep);
    std::string encodedPath = url::encode(path, url::kPathKeep);
    if (authority && !encodedPath.empty() && encodedPath.front() != '/') {
        encodedPath.insert(encodedPath.begin(), '/');
    }
    // Without a host, a path starting "//" would read back as a host.
    if (!authority && encodedPath.starts_with("//")) return std::nullopt;
    // Without a scheme, a colon in the first segment would read back as a scheme.
    if (scheme.empty() && !authority) {
        const auto colon = encodedPath.find(':');
        // With no slash, find gives npos, the largest value, so the comparison holds for any
        // colon. "a:b" becomes "a%3Ab", while "x/a:b" is left alone.
        if (colon != std::string::npos && colon < encodedPath.find('/')) {
            encodedPath.replace(colon, 1, "%3A");
        }
    }
    std::optional<std::string> query;
    if (!queryItems.empty()) {
        std::string joined;
        for (const QueryItem& item : queryItems) {
            if (!joined.empty()) joined += '&';
            joined += url::encode(item.name, url::kQueryItemKeep);
            // An absent value writes "a" and an empty one writes "a=". queryItems reads the two
            // back as different items.
            if (item.value) joined += "=" + url::encode(*item.value, url::kQueryItemKeep);
        }
        query = std::move(joined);
    }
    // Going through parse fills in the components.
    return parse(compose(std::string(scheme), authority, encodedPath, query, std::nullopt));
}

URL URL::fileURL(const std::filesystem::path& path, bool isDirectory) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When the current directory cannot be determined, the path is used as given, and the next
    // steps still put a "/" before it.
    if (error) absolute = path;
    std::string encoded = url::encode(absolute.generic_string(), url::kPathKeep);
    if (encoded.empty() || encoded.front() != '/') encoded.insert(encoded.begin(), '/');
    // The leading slash has been ensured above, so there is a last character to look at. The root,
    // already "/", gets no second slash.
    if (isDirectory && encoded.back() != '/') encoded += '/';
    // Everything outside the kept characters is encoded, so this always parses.
    return *parse("file://" + encoded);
}

std::optional<std::string> URL::user() const {
    if (!user_) return std::nullopt;
    return url::decodedOrRaw(*user_);
}

std::optional<std::string> URL::host() const {
    if (!authority_) return std::nullopt;
    return url::decodedOrRaw(host_);
}

std::string URL::path() const { return url::decodedOrRaw(path_); }

std::optional<std::string> URL::fragment() const {
    if (!fragment_) return std::nullopt;
    return url::decodedOrRaw(*fragment_);
}

// Splits at "&" before decoding, so "%26" inside a value does not end the item. Only the first "="
// separates: "k=a=b" has the value "a=b". Empty parts are skipped, so "a=1&&b" gives two items,
// the second without a value.
std::vector<URL::QueryItem> URL::queryItems() const {
    std::vector<QueryItem> items;
    if (!query_) return items;
    std::string_view rest = *query_;
    while (true) {
        const auto amp = rest.find('&');
        const std::string_view part = rest.substr(0, amp);
        if (!part.empty()) {
            const auto equals = part.find('=');
            QueryItem item{url::decodedOrRaw(part.substr(0, equals)), std::nullopt};
            if (equals != std::string_view::npos) item.value = url::decodedOrRaw(part.substr(equals + 1));
            items.push_back(std::move(item));
        }
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return items;
}

bool URL::isFileURL() const {
    if (scheme_.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        // Setting bit 0x20 turns an ASCII capital into its small letter, so "FILE" matches too.
        if ((scheme_[i] | 0x20) != "file"[i]) return false;
    }
    return true;
}

std::string URL::lastPathComponent() const {
    std::string decoded = path();
    while (decoded.size() > 1 && decoded.back() == '/') decoded.pop_back();
    if (decoded == "/") return decoded;
    const auto slash = decoded.rfind('/');
    return slash == std::string::npos ? decoded : decoded.substr(slash + 1);
}

// A dot at the start or the end does not begin an extension: ".profile" and "photo." give "",
// while "a.tar.gz" gives "gz".
std::string URL::pathExtension() const {
    const std::string last = lastPathComponent();
    const auto dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) return {};
    return last.substr(dot + 1);
}

// Only the added text is encoded; the existing path is already in encoded form. Slashes inside the
// component are kept, so "a/b" adds two levels. Query and fragment carry over, and if the new text
// does not parse, the URL comes back unchanged.
URL URL::appendingPathComponent(std::string_view component) const {
    std::string newPath = path_;
    std::string_view added = component;
    while (added.starts_with('/')) added.remove_prefix(1);
    if (newPath.empty() && authority_) newPath = "/";
    if (!newPath.empty() && newPath.back() != '/' && !added.empty()) newPath += '/';
    newPath += url::encode(added, url::kPathKeep);
    if (auto result = parse(compose(scheme_, authority_, newPath, query_, fragment_))) return *result;
    return *this;
}

// Nothing extra is kept, so even "/" is encoded, as "%2F".
std::string URL::percentEncode(std::string_view text) { return url::encode(text, {}); }

std::optional<std::string> URL::percentDecode(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        if (i + 2 >= text.size() || !url::isHex(text[i + 1]) || !url::isHex(text[i + 2])) return std::nullopt;
        // "%2F" gives 2 * 16 + 15 = 47, which is "/". The result may hold any byte, so it need not
        // be valid UTF-8.
        result += static_cast<char>(url::hexValue(text[i + 1]) * 16 + url::hexValue(text[i + 2]));
        i += 2;
    }
    return result;
}

}  // namespace foundation
