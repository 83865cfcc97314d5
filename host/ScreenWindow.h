#pragma once
// The desktop window that shows the device's screen at its size in points. Mouse presses and
// drags of the left button come back as touches (in points), keys as key chords, and closing the
// window as a request to end. Control (or the Super key) stands for the command modifier, Alt for
// alternate, Shift for shift.
//
// The window keeps the picture it shows (its surface), so a screen that changes in part is drawn
// and shown in that part alone: drawPart() puts parts of a picture in place, show() sends the parts
// drawn since the last show() to the display, and nothing at all is sent while nothing changes.

#include "host/Command.h"
#include "platform/foundation/Result.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/ImageContext.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

class ScreenWindow {
public:
    struct Input {
        enum class Kind { touchBegan, touchMoved, touchEnded, key, close };
        Kind kind = Kind::close;
        gfx::Point point;
        Command::KeyChord key;
    };

    // A failure with a message when no window can be opened (no display).
    static foundation::Result<std::unique_ptr<ScreenWindow>> open(gfx::Size points, const std::string& title);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // What happened since the last call.
    std::vector<Input> poll();
    // Shows a picture of the whole screen, stretched to the window.
    void present(const gfx::Bitmap& image);
    // Puts in place the part of a picture of the whole screen (at the window's pixels) that lies
    // within `area`, in its pixels; shown at the next show().
    void drawPart(const gfx::Bitmap& picture, const gfx::Rect& area);
    // The window's picture itself as a context that draws into it in place, at the window's
    // pixels, where its pixels lie as a bitmap's; null otherwise (parts are then put in place by
    // drawPart()). Valid until lostPicture() next answers true. Pixels drawn in place beside the
    // parts noted by drewInPlace() are never sent as they are: the screen is asked for whole
    // before the window is sent whole.
    std::unique_ptr<gfx::ImageContext> pictureInPlace();
    // Notes that `area` (in the window's pixels) was drawn in place, to be sent at the next show().
    void drewInPlace(const gfx::Rect& area);
    // Sends what was drawn since the last call to the display (and the whole picture when the
    // desktop asked to see it again).
    void show();
    // Whether the window has lost its picture (made anew after a resize, or to be sent whole when
    // the desktop asks to see it again), so the whole screen is to be drawn again; asking answers
    // once.
    bool lostPicture();
    // Pixels of the window per point of the screen (above 1 on a high-density display).
    double pixelScale() const;
    // Follows the screen when the interface turns (width and height swap).
    void resize(gfx::Size points);

private:
    struct Parts;
    explicit ScreenWindow(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace host
