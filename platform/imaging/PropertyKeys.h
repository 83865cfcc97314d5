// The keys of image property dictionaries, as image sources give them and image destinations
// take them. Top-level entries describe the picture; the metadata sits in nested dictionaries
// under "{TIFF}", "{Exif}", "{GPS}" and "{ExifAux}".
//
// Value types: text is a string; counts, codes and references are ints; measurements (times,
// apertures, lengths, angles, coordinates in degrees) are doubles; lists are arrays.
#pragma once

namespace imaging::property {

// Top level.
inline constexpr const char* pixelWidth = "PixelWidth";    // int, as stored
inline constexpr const char* pixelHeight = "PixelHeight";  // int, as stored
inline constexpr const char* depth = "Depth";              // int, bits per sample
inline constexpr const char* colorModel = "ColorModel";    // "RGB" or "Gray"
inline constexpr const char* hasAlpha = "HasAlpha";        // bool
inline constexpr const char* orientation = "Orientation";  // int 1 to 8 (see Orientation.h)
// Read only: the name of the picture's colour profile as the file gives it ("sRGB built-in",
// "Display P3"); see ProfileNameReader.h.
inline constexpr const char* profileName = "ProfileName";
// Given to a destination only: 0 (smallest file) to 1 (best picture), for JPEG and HEIF.
inline constexpr const char* lossyCompressionQuality = "LossyCompressionQuality";
// Given to a destination only: an int, the longer side of a thumbnail to embed in the file (JPEG
// in its Exif block, HEIF as a thumbnail item, DNG as a preview); absent or 0 embeds none.
inline constexpr const char* thumbnailMaxPixelSize = "ThumbnailMaxPixelSize";

inline constexpr const char* colorModelRGB = "RGB";
inline constexpr const char* colorModelGray = "Gray";

namespace tiff {
inline constexpr const char* dictionary = "{TIFF}";
inline constexpr const char* imageDescription = "ImageDescription";
inline constexpr const char* make = "Make";
inline constexpr const char* model = "Model";
inline constexpr const char* orientation = "Orientation";
inline constexpr const char* xResolution = "XResolution";
inline constexpr const char* yResolution = "YResolution";
inline constexpr const char* resolutionUnit = "ResolutionUnit";
inline constexpr const char* software = "Software";
inline constexpr const char* dateTime = "DateTime";
inline constexpr const char* artist = "Artist";
inline constexpr const char* hostComputer = "HostComputer";
inline constexpr const char* copyright = "Copyright";
inline constexpr const char* yCbCrPositioning = "YCbCrPositioning";  // int, 1 centred or 2 co-sited
}  // namespace tiff

namespace exif {
inline constexpr const char* dictionary = "{Exif}";
inline constexpr const char* exposureTime = "ExposureTime";
inline constexpr const char* fNumber = "FNumber";
inline constexpr const char* exposureProgram = "ExposureProgram";
inline constexpr const char* isoSpeedRatings = "ISOSpeedRatings";  // array of ints
inline constexpr const char* sensitivityType = "SensitivityType";
inline constexpr const char* exifVersion = "ExifVersion";  // array of ints, [2, 3, 2]
inline constexpr const char* flashPixVersion = "FlashPixVersion";  // array of ints, [1, 0]
inline constexpr const char* componentsConfiguration = "ComponentsConfiguration";  // array of ints, [1, 2, 3, 0]
inline constexpr const char* dateTimeOriginal = "DateTimeOriginal";
inline constexpr const char* dateTimeDigitized = "DateTimeDigitized";
inline constexpr const char* offsetTime = "OffsetTime";
inline constexpr const char* offsetTimeOriginal = "OffsetTimeOriginal";
inline constexpr const char* offsetTimeDigitized = "OffsetTimeDigitized";
inline constexpr const char* shutterSpeedValue = "ShutterSpeedValue";
inline constexpr const char* apertureValue = "ApertureValue";
inline constexpr const char* brightnessValue = "BrightnessValue";
inline constexpr const char* exposureBiasValue = "ExposureBiasValue";
inline constexpr const char* maxApertureValue = "MaxApertureValue";
inline constexpr const char* subjectDistance = "SubjectDistance";
inline constexpr const char* meteringMode = "MeteringMode";
inline constexpr const char* lightSource = "LightSource";
inline constexpr const char* flash = "Flash";
inline constexpr const char* focalLength = "FocalLength";
inline constexpr const char* subjectArea = "SubjectArea";  // array of ints
inline constexpr const char* subsecTime = "SubsecTime";
inline constexpr const char* subsecTimeOriginal = "SubsecTimeOriginal";
inline constexpr const char* subsecTimeDigitized = "SubsecTimeDigitized";
inline constexpr const char* colorSpace = "ColorSpace";
inline constexpr const char* pixelXDimension = "PixelXDimension";
inline constexpr const char* pixelYDimension = "PixelYDimension";
inline constexpr const char* focalPlaneXResolution = "FocalPlaneXResolution";
inline constexpr const char* focalPlaneYResolution = "FocalPlaneYResolution";
inline constexpr const char* focalPlaneResolutionUnit = "FocalPlaneResolutionUnit";
inline constexpr const char* exposureIndex = "ExposureIndex";
inline constexpr const char* sensingMethod = "SensingMethod";
inline constexpr const char* customRendered = "CustomRendered";
inline constexpr const char* exposureMode = "ExposureMode";
inline constexpr const char* whiteBalance = "WhiteBalance";
inline constexpr const char* digitalZoomRatio = "DigitalZoomRatio";
inline constexpr const char* focalLenIn35mmFilm = "FocalLenIn35mmFilm";
inline constexpr const char* sceneCaptureType = "SceneCaptureType";
inline constexpr const char* gainControl = "GainControl";
inline constexpr const char* contrast = "Contrast";
inline constexpr const char* saturation = "Saturation";
inline constexpr const char* sharpness = "Sharpness";
inline constexpr const char* subjectDistRange = "SubjectDistRange";
inline constexpr const char* imageUniqueID = "ImageUniqueID";
inline constexpr const char* cameraOwnerName = "CameraOwnerName";
inline constexpr const char* bodySerialNumber = "BodySerialNumber";
inline constexpr const char* lensSpecification = "LensSpecification";  // array of 4 doubles
inline constexpr const char* lensMake = "LensMake";
inline constexpr const char* lensModel = "LensModel";
inline constexpr const char* lensSerialNumber = "LensSerialNumber";
inline constexpr const char* userComment = "UserComment";  // text, without its character-code prefix
}  // namespace exif

namespace gps {
inline constexpr const char* dictionary = "{GPS}";
inline constexpr const char* version = "GPSVersion";  // array of ints, [2, 2, 0, 0]
inline constexpr const char* latitudeRef = "LatitudeRef";
inline constexpr const char* latitude = "Latitude";  // degrees, without sign
inline constexpr const char* longitudeRef = "LongitudeRef";
inline constexpr const char* longitude = "Longitude";  // degrees, without sign
inline constexpr const char* altitudeRef = "AltitudeRef";
inline constexpr const char* altitude = "Altitude";
inline constexpr const char* timeStamp = "TimeStamp";  // "HH:mm:ss.SSSSSS", UTC
inline constexpr const char* satellites = "Satellites";
inline constexpr const char* status = "Status";
inline constexpr const char* measureMode = "MeasureMode";
inline constexpr const char* dop = "DOP";
inline constexpr const char* speedRef = "SpeedRef";
inline constexpr const char* speed = "Speed";
inline constexpr const char* trackRef = "TrackRef";
inline constexpr const char* track = "Track";
inline constexpr const char* imgDirectionRef = "ImgDirectionRef";
inline constexpr const char* imgDirection = "ImgDirection";
inline constexpr const char* mapDatum = "MapDatum";
inline constexpr const char* destLatitudeRef = "DestLatitudeRef";
inline constexpr const char* destLatitude = "DestLatitude";
inline constexpr const char* destLongitudeRef = "DestLongitudeRef";
inline constexpr const char* destLongitude = "DestLongitude";
inline constexpr const char* destBearingRef = "DestBearingRef";
inline constexpr const char* destBearing = "DestBearing";
inline constexpr const char* destDistanceRef = "DestDistanceRef";
inline constexpr const char* destDistance = "DestDistance";
// How the position was found: "GPS", "CELLID", "WLAN" or "MANUAL".
inline constexpr const char* processingMethod = "ProcessingMethod";
inline constexpr const char* dateStamp = "DateStamp";  // "yyyy:MM:dd", UTC
inline constexpr const char* hPositioningError = "HPositioningError";
}  // namespace gps

namespace exifAux {
inline constexpr const char* dictionary = "{ExifAux}";
inline constexpr const char* lensInfo = "LensInfo";  // array of 4 doubles
inline constexpr const char* lensModel = "LensModel";
inline constexpr const char* lensID = "LensID";
inline constexpr const char* serialNumber = "SerialNumber";
inline constexpr const char* lensSerialNumber = "LensSerialNumber";
inline constexpr const char* imageNumber = "ImageNumber";  // int
inline constexpr const char* flashCompensation = "FlashCompensation";
inline constexpr const char* ownerName = "OwnerName";
inline constexpr const char* firmware = "Firmware";
}  // namespace exifAux

}  // namespace imaging::property
