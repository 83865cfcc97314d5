/*
 * Turns an entry into the content view, putting the shared placeholder picture where the entry has
 * no image so that ExifView can recognise it.
 */
#include "widget/ExifWidgetView.h"

#include "widget/ExifView.h"

namespace widget {

widgets::View ExifWidgetView::body() const {
    const ExifView content{entry.image ? entry.image : ExifView::placeholderImage(), entry.exif, entry.hasPermission};
    return widgets::View(content).clipped().background(widgets::Color::white(0.1));
}

}  // namespace widget
