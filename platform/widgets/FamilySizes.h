#pragma once
// The size in points at which a widget family is shown on a device, by the device's idiom and
// portrait screen size.
//
// Phones, by portrait screen width × height:
//
//   screen      small      medium     large      circular  rectangular  inline
//   430 × 932   170 × 170  364 × 170  364 × 382  76 × 76   172 × 76     257 × 26
//   428 × 926   170 × 170  364 × 170  364 × 382  76 × 76   172 × 76     257 × 26
//   414 × 896   169 × 169  360 × 169  360 × 379  76 × 76   160 × 72     248 × 26
//   414 × 736   159 × 159  348 × 157  348 × 357  76 × 76   170 × 76     248 × 26
//   393 × 852   158 × 158  338 × 158  338 × 354  72 × 72   160 × 72     234 × 26
//   390 × 844   158 × 158  338 × 158  338 × 354  72 × 72   160 × 72     234 × 26
//   375 × 812   155 × 155  329 × 155  329 × 345  72 × 72   157 × 72     231 × 26
//   375 × 667   148 × 148  321 × 148  321 × 324  68 × 68   153 × 68     225 × 26
//   320 × 568   141 × 141  292 × 141  292 × 311  68 × 68   153 × 68     225 × 26
//
// A phone whose screen is not in the table takes the row of the largest listed width not above
// its own (among equal widths, the largest height not above its own), or the smallest row.
//
// Tablets, by portrait screen width (the accessory families as on the 390-point phone):
//
//   screen      small      medium     large
//   1024 × 1366 170 × 170  379 × 170  379 × 379
//   834 × 1194  155 × 155  342 × 155  342 × 342
//   820 × 1180  155 × 155  342 × 155  342 × 342
//   810 × 1080  146 × 146  320 × 146  320 × 320
//   768 × 1024  141 × 141  305 × 141  305 × 305
//   744 × 1133  141 × 141  305 × 141  305 × 305
#include "platform/device/DeviceProfile.h"
#include "platform/gfx/Geometry.h"
#include "platform/widgets/Environment.h"

namespace widgets {

gfx::Size widgetDisplaySize(WidgetFamily family, device::Idiom idiom, gfx::Size screenSize);
gfx::Size widgetDisplaySize(WidgetFamily family, const device::DeviceProfile& profile);

// The corner radius of the widget's container (infinite for the circular family).
double widgetCornerRadius(WidgetFamily family);

}  // namespace widgets
