#pragma once
// The file format the camera's next photos take, owned here alone. The quick-settings wheel and
// the external requests choose a format through it; the controller applies a choice, sets the
// format kept for a camera when the camera changes (on the main queue, once the switch's session
// step is done), and reads it for each capture; the wheel and the format badge (or the
// quick-settings button's icon) follow it.

#include "common/FileFormat.h"
#include "common/ObservedChoice.h"

class FileFormatModel : public ObservedChoice<FileFormat> {
public:
    FileFormatModel();
    FileFormat fileFormatNumber() const { return value(); }

protected:
    // A number that names no format is JPG, as everywhere a format is read.
    FileFormat normalise(FileFormat format) const override;
};
