#include "platform/maps/MapItem.h"

#include "platform/foundation/CFormat.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"

namespace maps {

std::string MapItem::url() const {
    // The name is percent-encoded because an & in it would otherwise end the q value.
    return foundation::CFormat::format("maps://?ll=%.6f,%.6f&q=", coordinate_.latitude, coordinate_.longitude) +
           foundation::URL::percentEncode(name_);
}

bool MapItem::openInMaps() const {
    if (!coordinate_.isValid()) return false;
    const auto parsed = foundation::URL::parse(url());
    if (!parsed) return false;
    ui::Application::shared()->open(*parsed);
    return true;
}

}  // namespace maps
