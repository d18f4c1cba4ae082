#pragma once
// Reads JSON text that may come from anywhere. nlohmann::json parses and destroys without recursion,
// but copying, comparing and dumping a document recurse once per level, and so does any code that
// walks one: a file nested 100 000 deep would overflow the stack there. So the reader never builds
// anything deeper than a limit, and reports where the text went deeper.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A place in a document: the keys and array indices (in decimal) from the top.
using json_location = std::vector<std::string>;

struct json_read_result {
    // What was read; a container too deep is null in its place, and after a syntax error the
    // document holds only what came before it.
    nlohmann::json document;
    // Empty when the text is valid JSON, else "line L, column C: " and what was found and expected.
    std::string syntax_error;
    // The first container that starts deeper than the limit, if any.
    std::optional<json_location> too_deep;
};

// The outermost container is at depth 1.
json_read_result read_json(std::string_view text, std::size_t max_depth);

// The first container deeper than max_depth in a document built elsewhere, found without recursion.
std::optional<json_location> find_too_deep(const nlohmann::json& document, std::size_t max_depth);

}  // namespace engine
