/*
 * Reads shorelines, rivers and borders from binned netCDF files and returns them as lines of
 * latitude and longitude. The constructor opens one Layer per kind and keeps either all of them or
 * none, with the reason in error_. Layer::open loads and checks the index of bins and segments,
 * while the points stay on disk until readBin fetches them for a query. features and shoreBins
 * both walk the covered bins through forEachCoveredBin, holding mutex_ because they share the open
 * files and the netCDF C library is not thread-safe.
 */
#include "platform/maps/GeographyData.h"

#include "platform/foundation/Log.h"

#include <H5Epublic.h>
#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace maps {

namespace geography_data {

struct LayerFile {
    FeatureKind kind;
    const char* stem;  // the file name without its resolution letter
};
// This order is also the order of the results: features() returns shorelines first, then rivers,
// then borders.
constexpr LayerFile kLayerFiles[] = {
    {FeatureKind::shoreline, "binned_GSHHS_"},
    {FeatureKind::river, "binned_river_"},
    {FeatureKind::border, "binned_border_"},
};

bool readScalar(int file, const char* name, int& value) {
    int variable = 0;
    return nc_inq_varid(file, name, &variable) == NC_NOERR && nc_get_var_int(file, variable, &value) == NC_NOERR;
}

template <typename T>
bool readArray(int file, const char* name, std::size_t count, std::vector<T>& values) {
    // Takes the first `count` values of a one-dimensional variable. A longer variable is accepted;
    // a shorter one is refused before anything is read.
    int variable = 0;
    if (nc_inq_varid(file, name, &variable) != NC_NOERR) return false;
    int dimensions = 0;
    if (nc_inq_varndims(file, variable, &dimensions) != NC_NOERR || dimensions != 1) return false;
    int dimension = 0;
    std::size_t length = 0;
    if (nc_inq_vardimid(file, variable, &dimension) != NC_NOERR || nc_inq_dimlen(file, dimension, &length) != NC_NOERR ||
        length < count)
        return false;
    values.resize(count);
    if (count == 0) return true;
    const std::size_t start = 0;
    // Settled at compile time, because each netCDF call wants a pointer to its own element type:
    // 16-bit elements take the short reader, the others the int reader.
    if constexpr (sizeof(T) == 2) {
        return nc_get_vara_short(file, variable, &start, &count, values.data()) == NC_NOERR;
    } else {
        return nc_get_vara_int(file, variable, &start, &count, values.data()) == NC_NOERR;
    }
}

// The HDF5 library beneath netCDF prints its own error stacks (for attributes that the files lack
// and netCDF looks up only in case); failures reach us through netCDF's results instead. The
// setting is the calling thread's own, so every thread that reads sets it.
void quietHdf5() { H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr); }

}  // namespace geography_data

// One open file: its bin grid and the index of its segments.
struct GeographyData::Layer {
    FeatureKind kind = FeatureKind::shoreline;
    // Negative while no file is open, which the destructor relies on.
    int file = -1;
    double binDegrees = 0;
    int columns = 0, rows = 0, points = 0;
    // A bin's index is row * columns + column. Row 0 is the northernmost and column 0 begins at
    // longitude 0.
    std::vector<int> firstSegment;          // per bin
    std::vector<std::int16_t> segmentCount;  // per bin
    std::vector<int> firstPoint;            // per segment
    std::vector<int> pointCount;            // per segment
    std::vector<int> level;                 // per segment
    // Left empty for rivers and borders; readBin takes that as the sign that a segment has no
    // sides.
    std::vector<std::uint8_t> firstSide, lastSide;  // per shoreline segment
    std::vector<std::int16_t> nodeLevels;          // per shoreline bin: 3 bits per corner
    int longitudeVariable = -1, latitudeVariable = -1;

    // The layer owns its handle. Layers are kept behind unique_ptr, so no copy can close the same
    // handle twice.
    ~Layer() {
        if (file >= 0) nc_close(file);
    }

