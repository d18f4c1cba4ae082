#include "engine/json_reader.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

using json = nlohmann::json;

// Builds the document from the parser's events, as nlohmann's own builder does, but skips every
// container past the limit (counting only its depth) and remembers where the first one began.
class bounded_builder {
public:
    bounded_builder(std::string_view text, std::size_t max_depth) : text_(text), max_depth_(max_depth) {}

    bool null() { return add(nullptr); }
    bool boolean(bool v) { return add(v); }
    bool number_integer(json::number_integer_t v) { return add(v); }
    bool number_unsigned(json::number_unsigned_t v) { return add(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return add(v); }
    bool string(json::string_t& v) { return add(std::move(v)); }
    bool binary(json::binary_t&) { return true; }  // JSON text has none

    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& k) {
        if (skipping_ == 0) frames_.back().key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        // what() reads "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ...";
        // a number too large for a double is "[json.exception.out_of_range.406] number overflow
        // parsing '1e999'", with no place, so the place is worked out from the characters read.
        std::string what = e.what();
        std::size_t at = what.find("line ");
        std::string detail;
        if (at != std::string::npos) {
            detail = what.substr(at);
        } else {
            const std::size_t bracket = what.find("] ");
            detail = place_of(position) + (bracket == std::string::npos ? what : what.substr(bracket + 2));
        }
        // The parser quotes the token it stopped on; an unclosed string runs to the end of the file.
        constexpr std::size_t cap = 240;
        if (detail.size() > cap) detail = detail.substr(0, cap) + "...";
        error_ = std::move(detail);
        return false;
    }

    // "line L, column C: " of the last of the first `read` characters, as the parser counts them.
    std::string place_of(std::size_t read) const {
        const std::string_view before = text_.substr(0, std::min(read, text_.size()));
        const std::size_t line_start = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
        const auto lines = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        return "line " + std::to_string(lines + 1) + ", column " + std::to_string(before.size() - line_start) + ": ";
    }

    json take_document() { return std::move(root_); }
    std::string take_error() { return std::move(error_); }
    std::optional<json_location> take_too_deep() { return std::move(too_deep_); }

private:
    struct frame {
        json* value;
        std::string key;  // objects: the key of the value read next
    };

    // The place of the next value in the open container, as a location step.
    std::string next_step() const {
        const frame& top = frames_.back();
        return top.value->is_array() ? std::to_string(top.value->size()) : top.key;
    }

    json* put(json v) {
        if (frames_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        frame& top = frames_.back();
        if (top.value->is_array()) {
            top.value->push_back(std::move(v));
            return &top.value->back();
        }
        json& slot = (*top.value)[top.key];
        slot = std::move(v);
        return &slot;
    }

    bool add(json v) {
        if (skipping_ == 0) put(std::move(v));
        return true;
    }

    bool open(json empty) {
        if (skipping_ > 0) {
            ++skipping_;
            return true;
        }
        if (frames_.size() >= max_depth_) {
            if (!too_deep_) {
                too_deep_ = steps_;
                if (!frames_.empty()) too_deep_->push_back(next_step());
            }
            put(nullptr);
            skipping_ = 1;
            return true;
        }
        if (!frames_.empty()) steps_.push_back(next_step());
        frames_.push_back({put(std::move(empty)), {}});
        return true;
    }

    bool close() {
        if (skipping_ > 0) {
            --skipping_;
            return true;
        }
        frames_.pop_back();
        if (!frames_.empty()) steps_.pop_back();
        return true;
    }

    std::string_view text_;
    std::size_t max_depth_;
    json root_;
    std::vector<frame> frames_;
    // steps_[i] is where frames_[i + 1] sits in frames_[i].
    std::vector<std::string> steps_;
    std::size_t skipping_ = 0;
    std::optional<json_location> too_deep_;
    std::string error_;
};

}  // namespace

json_read_result read_json(std::string_view text, std::size_t max_depth) {
    bounded_builder builder(text, max_depth);
    json_read_result out;
    json::sax_parse(text.begin(), text.end(), &builder);
    out.document = builder.take_document();
    out.syntax_error = builder.take_error();
    out.too_deep = builder.take_too_deep();
    return out;
}

std::optional<json_location> find_too_deep(const json& document, std::size_t max_depth) {
    if (!document.is_structured()) return std::nullopt;
    struct frame {
        const json* value;
        json::const_iterator next;
        std::size_t index = 0;
    };
    std::vector<frame> frames{{&document, document.cbegin()}};
    json_location where;  // where[i] is where frames[i + 1] sits in frames[i]
    while (!frames.empty()) {
        frame& top = frames.back();
        if (top.next == top.value->cend()) {
            frames.pop_back();
            if (!frames.empty()) where.pop_back();
            continue;
        }
        const json& child = *top.next;
        std::string step = top.value->is_array() ? std::to_string(top.index) : top.next.key();
        ++top.next;
        ++top.index;
        if (!child.is_structured()) continue;
        where.push_back(std::move(step));
        if (frames.size() >= max_depth) return where;
        frames.push_back({&child, child.cbegin()});
    }
    return std::nullopt;
}

}  // namespace engine
