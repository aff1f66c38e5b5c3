#pragma once

#include <span>
#include <string_view>

namespace korvo::ds {

// One embedded vector picture: its key and the base64 text of its SVG.
struct PictureEntry
{
    std::string_view key;
    std::string_view base64;
};

// The equipment drawings, keyed by kind name ("gasWaterHeater"), and the
// safety glyphs, keyed "criticalFilled" … "infoHollow". Generated at build
// time from art/pictures/.
[[nodiscard]] std::span<const PictureEntry> equipmentPictures();
[[nodiscard]] std::span<const PictureEntry> glyphPictures();

} // namespace korvo::ds