    // Empty on success.
    std::string open(const std::filesystem::path& path, FeatureKind featureKind) {
        kind = featureKind;
        if (nc_open(path.c_str(), NC_NOWRITE, &file) != NC_NOERR) {
            // Restores the mark for "not open", so the destructor does not close a handle that was
            // not obtained.
            file = -1;
            return "cannot open " + path.string();
        }
        int minutes = 0, bins = 0, segments = 0;
        if (!geography_data::readScalar(file, "Bin_size_in_minutes", minutes) || !geography_data::readScalar(file,
            "N_bins_in_360_longitude_range", columns) ||
            !geography_data::readScalar(file, "N_bins_in_180_degree_latitude_range",
                                        rows) || !geography_data::readScalar(file, "N_bins_in_file", bins) ||
            !geography_data::readScalar(file, "N_segments_in_file", segments) || !geography_data::readScalar(file,
                "N_points_in_file", points))
            return "no bin grid in " + path.string();
        // The bins must tile the globe exactly. With 120-minute bins that means 180 columns (180 *
        // 120 = 21600 minutes), 90 rows (90 * 120 = 10800) and 16200 bins in all.
        if (minutes <= 0 || columns <= 0 || rows <= 0 || bins != columns * rows || segments < 0 || points < 0 ||
            std::abs(columns * minutes - 360 * 60) > 0 || std::abs(rows * minutes - 180 * 60) > 0)
            return "an inconsistent bin grid in " + path.string();
        binDegrees = minutes / 60.0;
        const auto binCount = static_cast<std::size_t>(bins), segmentTotal = static_cast<std::size_t>(segments);
        if (!geography_data::readArray(file, "Id_of_first_segment_in_a_bin", binCount, firstSegment) ||
            !geography_data::readArray(file, "N_segments_in_a_bin", binCount, segmentCount) ||
            !geography_data::readArray(file, "Id_of_first_point_in_a_segment", segmentTotal, firstPoint))
            return "no segment index in " + path.string();
        if (kind == FeatureKind::shoreline) {
            // Each segment's point count, level and the sides where it leaves and enters its bin,
            // packed into one number: count << 9 | level << 6 | exit << 3 | entry.
            std::vector<int> packed;
            if (!geography_data::readArray(file, "Embedded_npts_levels_exit_entry_for_a_segment", segmentTotal, packed))
                return "no segment levels in " + path.string();
            pointCount.resize(segmentTotal);
            level.resize(segmentTotal);
            firstSide.resize(segmentTotal);
            lastSide.resize(segmentTotal);
            for (std::size_t s = 0; s < segmentTotal; ++s) {
                // For example, 2700 is 5 << 9 | 2 << 6 | 1 << 3 | 4: five points, level 2,
                // firstSide 1 and lastSide 4.
                pointCount[s] = packed[s] >> 9;
                level[s] = (packed[s] >> 6) & 7;
                // Three bits can hold up to 7; the cap keeps the side within 0 to 4.
                firstSide[s] = static_cast<std::uint8_t>(std::min((packed[s] >> 3) & 7, 4));
                lastSide[s] = static_cast<std::uint8_t>(std::min(packed[s] & 7, 4));
            }
            // The levels at each bin's corners: south-west in the highest three of twelve bits,
            // then south-east, north-east and north-west.
            if (!geography_data::readArray(file, "Embedded_node_levels_in_a_bin", binCount, nodeLevels))
                return "no corner levels in " + path.string();
        } else {
            // These layers store counts and levels as separate 16-bit arrays. They are widened
            // into the same members that the shoreline branch fills, so readBin needs no second
            // path.
            std::vector<std::int16_t> counts, levels;
            if (!geography_data::readArray(file, "N_points_for_a_segment", segmentTotal, counts) ||
                !geography_data::readArray(file, "Hierarchial_level_of_a_segment", segmentTotal, levels))
                return "no segment levels in " + path.string();
            pointCount.assign(counts.begin(), counts.end());
            level.assign(levels.begin(), levels.end());
        }
        // Every bin's segments and every segment's points must lie inside the file.
        for (std::size_t b = 0; b < binCount; ++b) {
            // The sum is widened first so that it cannot overflow an int. readBin indexes the
            // segment arrays without further checks and depends on this loop and the next.
            if (segmentCount[b] < 0 || firstSegment[b] < 0 ||
                static_cast<long long>(firstSegment[b]) + segmentCount[b] > segments)
                return "a bin beyond the segments in " + path.string();
        }
        for (std::size_t s = 0; s < segmentTotal; ++s) {
            if (pointCount[s] < 0 || firstPoint[s] < 0 || static_cast<long long>(firstPoint[s]) + pointCount[s] > points)
                return "a segment beyond the points in " + path.string();
        }
        // Just the variables' ids are looked up here; readBin reads the values bin by bin.
        if (nc_inq_varid(file, "Relative_longitude_from_SW_corner_of_bin", &longitudeVariable) != NC_NOERR ||
            nc_inq_varid(file, "Relative_latitude_from_SW_corner_of_bin", &latitudeVariable) != NC_NOERR)
            return "no points in " + path.string();
        return {};
    }

    ShoreBin shoreBin(int row, int column, double shift) const;

