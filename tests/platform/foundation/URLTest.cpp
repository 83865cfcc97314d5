/*
 * Checks splitting a URL into decoded parts, building one from raw parts, and the helpers for
 * files, queries and percent escapes. Parsing is strict and gives an empty result for malformed
 * text, while the parsed URL keeps its original string. Building works the other way: it escapes
 * whatever would be taken for a delimiter, so parts survive the round trip.
 */
#include "platform/foundation/URL.h"

#include <gtest/gtest.h>

namespace url_tests {

using foundation::URL;

namespace {

struct ParseCase {
    const char* text;
    const char* scheme;
    std::optional<std::string> host;
    std::optional<int> port;
    const char* path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

TEST(URLTest, ParsesComponents) {
    // The text is split before escapes are decoded, so %23 in a path becomes a plain # and does
    // not start a fragment. User names are left out of the host, a colon with no digits gives no
    // port, and a bare word is a relative path.
    const ParseCase cases[] = {
        {"orvela://capturePhoto", "orvela", "capturePhoto", std::nullopt, "", std::nullopt, std::nullopt},
        {"https://user@example.com:8080/a/b%20c.jpg?x=1&y#top", "https", "example.com", 8080,
         "/a/b c.jpg", "x=1&y", "top"},
        {"file:///tmp/photo%231.jpg", "file", "", std::nullopt, "/tmp/photo#1.jpg", std::nullopt,
         std::nullopt},
        {"mailto:someone@example.com", "mailto", std::nullopt, std::nullopt, "someone@example.com",
         std::nullopt, std::nullopt},
        {"http://[::1]:80/", "http", "[::1]", 80, "/", std::nullopt, std::nullopt},
        {"http://host:/", "http", "host", std::nullopt, "/", std::nullopt, std::nullopt},
        {"photos/1.jpg", "", std::nullopt, std::nullopt, "photos/1.jpg", std::nullopt, std::nullopt},
        {"FocusScreen", "", std::nullopt, std::nullopt, "FocusScreen", std::nullopt, std::nullopt},
        {"?only=query", "", std::nullopt, std::nullopt, "", "only=query", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = URL::parse(c.text);
        ASSERT_TRUE(url);
        // The string comes back exactly as given, with its escapes and user name, even though
        // path() is decoded.
        EXPECT_EQ(url->string(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->fragment(), c.fragment);
    }
}

TEST(URLTest, RejectsBadStrings) {
    // Nothing is repaired on the way in: a space or a non-ASCII byte must already be escaped.
    // 99999 is refused because a port ends at 65535.
    const char* bad[] = {
        "",
        "http://exa mple.com/",      // space
        "orvela://caf\xc3\xa9",      // non-ASCII
        "http://host/%zz",           // malformed escape
        "http://host/%4",            // truncated escape
        "http://host/100%",          // lone percent
        "http://[::1/path",          // unclosed IPv6 host
        "http://host:80a/",          // non-numeric port
        "http://host:99999/",        // port out of range
        "http://host/a[1]",          // brackets outside the host
        "http://host/#a#b",          // two fragments
        "1abc:foo",                  // scheme must start with a letter
        "http://a\"b",               // quote
        "http://host/\tpath",        // control character
        "http://a@b@c/",             // two user separators
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(URL::parse(text));
    }
}

TEST(URLTest, QueryItemsAreDecodedAndKeepPlus) {
    const auto url = URL::parse("rederezo://edit_asset?id=A%2FB%26C&source=orvela&flag&&empty=&a+b=1+2");
    ASSERT_TRUE(url);
    // Items are split at & and = before decoding, so the escaped & stays inside "A/B&C". A name
    // without = has no value, "empty=" has an empty one, and the gap between the two & signs
    // yields no item. A plus sign stays a plus and does not turn into a space.
    const std::vector<URL::QueryItem> expected = {
        {"id", "A/B&C"}, {"source", "orvela"}, {"flag", std::nullopt}, {"empty", ""}, {"a+b", "1+2"}};
    EXPECT_EQ(url->queryItems(), expected);
    EXPECT_TRUE(URL::parse("orvela://x")->queryItems().empty());
}

TEST(URLTest, MakeEncodesComponentsAndRoundTrips) {
    const std::vector<URL::QueryItem> items = {{"id", "3F2/L0/001 & more=yes"}, {"source", "orvela"}};
    const auto url = URL::make("rederezo", "edit_asset", "", items);
    ASSERT_TRUE(url);
    // The space, & and = inside the value are escaped, since a bare & would split it into two
    // items. The slash may stand as it is in a query.
    EXPECT_EQ(url->string(), "rederezo://edit_asset?id=3F2/L0/001%20%26%20more%3Dyes&source=orvela");
    EXPECT_EQ(url->queryItems(), items);

    const auto withPath = URL::make("https", "example.com", "a b/c#d");
    ASSERT_TRUE(withPath);
    EXPECT_EQ(withPath->string(), "https://example.com/a%20b/c%23d");
    // The path was given without a leading slash; one is added because a host comes before it. Its
    // # was escaped, or the rest would have become a fragment.
    EXPECT_EQ(withPath->path(), "/a b/c#d");

    EXPECT_FALSE(URL::make("1bad", "host", ""));
    // With no host, a path starting with two slashes would be read back as a host, so it is
    // refused.
    EXPECT_FALSE(URL::make("x", std::nullopt, "//looks/like/host"));
}

TEST(URLTest, FileURLs) {
    // Takes a plain file path, not URL text, so the # is part of the name and gets escaped.
    const URL file = URL::fileURL("/var/photos/My Photo #1.heic");
    EXPECT_EQ(file.string(), "file:///var/photos/My%20Photo%20%231.heic");
    EXPECT_TRUE(file.isFileURL());
    EXPECT_EQ(file.path(), "/var/photos/My Photo #1.heic");
    EXPECT_EQ(file.lastPathComponent(), "My Photo #1.heic");
    EXPECT_EQ(file.pathExtension(), "heic");

    // The second argument marks a directory, which adds the trailing slash.
    EXPECT_EQ(URL::fileURL("/var/photos", true).string(), "file:///var/photos/");
    EXPECT_EQ(URL::fileURL("/var/photos", true).appendingPathComponent("a b.jpg").path(),
              "/var/photos/a b.jpg");
    // Appending puts in a slash when the base lacks one and does not double it when the base has
    // one, as the previous check shows.
    EXPECT_EQ(URL::fileURL("/var/photos").appendingPathComponent("x").string(),
              "file:///var/photos/x");
    // A relative path is made absolute; only the leading slash is checked.
    EXPECT_EQ(URL::fileURL("relative/file.txt").path().front(), '/');
    // The scheme is compared without regard to case.
    EXPECT_TRUE(URL::parse("FILE:///x")->isFileURL());
    EXPECT_FALSE(URL::parse("https://x/y.jpg")->isFileURL());
    // A leading dot marks a hidden file and does not start an extension.
    EXPECT_EQ(URL::parse("https://x/.hidden")->pathExtension(), "");
    EXPECT_EQ(URL::parse("https://x/")->lastPathComponent(), "/");
}

TEST(URLTest, PercentEncoding) {
    // Unlike the path and query building above, this escapes the slash too. The ü is encoded by
    // its two UTF-8 bytes, C3 and BC, while ~ needs no escape.
    EXPECT_EQ(URL::percentEncode("a b/ü~"), "a%20b%2F%C3%BC~");
    EXPECT_EQ(URL::percentDecode("a%20b%2F%C3%BC+"), "a b/ü+");
    // An escape needs two hex digits: G is not one, and the text below ends after the first.
    EXPECT_FALSE(URL::percentDecode("%G0"));
    EXPECT_FALSE(URL::percentDecode("abc%2"));
}

}  // namespace

}  // namespace url_tests
