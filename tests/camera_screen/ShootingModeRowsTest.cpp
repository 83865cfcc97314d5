// The quick-settings panel's rows from the camera's capability flags, the format a row stands
// for, and the format restored when a shooting mode is chosen.
#include "camera_screen/ShootingModeVC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace shooting_mode_rows_tests {
namespace {

using Tile = QuickSettingsTileViewType;
using Caps = ShootingModeVC::Capabilities;
using F = FileFormat;
using M = ShootingMode;

// Checks the static functions of ShootingModeVC that turn camera capabilities into rows, tiles
// into modes and formats, and a stored number back into a format. No screen is started: the
// capabilities go in as a plain argument. The first test walks through all 256 combinations of the
// eight flags, which are unpacked here from a number, lowest bit into the first declared field,
// and checks rules that must hold whatever the camera has. The later tests pin exact lists and
// results for chosen cameras.
Caps capsOf(unsigned bits) {
    return {(bits & 1u) != 0,  (bits & 2u) != 0,  (bits & 4u) != 0,  (bits & 8u) != 0,
            (bits & 16u) != 0, (bits & 32u) != 0, (bits & 64u) != 0, (bits & 128u) != 0};
}

// Names the flags that are on, for failure traces: dual and back give "dual back", no flag gives
// "nothing". The first entry is spelt as std::pair because it gives the list its element type; the
// bare braces after it cannot.
std::string describe(const Caps& c) {
    std::string text;
    for (const auto& [on, name] : {std::pair{c.isDualCameraDevice, "dual "}, {c.isDepthSupported, "depth "},
                                   {c.isDualPhotoSupported, "dualPhoto "}, {c.isLivePhotoSupported, "live "},
                                   {c.isRawSupported, "raw "}, {c.isProRawSupported, "proraw "},
                                   {c.isHEIFSupported, "heif "}, {c.isBackCamera, "back"}})
        if (on) text += name;
    return text.empty() ? "nothing" : text;
}

TEST(ShootingModeRows, EveryCapabilityCombinationListsOnlyTheModesAndFormatsTheCameraHas) {
    for (unsigned bits = 0; bits < 256; ++bits) {
        const auto caps = capsOf(bits);
        SCOPED_TRACE(describe(caps));
        const auto modes = ShootingModeVC::shootingModeRows(caps);
        // Dual photo can come from its own flag or from a dual camera facing back, so a dual
        // camera in front without the flag gets no such row.
        const bool dualPhoto = caps.isDualPhotoSupported || (caps.isDualCameraDevice && caps.isBackCamera);
        // Six modes are listed whatever the flags say, and each bool adds 0 or 1, so the count
        // runs from 6 to 9.
        ASSERT_EQ(modes.size(), 6u + caps.isLivePhotoSupported + caps.isDepthSupported + dualPhoto);
        // A row stands for the mode its tile shows, and no mode appears twice.
        std::set<M> seen;
        for (const auto tile : modes) {
            const auto mode = ShootingModeVC::shootingMode(tile);
            ASSERT_TRUE(mode.has_value());
            // insert() reports false in second when the mode is already in the set, which is how a
            // repeated row shows up.
            EXPECT_TRUE(seen.insert(*mode).second);
        }
        EXPECT_EQ(seen.count(M::livePhoto), caps.isLivePhotoSupported ? 1u : 0u) << "no Live Photo row without Live Photo";
        EXPECT_EQ(seen.count(M::depth), caps.isDepthSupported ? 1u : 0u);
        EXPECT_EQ(seen.count(M::dualPhoto), dualPhoto ? 1u : 0u);

        // All nine modes are tried, even those the camera has no row for, so fileFormatRows must
        // give a non-empty list for them too.
        for (const M mode : {M::burst, M::singleShot, M::timer5, M::timer10, M::timer30, M::bracket, M::livePhoto,
                             M::depth, M::dualPhoto}) {
            SCOPED_TRACE("mode " + std::to_string(shooting_mode::rawValue(mode)));
            const auto formats = ShootingModeVC::fileFormatRows(mode, caps);
            ASSERT_FALSE(formats.empty());
            for (const auto tile : formats) {
                // The last argument is the RAW+ setting, on here, so a RAW row may come back as
                // raw or rawPlus; both need isRawSupported.
                const auto format = ShootingModeVC::fileFormat(tile, mode, caps, true);
                ASSERT_TRUE(format.has_value()) << "every format row stands for a format";
                // A row never offers what the camera cannot take.
                if (*format == F::heif || *format == F::heifHigh) {
                    EXPECT_TRUE(caps.isHEIFSupported);
                }
                if (*format == F::raw || *format == F::rawPlus) {
                    EXPECT_TRUE(caps.isRawSupported);
                }
                if (*format == F::proRaw || *format == F::proRawPlus) {
                    EXPECT_TRUE(caps.isProRawSupported);
                }
                // The way back from format to tile must end at the same row, so the plain and plus
                // variants of a format share one tile.
                EXPECT_EQ(ShootingModeVC::fileFormatTile(*format), tile) << "the row shows its own format";
            }
            // A set drops repeats, so equal sizes mean that no format is listed twice.
            EXPECT_EQ(std::set<Tile>(formats.begin(), formats.end()).size(), formats.size());
        }
    }
}

TEST(ShootingModeRows, TheRowListsFollowTheModesTable) {
    Caps all{true, true, true, true, true, true, true, true};
    // Vector equality covers order as well as content, so moving a row fails here.
    EXPECT_EQ(ShootingModeVC::fileFormatRows(M::singleShot, all),
              (std::vector<Tile>{Tile::fileFormatTIFF, Tile::fileFormatPNG, Tile::fileFormatJPG, Tile::fileFormatJPGHI,
                                 Tile::fileFormatHEIF, Tile::fileFormatHEIFHI, Tile::fileFormatRAW, Tile::fileFormatPRORAW}));
    EXPECT_EQ(ShootingModeVC::fileFormatRows(M::burst, all),
              (std::vector<Tile>{Tile::fileFormatJPG, Tile::fileFormatHEIF, Tile::fileFormatRAW}));
    EXPECT_EQ(ShootingModeVC::fileFormatRows(M::livePhoto, all), (std::vector<Tile>{Tile::fileFormatJPG, Tile::fileFormatHEIF}));
    auto front = all;
    front.isBackCamera = false;
    const auto bracket = ShootingModeVC::fileFormatRows(M::bracket, front);
    EXPECT_EQ(std::count(bracket.begin(), bracket.end(), Tile::fileFormatPRORAW), 0) << "no ProRAW bracket in front";
    auto noDepth = all;
    noDepth.isDepthSupported = false;
    // Asked for depth on a camera without it, the function still answers with the two JPG rows,
    // and leaves HEIF out although that flag is on.
    EXPECT_EQ(ShootingModeVC::fileFormatRows(M::depth, noDepth), (std::vector<Tile>{Tile::fileFormatJPG, Tile::fileFormatJPGHI}));
    // Depth without Live Photo: the seventh row is depth, not a Live Photo tile.
    Caps depthOnly{};
    depthOnly.isDepthSupported = true;
    EXPECT_EQ(ShootingModeVC::shootingModeRows(depthOnly).at(6), Tile::shotModeDepth);
    // Dual photo in the seventh row still uses slot 8.
    Caps dualOnly{};
    dualOnly.isDualCameraDevice = dualOnly.isBackCamera = true;
    // formatSlot takes the tile, not the row number, so index 6 has no bearing on the result.
    EXPECT_EQ(ShootingModeVC::formatSlot(ShootingModeVC::shootingModeRows(dualOnly).at(6)), 8);
}

TEST(ShootingModeRows, TheRAWRowIsRAWPlusUnlessTheSettingSaysOtherwise) {
    Caps heif{};
    heif.isHEIFSupported = heif.isRawSupported = true;
    Caps plain{};
    plain.isRawSupported = true;
    // With HEIF present the setting alone decides between rawPlus and raw. The two checks on plain
    // below show that single shot also needs HEIF for RAW+, while burst does not.
    EXPECT_EQ(ShootingModeVC::fileFormat(Tile::fileFormatRAW, M::singleShot, heif, true), F::rawPlus);
    EXPECT_EQ(ShootingModeVC::fileFormat(Tile::fileFormatRAW, M::singleShot, heif, false), F::raw);
    EXPECT_EQ(ShootingModeVC::fileFormat(Tile::fileFormatRAW, M::singleShot, plain, true), F::raw) << "without HEIF, plain RAW";
    EXPECT_EQ(ShootingModeVC::fileFormat(Tile::fileFormatRAW, M::burst, plain, true), F::rawPlus) << "burst keeps RAW+";
    // This camera has no ProRAW flag set, yet the tile still maps to a format: leaving the row out
    // is the job of fileFormatRows, not of this mapping.
    EXPECT_EQ(ShootingModeVC::fileFormat(Tile::fileFormatPRORAW, M::singleShot, heif, true), F::proRawPlus);
    EXPECT_EQ(ShootingModeVC::fileFormat(Tile::fileFormatPRORAW, M::singleShot, heif, false), F::proRaw);
}

TEST(ShootingModeRestore, TheFormatOfAModeComesBackFromItsSlot) {
    Caps full{};
    full.isHEIFSupported = full.isRawSupported = full.isProRawSupported = true;
    Caps bare{};  // neither HEIF nor RAW
    struct Case {
        const char* name;
        M mode;
        // Empty means that nothing was stored, which restores the default: HEIF where the camera
        // has it, otherwise JPG.
        std::optional<std::int64_t> stored;
        Caps caps;
        std::optional<F> restored;  // none: unchanged
    };
    // Two outcomes must be kept apart. A format the mode offers but the camera lacks falls back to
    // the default: 5 in bracket with only HEIF on gives heif, and 4 in burst on bare gives jpg. A
    // format the mode does not offer, or an unknown number, restores nothing even on full: 2 in
    // bracket, 9 in Live Photo and 42 all give an empty result.
    for (const auto& c : {
             Case{"absent, HEIF", M::singleShot, std::nullopt, full, F::heif},
             Case{"absent, no HEIF", M::singleShot, std::nullopt, bare, F::jpg},
             Case{"JPG", M::timer10, 0, full, F::jpg},
             Case{"JPG HI", M::bracket, 1, full, F::jpgHigh},
             Case{"TIFF in single", M::singleShot, 2, full, F::tiff},
             Case{"TIFF in bracket", M::bracket, 2, full, std::nullopt},
             Case{"RAW", M::singleShot, 4, full, F::rawPlus},
             Case{"RAW without RAW", M::singleShot, 5, bare, F::jpg},
             Case{"HEIF HI without HEIF", M::timer30, 7, bare, F::jpg},
             Case{"ProRAW", M::bracket, 9, full, F::proRawPlus},
             Case{"ProRAW without it", M::bracket, 8, bare, F::jpg},
             Case{"unknown value", M::singleShot, 42, full, std::nullopt},
             Case{"burst RAW", M::burst, 4, full, F::rawPlus},
             Case{"burst RAW without RAW", M::burst, 4, bare, F::jpg},
             Case{"burst HEIF without HEIF", M::burst, 6, bare, F::jpg},
             Case{"burst JPG HI", M::burst, 1, full, std::nullopt},
             Case{"burst TIFF", M::burst, 2, full, std::nullopt},
             Case{"Live Photo HEIF", M::livePhoto, 6, full, F::heif},
             Case{"Live Photo ProRAW", M::livePhoto, 9, full, std::nullopt},
             Case{"depth JPG", M::depth, 0, full, F::jpg},
             Case{"dual photo HEIF HI", M::dualPhoto, 7, full, F::heifHigh},
             Case{"dual photo HEIF HI without HEIF", M::dualPhoto, 7, bare, F::jpg},
             Case{"HEIF in single falls to the default", M::singleShot, 6, full, F::heif},
             Case{"HEIF in a timer without HEIF", M::timer30, 6, bare, F::jpg},
             Case{"PNG in a timer", M::timer5, 3, full, F::png},
             Case{"PNG in bracket", M::bracket, 3, full, std::nullopt},
             Case{"HEIF HI in bracket", M::bracket, 7, full, F::heifHigh},
             Case{"RAW in bracket without RAW, HEIF default", M::bracket, 5, Caps{false, false, false, false, false, false, true, false}, F::heif},
             Case{"burst HEIF", M::burst, 6, full, F::heif},
             Case{"burst HEIF HI", M::burst, 7, full, std::nullopt},
             Case{"Live Photo JPG HI", M::livePhoto, 1, full, std::nullopt},
             Case{"Live Photo RAW", M::livePhoto, 4, full, std::nullopt},
             Case{"depth HEIF", M::depth, 6, full, F::heif},
             Case{"depth JPG HI", M::depth, 1, full, std::nullopt},
             Case{"dual photo JPG HI", M::dualPhoto, 1, full, F::jpgHigh},
             Case{"dual photo HEIF", M::dualPhoto, 6, full, F::heif},
             Case{"dual photo TIFF", M::dualPhoto, 2, full, std::nullopt},
             Case{"dual photo ProRAW", M::dualPhoto, 9, full, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        // Both sides are optionals, so an expected empty result is matched only by an empty one,
        // not by some default format.
        EXPECT_EQ(ShootingModeVC::restoredFileFormat(c.mode, c.stored, c.caps, true), c.restored);
    }
    // The table runs with the RAW+ setting on; with it off, a stored RAW value comes back as plain
    // raw although the camera has HEIF.
    EXPECT_EQ(ShootingModeVC::restoredFileFormat(M::singleShot, 5, full, false), F::raw) << "RAW by the setting";
}

}  // namespace
}  // namespace shooting_mode_rows_tests
