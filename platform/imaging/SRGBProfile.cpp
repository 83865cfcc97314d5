/*
 * Has Little CMS build its sRGB profile and serialises it on the first call; later calls return
 * the same bytes, even when that first attempt gave none.
 */
#include "platform/imaging/SRGBProfile.h"

#include "platform/foundation/Log.h"

#include <lcms2.h>

namespace imaging {

const foundation::Bytes& SRGBProfile::iccData() {
    static const foundation::Bytes data = [] {
        foundation::Bytes bytes;
        cmsHPROFILE profile = cmsCreate_sRGBProfile();
        cmsUInt32Number size = 0;
        // Without a buffer this call only reports the size needed; the second one fills the
        // buffer.
        if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
            bytes.resize(size);
            if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
        }
        if (profile) cmsCloseProfile(profile);
        if (bytes.empty()) foundation::logMessage(foundation::LogLevel::Warning, "imaging: no sRGB profile");
        return bytes;
    }();
    return data;
}

}  // namespace imaging
