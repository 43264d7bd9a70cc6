#pragma once
// The data behind the info screen's Models tab: every ".glb" file below the asset folder's models folder,
// and the display transform and view the tab's controls move.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace client {

inline constexpr float MODEL_VIEW_DIST = 3.6f;
inline constexpr float MODEL_MIN_SCALE = 0.05f;

// One model file: its path below the models folder ('/' separators, valid UTF-8) and its size in bytes.
struct ModelEntry {
    std::string path;
    uint64_t size = 0;
    bool operator==(const ModelEntry&) const = default;
};

struct ModelBrowser {
    std::vector<ModelEntry> entries;      // sorted by path, bytewise
    std::optional<glm::vec2> left_drag;   // the cursor last frame during a left drag on the view
    std::optional<glm::vec2> right_drag;  // the same for a right drag
    glm::vec3 t{0.0f};                    // added to the stage position of the shown model
    glm::vec3 r{0.0f};                    // Euler angles in radians, x outermost
    float s = 1.0f;
    float view_yaw = 0.0f;
    float view_dist = MODEL_VIEW_DIST;
    glm::vec2 view_pan{0.0f};
    bool spin = true;
    bool dir_missing = false;  // the last scan found no models folder
};

// The transform values by axis: 0-2 t, 3-5 r, 6 s. An axis beyond 6 (and 4) addresses r.y.
float model_value(const ModelBrowser& browser, uint8_t axis);
float& model_value(ModelBrowser& browser, uint8_t axis);

// Puts back the transform and the view, keeping the list.
void reset_model_view(ModelBrowser& browser);

// The folders a models folder is looked for in, in order.
std::array<std::filesystem::path, 4> model_folder_candidates(const std::filesystem::path& exe_folder);

// Every ".glb" file (any letter case) below `folder`, following folder links but entering each real folder
// once, so a link back up is listed once and never loops; unreadable folders and entries are skipped.
// Sorted by path.
std::vector<ModelEntry> scan_models(const std::filesystem::path& folder);

// Fills the list from the first candidate that is a folder; none sets `dir_missing`.
void rescan_models(ModelBrowser& browser, std::span<const std::filesystem::path> candidates);
void rescan_models(ModelBrowser& browser);

}  // namespace client
