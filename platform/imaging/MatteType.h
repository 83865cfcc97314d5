#pragma once
// The mattes a photo can carry beside its depth map: the portrait matte (the subject against its
// background) and the semantic mattes (hair, skin, teeth, glasses, sky). In a HEIF file each is a
// hidden 8-bit grey auxiliary picture of the primary one, named by its auxiliary type.

#include <optional>
#include <string_view>

namespace imaging {

enum class MatteType : int { portraitEffects = 0, hair = 1, skin = 2, teeth = 3, glasses = 4, sky = 5 };

namespace matte_type {
std::optional<MatteType> fromRaw(int raw);
// The auxiliary type a HEIF file names the matte by.
const char* auxiliaryType(MatteType type);
std::optional<MatteType> fromAuxiliaryType(std::string_view auxiliaryType);
// The semantic matte of a name the capture uses ("hair", "skin", "teeth", "glasses", "sky").
std::optional<MatteType> fromSemanticName(std::string_view name);
}  // namespace matte_type

}  // namespace imaging
