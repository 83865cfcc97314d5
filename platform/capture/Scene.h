#pragma once
// What the simulated cameras look at: a picture of linear light (RGB radiance relative to a white
// surface under the scene's light) with a depth map in metres, square, covering the widest
// camera's view both ways, lit by light of a colour temperature. The phone is held upright in
// front of it: a portrait frame shows the scene upright. Immutable once made (as its users see it).
//
// The default scene is procedural: a wall with a chart of colour patches, a sharp test pattern
// near the camera for focus, a bright lamp and a window for clipped highlights, and deep
// shadows, at several distances. Its rows are made a band at a time, the first time a reader asks
// for them (a camera that sees part of the scene leaves the rest unmade), and its surfaces' colours
// (what only the torch lights) the first time they are asked for. A scene can also be read from an image file (PNG), with a flat
// or stepped depth.

#include "platform/foundation/Result.h"
#include "platform/imaging/PixelBuffer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace capture {

class Scene {
public:
    // Width and height of a scene's pictures.
    static constexpr int kWidth = 1400;
    static constexpr int kHeight = 1400;
    // The metering grid's cells across and down.
    static constexpr int kGridWidth = 80;
    static constexpr int kGridHeight = 60;

    // Means over one cell of the metering grid.
    struct Cell {
        float red = 0, green = 0, blue = 0;
        // Mean luminance of the surfaces' colour (what the torch lights).
        float albedo = 0;
        // Mean distance, metres.
        float depth = 0;
    };

    // A plane of floats, rows top to bottom. Its memory is not cleared first: each float is
    // written once, and a plane not yet made is not touched at all.
    using Plane = std::vector<float, imaging::PixelBuffer::UninitialisedAllocator<float>>;
    // Makes scene row y: `radiance` and `albedo` three floats per pixel, `depth` one; each may be
    // null where that plane is not wanted.
    using RowMaker = std::function<void(int y, float* radiance, float* albedo, float* depth)>;

    static std::shared_ptr<const Scene> makeDefault();
    // Fails, with a message, when the file cannot be read. The image fills the scene (scaled to
    // cover); its sRGB values are taken as the surfaces' colours under light of
    // `temperature`; depth is `distance` metres everywhere.
    static foundation::Result<std::shared_ptr<const Scene>> fromImageFile(const std::filesystem::path& path,
                                                                          double temperature = 5000,
                                                                          double distance = 2.0);

    int width() const { return width_; }
    int height() const { return height_; }
    // Linear RGB radiance, three floats per pixel, rows top to bottom (every row made).
    const Plane& radiance() const;
    // The diffuse colour of the surfaces (what the torch lights), three floats per pixel; made on
    // first use where the scene makes its rows itself.
    const Plane& albedo() const;
    // Metres, one float per pixel (every row made).
    const Plane& depth() const;
    // Kelvin of the light the scene is lit by.
    double temperature() const { return temperature_; }
    // How bright the light is: 1 is a room that a camera exposes at 1/60 s and ISO 100.
    double brightness() const { return brightness_; }
    // Field of view the scene covers across and down, degrees.
    double fieldOfView() const { return fieldOfView_; }
    // kGridWidth × kGridHeight cells, rows top to bottom (every row made).
    const std::vector<Cell>& grid() const;

    // For a reader of some rows only: radiance and depth as radiance() and depth() hold them, of
    // which rows [first, last) (clamped to the scene) are made; the others may not be yet.
    struct Rows {
        const float* radiance;
        const float* depth;
    };
    Rows rows(int first, int last) const;
    // One metering cell, as grid() holds it, with the rows it covers made.
    const Cell& cell(int gx, int gy) const;

    // A scene of pictures made whole.
    Scene(int width, int height, Plane radiance, Plane albedo, Plane depth, double temperature, double brightness,
          double fieldOfView);
    // A scene whose rows `maker` makes, in bands across cores: radiance and depth at once, the
    // surfaces' colours when first asked for.
    Scene(int width, int height, RowMaker maker, double temperature, double brightness, double fieldOfView);

private:
    // The rows of metering cell row `band`: [bandStart(band), bandStart(band + 1)).
    int bandStart(int band) const;
    // Adds row y to its cell row's sums (five per cell across) and counts.
    void addRowToCells(int y, const float* radiance, const float* albedo, const float* depth, double* sums,
                       int* counts) const;
    // One cell row's means from its sums and counts.
    void setCellRow(int band, const double* sums, const int* counts) const;
    // Makes the metering bands [firstBand, lastBand) not made yet: their rows and cells.
    void makeBands(int firstBand, int lastBand) const;

    int width_;
    int height_;
    // Where `maker_` makes the rows, a band of them (and its cells) is filled once, under
    // `bandsMutex_`, and marked made in `bandMade_`.
    mutable Plane radiance_;
    // Filled once, under `albedoOnce_`, where `maker_` makes the rows.
    mutable Plane albedo_;
    mutable Plane depth_;
    double temperature_;
    double brightness_;
    double fieldOfView_;
    mutable std::vector<Cell> grid_;
    RowMaker maker_;
    mutable std::once_flag albedoOnce_;
    mutable std::mutex bandsMutex_;
    mutable std::array<std::atomic<bool>, kGridHeight> bandMade_{};
};

}  // namespace capture
