#pragma once
// The device's marketing name from its hardware machine identifier; an identifier the list does
// not name comes back unchanged.

#include <string>
#include <string_view>

std::string deviceModelName(std::string_view machineIdentifier);
// The name of the device the application runs on.
std::string deviceModelName();