    // The segments of bin (row, column); `shift` moves their longitudes into the query's range.
    void readBin(int row, int column, double shift, std::vector<Feature>& out) const {
        // The row and column must lie inside the grid. forEachCoveredBin sees to that by clamping
        // rows and wrapping columns.
        const std::size_t bin = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
        const int count = segmentCount[bin];
        if (count == 0) return;
        const int first = firstSegment[bin];
        // The segments of a bin are stored one after the other, and so are their points.
        const std::size_t start = static_cast<std::size_t>(firstPoint[static_cast<std::size_t>(first)]);
        std::size_t end = start;
        for (int s = first; s < first + count; ++s) {
            // Finds the furthest end among the bin's segments, so that one read per coordinate
            // covers them all.
            end = std::max(end, static_cast<std::size_t>(firstPoint[static_cast<std::size_t>(s)]) +
                                    static_cast<std::size_t>(pointCount[static_cast<std::size_t>(s)]));
        }
        const std::size_t length = end - start;
        std::vector<std::int16_t> dx(length), dy(length);
        // If a read fails, the bin adds nothing and the caller is not told. A bin whose segments
        // hold no points skips the read.
        if (length > 0 && (nc_get_vara_short(file, longitudeVariable, &start, &length, dx.data()) != NC_NOERR ||
                           nc_get_vara_short(file, latitudeVariable, &start, &length, dy.data()) != NC_NOERR))
            return;
        // With one-degree bins, column 350 and a shift of -360 put the west edge at -10.
        const double west = column * binDegrees + shift;
        // Rows count down from the north pole: with one-degree bins, row 52 has its south edge at
        // 90 - 53 = 37.
        const double south = 90 - (row + 1) * binDegrees;
        for (int s = first; s < first + count; ++s) {
            Feature feature;
            feature.kind = kind;
            feature.level = level[static_cast<std::size_t>(s)];
            if (!firstSide.empty()) {
                feature.firstSide = firstSide[static_cast<std::size_t>(s)];
                feature.lastSide = lastSide[static_cast<std::size_t>(s)];
            }
            // The buffers begin at the bin's first point, not the file's, so the file-wide index
            // is made relative to `start`.
            const std::size_t from = static_cast<std::size_t>(firstPoint[static_cast<std::size_t>(s)]) - start;
            const std::size_t n = static_cast<std::size_t>(pointCount[static_cast<std::size_t>(s)]);
            feature.points.reserve(n);
            for (std::size_t p = from; p < from + n; ++p) {
                // Offsets are unsigned 16-bit fractions of the bin's side.
                const double fx = static_cast<std::uint16_t>(dx[p]) / 65535.0;
                // netCDF delivered signed shorts, and the cast recovers the upper half of the
                // range: -1 becomes 65535, a fraction of 1.0, which is the bin's far side.
                const double fy = static_cast<std::uint16_t>(dy[p]) / 65535.0;
                feature.points.push_back({south + fy * binDegrees, west + fx * binDegrees});
            }
            // Fewer than two points make no line, so such a segment is left out.
            if (feature.points.size() >= 2) out.push_back(std::move(feature));
        }
    }
};

// Joins a bin's shoreline segments with the levels at its four corners. It needs a shoreline
// layer, since open fills nodeLevels for no other kind; shoreBins picks the layer accordingly.
ShoreBin GeographyData::Layer::shoreBin(int row, int column, double shift) const {
    ShoreBin bin;
    bin.size = binDegrees;
    bin.west = column * binDegrees + shift;
    bin.south = 90 - (row + 1) * binDegrees;
    const auto packed = static_cast<std::uint16_t>(
        nodeLevels[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)]);
    // Corner 0 is shifted by 9 bits and corner 3 by none: 531, or 001 000 010 011 in binary, gives
    // the levels 1, 0, 2 and 3.
    for (int corner = 0; corner < 4; ++corner) bin.cornerLevels[corner] = (packed >> (9 - 3 * corner)) & 7;
    readBin(row, column, shift, bin.shores);
    return bin;
}

GeographyData::GeographyData(const std::filesystem::path& directory) {
    geography_data::quietHdf5();
    for (const geography_data::LayerFile& layerFile : geography_data::kLayerFiles) {
        std::filesystem::path path;
        // "f" is tried before "h" and the first file that exists wins. The choice is made for each
        // layer, so layers may differ in resolution.
        for (const char* resolution : {"f", "h"}) {
            const auto candidate = directory / (std::string(layerFile.stem) + resolution + ".nc");
            if (std::filesystem::exists(candidate)) {
                path = candidate;
                break;
            }
        }
        if (path.empty()) {
            error_ = "no " + std::string(layerFile.stem) + "*.nc in " + directory.string();
            // Dropping the layers opened so far also closes their files, so a failure leaves no
            // partial map behind.
            layers_.clear();
            return;
        }
        auto layer = std::make_unique<Layer>();
        if (auto problem = layer->open(path, layerFile.kind); !problem.empty()) {
            error_ = problem;
            layers_.clear();
            return;
        }
        layers_.push_back(std::move(layer));
    }
}

