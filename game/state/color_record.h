#pragma once
// A colour kept in the store as one string: the Base64 of a 17-byte block, byte 0 the array
// kind (0: floats), then red, green, blue, alpha as little-endian IEEE-754 floats.
#include <string_view>

#include "engine/math.h"
#include "engine/store.h"

namespace game {

// False, with a log line and nothing written, for a colour with a NaN or infinite channel.
bool SetColor(engine::store& s, std::string_view key, engine::color c);
// Transparent black when the key is missing or its record can't be read (a NaN or infinite
// channel among the four included); a bad record is logged and left as it is.
engine::color GetColor(const engine::store& s, std::string_view key);

}  // namespace game
