#pragma once
// The shorelines, rivers and borders of the whole Earth, from the GSHHG data set's binned netCDF
// files (binned_GSHHS_*.nc, binned_river_*.nc, binned_border_*.nc, full resolution preferred,
// high resolution otherwise). The files split the Earth into square bins; each bin holds the
// pieces of line that cross it, as points relative to its south-west corner.
//
// The index of each file is read once; the points of a bin are read when a map needs it. One
// instance serves every thread (the netCDF library is not thread-safe, so reads are serialised).

#include "platform/location/Coordinate2D.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace maps {

enum class FeatureKind : int { shoreline = 0, river = 1, border = 2 };

struct Feature {
    FeatureKind kind = FeatureKind::shoreline;
    // Shorelines: 1 land and sea, 2 lake, 3 island in a lake, 4 pond on such an island.
    // Rivers: 1 double-lined river, 2 to 4 permanent rivers by size, higher intermittent and
    // canals. Borders: 1 national, 2 internal (states, provinces), 3 maritime.
    int level = 0;
    std::vector<location::Coordinate2D> points;  // longitudes continuous with the query's box
    // Shorelines: the sides of the bin where the piece starts and ends (0 south, 1 east, 2 north,
    // 3 west), or 4 for a piece that closes inside its bin. The higher level lies to the left
    // of the piece's direction for odd levels (land) and to the right for even ones (water).
    int firstSide = 4;
    int lastSide = 4;
};

// One bin of the shorelines: its square, the levels at its corners and the pieces inside it.
struct ShoreBin {
    double south = 0, west = 0, size = 0;  // degrees; west continuous with the query's box
    // Level at the south-west, south-east, north-east and north-west corners: 0 sea, 1 land,
    // 2 lake, 3 island in a lake, 4 pond on such an island.
    int cornerLevels[4] = {0, 0, 0, 0};
    std::vector<Feature> shores;
};

class GeographyData {
public:
    // The files of the folder; an instance without them has an error and gives no features.
    explicit GeographyData(const std::filesystem::path& directory);
    ~GeographyData();
    GeographyData(const GeographyData&) = delete;
    GeographyData& operator=(const GeographyData&) = delete;

    // The instance for defaultDirectory(), opened on first use.
    static std::shared_ptr<const GeographyData> shared();
    // $ORVELA_GSHHG_DIR when set, else /usr/share/gmt-gshhg (where Debian installs the data).
    static std::filesystem::path defaultDirectory();

    bool isAvailable() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The features of every bin that meets the box, in degrees. The box may extend past the
    // 180th meridian (west below -180 or east above 180): longitudes come back in the box's
    // range. At most `maxBins` bins are read; a larger box gives nothing.
    std::vector<Feature> features(double south, double west, double north, double east, int maxBins = 1024) const;

    // The shoreline bins that meet the box, for filling land and water. Nothing without data or
    // for a box of more than `maxBins` bins.
    std::vector<ShoreBin> shoreBins(double south, double west, double north, double east, int maxBins = 1024) const;

private:
    struct Layer;
    std::vector<std::unique_ptr<Layer>> layers_;
    std::string error_;
    mutable std::mutex mutex_;
};

}  // namespace maps
