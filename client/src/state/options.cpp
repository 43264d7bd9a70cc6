/*
 * Reads and writes the player's options as JSON. Loading passes the file's text to parse_strict,
 * which accepts an object with named fields or an array with the same fields by position, and
 * take_field checks each value. Parsing is all or nothing: one bad field yields a full set of
 * defaults, not a mix. Saving builds the whole text first and then replaces the file.
 */
#include "state/options.h"

#include <array>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace client {
namespace {

using nlohmann::json;

// The order is part of the format: an index here is the field number in take_field, the slot in
// seen and present, and the position in the array form.
constexpr std::array<const char*, 5> FIELD_KEYS = {"fullscreen", "vsync", "frame_limit", "remember_name",
                                                   "saved_name"};

// Stores one field from its JSON value; false when the value has the wrong type or range.
bool take_field(Options& out, size_t field, const json& value) {
    switch (field) {
        case 0:
        case 1:
        case 3: {
            if (!value.is_boolean()) return false;
            bool& target = field == 0 ? out.fullscreen : field == 1 ? out.vsync : out.remember_name;
            target = value.get<bool>();
            return true;
        }
        case 2: {
            // Only plain non-negative integers: fractions and exponents parse as floats and fail here.
            if (!value.is_number_unsigned()) return false;
            const auto n = value.get<uint64_t>();
            // Without this check the cast would wrap, turning 4294967296 into 0.
            if (n > UINT32_MAX) return false;
            out.frame_limit = static_cast<uint32_t>(n);
            return true;
        }
        default:
            if (!value.is_string()) return false;
            out.saved_name = value.get<std::string>();
            return true;
    }
}

std::optional<size_t> field_index(const std::string& key) {
    for (size_t i = 0; i < FIELD_KEYS.size(); ++i)
        if (key == FIELD_KEYS[i]) return i;
    // Unknown keys get no index, so they are ignored and may even repeat.
    return std::nullopt;
}

std::optional<Options> parse_strict(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\n\r");
    if (start == std::string_view::npos) return std::nullopt;
    if (text[start] != '{' && text[start] != '[') return std::nullopt;

    // The DOM silently keeps one of two equal keys, so duplicates of known top-level keys are caught here.
    bool duplicate = false;
    std::array<bool, FIELD_KEYS.size()> seen{};
    // Keys of the top-level object are reported at depth 1, so equal names inside nested values do
    // not count. Returning true keeps every parsed element in the document.
    json::parser_callback_t watch_keys = [&](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1) {
            if (auto idx = field_index(parsed.get<std::string>())) {
                if (seen[*idx]) duplicate = true;
                seen[*idx] = true;
            }
        }
        return true;
    };
    json doc = json::parse(text.substr(start), watch_keys, /*allow_exceptions=*/false);
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    if (doc.is_discarded() || duplicate) return std::nullopt;

    Options out;
    std::array<bool, FIELD_KEYS.size()> present{};
    if (doc.is_object()) {
        for (size_t i = 0; i < FIELD_KEYS.size(); ++i) {
            auto it = doc.find(FIELD_KEYS[i]);
            if (it == doc.end()) continue;
            if (!take_field(out, i, *it)) return std::nullopt;
            present[i] = true;
        }
    } else if (doc.is_array()) {
        // The array form is positional and may stop early: [true, false, 60] sets fullscreen,
        // vsync and frame_limit and leaves the two name fields at their defaults.
        if (doc.size() > FIELD_KEYS.size()) return std::nullopt;
        for (size_t i = 0; i < doc.size(); ++i) {
            if (!take_field(out, i, doc[i])) return std::nullopt;
            present[i] = true;
        }
    } else {
        return std::nullopt;
    }
    // The first three fields are required; remember_name and saved_name may be missing, but a
    // wrong type in either still rejects everything.
    if (!present[0] || !present[1] || !present[2]) return std::nullopt;
    return out;
}

}  // namespace

Options parse_options(std::string_view text) {
    return parse_strict(text).value_or(Options{});
}

std::string format_options(const Options& o) {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    std::ostringstream s;
    // Only saved_name can need escaping, so it alone goes through the JSON library, whose dump
    // throws on invalid UTF-8; save_to catches that.
    s << "{\n"
      << "  \"fullscreen\": " << flag(o.fullscreen) << ",\n"
      << "  \"vsync\": " << flag(o.vsync) << ",\n"
      << "  \"frame_limit\": " << o.frame_limit << ",\n"
      << "  \"remember_name\": " << flag(o.remember_name) << ",\n"
      << "  \"saved_name\": " << json(o.saved_name).dump() << "\n"
      << "}";
    return s.str();
}

Options Options::load() {
    return load_from(OPTIONS_FILE);
}

Options Options::load_from(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {};
    return parse_options(text.str());
}

void Options::save() const {
    save_to(OPTIONS_FILE);
}

void Options::save_to(const std::filesystem::path& path) const {
    std::string text;
    try {
        // Formatting comes before the file is opened, because opening truncates it; a name that
        // cannot be written thus leaves the previous file intact.
        text = format_options(*this);
    } catch (const json::exception&) {
        return;  // a name that is not valid UTF-8 cannot be written as JSON
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out << text;
}

}  // namespace client
