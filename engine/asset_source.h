#pragma once
// The one way the game's shipped data (scenes, templates, materials, fonts) is read: whole files
// by path under the assets folder. Files on the desktop; in the browser the packed file system
// (a file system too); on Android the backend sets a reader through SDL_RWFromFile, which reads
// the APK's assets. Paths are as the callers build them from the assets folder.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class asset_source {
public:
    using reader = std::function<std::optional<std::string>(const std::string& path)>;

    // The whole file, or nullopt when it cannot be read.
    static std::optional<std::string> read(const std::string& path);
    // The assets folder the game was started with ("" before); the font is looked for in it.
    static const std::string& root();
    static void set_root(std::string dir);
    // Another way to read (Android's); empty: plain files again.
    static void set_reader(reader r);
};

}  // namespace engine
