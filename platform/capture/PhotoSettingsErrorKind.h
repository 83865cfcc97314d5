#pragma once
// Why PhotoOutput::capturePhoto refused a settings object, as the hardware refuses it: nothing is
// captured and no delegate callback comes. The code of the failure capturePhoto returns.

namespace capture {

enum class PhotoSettingsErrorKind {
    // The output is in no session, or its video connection is disabled or not running.
    noActiveVideoConnection,
    // A settings object (a uniqueID) this output has taken before.
    settingsReused,
    // A codec not in availablePhotoCodecTypes, or a format with neither a known codec nor the
    // BGRA pixel format.
    unsupportedFormat,
    // A RAW pixel format not in availableRawPhotoPixelFormatTypes.
    unsupportedRawPixelFormat,
    // A RAW or processed file type the output does not write, or one that does not fit the
    // codec (HEIC with JPEG...).
    unsupportedFileType,
    // A flash mode not in supportedFlashModes, or any flash in a bracket.
    unsupportedFlashMode,
    // Above the output's maxPhotoQualityPrioritization.
    qualityPrioritizationAboveMaximum,
    // Maximum dimensions not among the active format's supported sizes or above the output's
    // maxPhotoDimensions; or high resolution asked of an output without high-resolution capture.
    unsupportedDimensions,
    // A Live Photo movie URL while the output's Live Photo capture is off, a URL that is not a
    // file URL in an existing folder, or a Live Photo with RAW or a bracket.
    livePhotoNotAvailable,
    // Depth data delivery while the output's is off; portrait or semantic mattes while the
    // output's are off, without depth delivery, or of types the output has not enabled.
    depthNotAvailable,
    // Constituent devices while the output's constituent delivery is off, devices that are not
    // constituents of the current device, or fewer than two; dual photos while the output's are
    // off.
    multiCameraNotAvailable,
    // An empty bracket, more shots than maxBracketedCapturePhotoCount, a manual shot outside
    // the active format's duration or ISO range, a bias outside the device's range, or lens
    // stabilisation where unsupported.
    unsupportedBracket,
    // A preview or thumbnail format with an unknown pixel format or codec, or a bad size.
    unsupportedPreviewFormat,
};

}  // namespace capture
