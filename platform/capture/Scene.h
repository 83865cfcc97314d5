#pragma once
// What the simulated cameras look at: a picture of linear light (RGB radiance relative to a white
// surface under the scene's light) with a depth map in metres, square, covering the widest
// camera's view both ways, lit by light of a colour temperature. The phone is held upright in
// front of it: a portrait frame shows the scene upright. Immutable once made.
//
// The default scene is procedural: a wall with a chart of colour patches, a sharp test pattern
// near the camera for focus, a bright lamp and a window for clipped highlights, and deep
// shadows, at several distances. A scene can also be read from an image file (PNG), with a flat
// or stepped depth.

#include <cstdint>
#include <filesystem>
#include <memory>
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

    static std::shared_ptr<const Scene> makeDefault();
    // Null (with a message) when the file cannot be read. The image fills the scene (scaled to
    // cover); its sRGB values are taken as the surfaces' colours under light of
    // `temperature`; depth is `distance` metres everywhere.
    static std::shared_ptr<const Scene> fromImageFile(const std::filesystem::path& path, double temperature = 5000,
                                                      double distance = 2.0, std::string* error = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    // Linear RGB radiance, three floats per pixel, rows top to bottom.
    const std::vector<float>& radiance() const { return radiance_; }
    // The diffuse colour of the surfaces (what the torch lights), three floats per pixel.
    const std::vector<float>& albedo() const { return albedo_; }
    // Metres, one float per pixel.
    const std::vector<float>& depth() const { return depth_; }
    // Kelvin of the light the scene is lit by.
    double temperature() const { return temperature_; }
    // How bright the light is: 1 is a room that a camera exposes at 1/60 s and ISO 100.
    double brightness() const { return brightness_; }
    // Field of view the scene covers across and down, degrees.
    double fieldOfView() const { return fieldOfView_; }
    // kGridWidth × kGridHeight cells, rows top to bottom.
    const std::vector<Cell>& grid() const { return grid_; }

    Scene(int width, int height, std::vector<float> radiance, std::vector<float> albedo, std::vector<float> depth,
          double temperature, double brightness, double fieldOfView);

private:
    int width_;
    int height_;
    std::vector<float> radiance_;
    std::vector<float> albedo_;
    std::vector<float> depth_;
    double temperature_;
    double brightness_;
    double fieldOfView_;
    std::vector<Cell> grid_;
};

}  // namespace capture
