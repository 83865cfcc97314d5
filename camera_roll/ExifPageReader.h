#pragma once
// What the metadata panel shows of the page on screen, read once per asset: the photo's property
// dictionary and file size at once, the picture for its histogram and whether it has depth data
// off the main queue, handed to the panel when ready; a video's facts from its movie, read off the
// main queue too. The histogram's picture is one at hand (the grid's kept picture, the page's
// own): the original is decoded for it only when there is neither.

#include "camera_roll/ExifViewVC.h"
#include "camera_roll/ExifViewVCDelegate.h"
#include "platform/photos/Asset.h"

#include <memory>
#include <optional>
#include <string>

class ExifPageReader : public std::enable_shared_from_this<ExifPageReader> {
public:
    explicit ExifPageReader(std::weak_ptr<ExifViewVC> panel) : panel_(std::move(panel)) {}

    // The page's facts for the asset; the same answer again until the asset changes.
    // `pagePicture`: the histogram's picture the page has made already, if any.
    std::optional<ExifPageInfo> read(const photos::Asset& asset, std::shared_ptr<imaging::Image> pagePicture = nullptr);

private:
    // A video's facts come from its movie, read off the main queue.
    void readVideo(const photos::Asset& asset);

    std::weak_ptr<ExifViewVC> panel_;
    std::string cachedAsset_;
    std::optional<ExifPageInfo> cachedPage_;
};
