#pragma once
// What the game passes to the advertising SDK's loads and banner views.

namespace platform {

// The game sends no keywords, targeting or test devices.
struct ad_request {};

enum class ad_size { banner };  // the SDK's standard banner, 320 × 50
enum class ad_position { top, bottom };

}  // namespace platform
