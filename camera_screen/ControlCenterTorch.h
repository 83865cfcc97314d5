#pragma once
// The control-centre popup's torch level. The controller owns one; only the popup's part reaches
// it. Main queue.

class ControlCenterTorch {
public:
    ControlCenterTorch();
    ~ControlCenterTorch();
    ControlCenterTorch(const ControlCenterTorch&) = delete;
    ControlCenterTorch& operator=(const ControlCenterTorch&) = delete;

    // The torch level the popup's slider last set (1 when the torch is off).
    float torchLevel = 1.0f;
};
