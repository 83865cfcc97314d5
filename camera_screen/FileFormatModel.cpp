/*
 * Starts at JPG and normalises a format by way of its number.
 */
#include "camera_screen/FileFormatModel.h"

FileFormatModel::FileFormatModel() : ObservedChoice(FileFormat::jpg) {}

FileFormat FileFormatModel::normalise(FileFormat format) const {
    return file_format::fromNumber(file_format::rawValue(format));
}