// Defined here because destroying the layers needs the complete Layer type, which this file
// defines.
GeographyData::~GeographyData() = default;

std::filesystem::path GeographyData::defaultDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* directory = std::getenv("ORVELA_GSHHG_DIR"); directory && *directory) return directory;
    return "/usr/share/gmt-gshhg";
}

std::shared_ptr<const GeographyData> GeographyData::shared() {
    // Opened by the first caller; the language makes other threads wait for that to finish. A
    // failed opening is kept as well, so files that appear later are not picked up by this
    // instance.
    static const std::shared_ptr<const GeographyData> data = [] {
        auto opened = std::make_shared<const GeographyData>(defaultDirectory());
        if (!opened->isAvailable()) foundation::logOnce("maps.data", "Map data unavailable: " + opened->error());
        return opened;
    }();
    return data;
}

namespace geography_data {

// Visits every bin of the layer that the region covers, with the longitude shift that brings a
// bin past the date line next to the region; false, visiting nothing, when they are more than
// `maxBins`.
template <typename LayerType, typename Visit>
bool forEachCoveredBin(const LayerType& layer, double south, double west, double north, double east, int maxBins,
                       Visit&& visit) {
    const double d = layer.binDegrees;
    // Rows count from the north: with one-degree bins, latitudes 40.5 down to 37.2 cover rows 49
    // to 52. The clamps matter at the poles, where latitude -90 would give row 180 of a grid that
    // ends at 179.
    const int firstRow = std::max(0, static_cast<int>(std::floor((90 - north) / d)));
    const int lastRow = std::min(layer.rows - 1, static_cast<int>(std::floor((90 - south) / d)));
    // Columns are not clamped, so a region across the date line or longitude 0 can run below 0 or
    // past the last column; the loop wraps them.
    const long firstColumn = static_cast<long>(std::floor(west / d));
    const long lastColumn = static_cast<long>(std::floor(east / d));
    // Counted before the first visit, so a region that is too large costs no reading. Exactly
    // `maxBins` bins are still allowed.
    if (static_cast<long>(lastRow - firstRow + 1) * (lastColumn - firstColumn + 1) > maxBins) return false;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (long c = firstColumn; c <= lastColumn; ++c) {
            // The remainder of a negative number is negative in C++, hence the added `columns`.
            // With 360 one-degree columns, c = -2 gives column 358 and a shift of -360, which puts
            // the bin back at longitude -2.
            const long column = ((c % layer.columns) + layer.columns) % layer.columns;
            visit(row, static_cast<int>(column), static_cast<double>(c - column) * d);
        }
    }
    return true;
}

}  // namespace geography_data

std::vector<Feature> GeographyData::features(double south, double west, double north, double east, int maxBins) const {
    std::vector<Feature> out;
    // The comparisons are written negated so that NaN fails them too, and the sum is not finite as
    // soon as one edge is infinite.
    if (!isAvailable() || !(south <= north) || !(west <= east) || !std::isfinite(south + west + north + east)) return out;
    std::lock_guard lock(mutex_);
    geography_data::quietHdf5();
    for (const auto& layer : layers_) {
        const bool within = geography_data::forEachCoveredBin(*layer, south, west, north, east, maxBins, [&](int row,
            int column, double shift) {
            layer->readBin(row, column, shift, out);
        });
        // The limit applies to each layer by itself, but one layer over it discards what the
        // earlier ones added. An empty result can therefore mean too many bins as well as no
        // lines.
        if (!within) return {};
    }
    return out;
}

}  // namespace maps

namespace maps {

std::vector<ShoreBin> GeographyData::shoreBins(double south, double west, double north, double east, int maxBins) const {
    std::vector<ShoreBin> out;
    if (!isAvailable() || !(south <= north) || !(west <= east) || !std::isfinite(south + west + north + east)) return out;
    std::lock_guard lock(mutex_);
    geography_data::quietHdf5();
    for (const auto& layer : layers_) {
        // The other layers have no corner levels for shoreBin to read.
        if (layer->kind != FeatureKind::shoreline) continue;
        const bool within = geography_data::forEachCoveredBin(*layer, south, west, north, east, maxBins, [&](int row,
            int column, double shift) {
            // A bin without any shoreline is returned as well, with its corner levels and an empty
            // list of shores.
            out.push_back(layer->shoreBin(row, column, shift));
        });
        if (!within) return {};
    }
    return out;
}

}  // namespace maps
