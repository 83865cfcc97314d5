#pragma once
// The preview overlays' own state. The controller owns one; only the overlays part reaches it.
// Main queue.

class PreviewOverlays {
public:
    PreviewOverlays();
    ~PreviewOverlays();
    PreviewOverlays(const PreviewOverlays&) = delete;
    PreviewOverlays& operator=(const PreviewOverlays&) = delete;

    // The grid kind of the set-up (stored under `settings_key::gridNumber`); a later change of kind
    // slides the lines without changing it.
    int gridNumber = 0;
};
