#pragma once
// What the default screen asks of its owner, the camera controller. No part of the application
// creates that screen, so it asks nothing: the controller answers to it as it does to every other
// screen it can hold.

class DefaultScreenVCDelegate {
public:
    virtual ~DefaultScreenVCDelegate() = default;

protected:
    DefaultScreenVCDelegate() = default;
    DefaultScreenVCDelegate(const DefaultScreenVCDelegate&) = default;
    DefaultScreenVCDelegate& operator=(const DefaultScreenVCDelegate&) = default;
};
