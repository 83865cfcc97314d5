#include "preview/PreviewView.h"

PreviewView::PreviewView() : ui::View(gfx::Rect{}) { setBackgroundColor(gfx::Color::fromWhite(0.1, 1.0)); }
