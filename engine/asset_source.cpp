/*
 * Reads whole files through one process-wide state: an installed reader answers every read, its
 * nullopt passed on as it is, and plain files serve only while none is set.
 */
#include "engine/asset_source.h"

#include <fstream>
#include <iterator>

namespace engine {

namespace {

struct source_state {
    std::string root;
    asset_source::reader read;
};

// Built on the first call, so code that runs during static initialisation can already use it.
source_state& state() {
    static source_state s;
    return s;
}

std::optional<std::string> read_plain_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> asset_source::read(const std::string& path) {
    if (state().read) return state().read(path);
    return read_plain_file(path);
}

const std::string& asset_source::root() { return state().root; }
void asset_source::set_root(std::string dir) { state().root = std::move(dir); }
void asset_source::set_reader(reader r) { state().read = std::move(r); }

}  // namespace engine
