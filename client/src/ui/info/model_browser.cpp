/*
 * Finds the model files on disk and keeps them in the browser's list. A rescan takes the first
 * candidate folder that exists, walks it with scan_models and stores the sorted result, reporting
 * file system errors through error codes. Selections elsewhere index into this list, so replacing
 * it can make them point at another file.
 */
#include "ui/info/model_browser.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "crashlog/log_file.h"
#include "utf8/utf8.h"
#include "world/grips.h"

namespace client {

namespace fs = std::filesystem;

namespace {

bool is_glb(const fs::path& file) {
    const std::string ext = file.extension().string();
    // The extension includes its dot: ".GLB" has size 4 and, without the dot, lowers to "glb".
    if (ext.size() != 4) return false;
    std::string lower;
    for (char c : ext.substr(1)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "glb";
}

std::string entry_path(const fs::path& relative) {
    std::string text = utf8::to_valid(relative.generic_string());
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

}  // namespace

float& model_value(ModelBrowser& browser, uint8_t axis) {
    return grip_axis_field(browser, axis);
}

float model_value(const ModelBrowser& browser, uint8_t axis) {
    return grip_axis_field(browser, axis);
}

void reset_model_view(ModelBrowser& browser) {
    // Starting from a fresh browser also restores the spin and drops both drags; whatever must
    // survive a reset has to be carried over here.
    ModelBrowser fresh;
    fresh.entries = std::move(browser.entries);
    fresh.dir_missing = browser.dir_missing;
    browser = std::move(fresh);
}

std::array<fs::path, 4> model_folder_candidates(const fs::path& exe_folder) {
    // The first two follow the executable, the last two the working directory.
    return {exe_folder / "assets/models", exe_folder / "../../client/assets/models", "client/assets/models",
            "assets/models"};
}

std::vector<ModelEntry> scan_models(const fs::path& folder) {
    std::vector<ModelEntry> entries;
    std::set<fs::path> entered;  // real paths, so a folder reached twice through links is walked once
    std::vector<fs::path> stack{folder};
    while (!stack.empty()) {
        const fs::path current = std::move(stack.back());
        stack.pop_back();
        std::error_code ec;
        const fs::path real = fs::canonical(current, ec);
        // Skips a folder that cannot be resolved or was already walked; this is what ends a cycle
        // of links.
        if (ec || !entered.insert(real).second) continue;
        fs::directory_iterator it(current, ec);
        // An error while advancing ends this folder only, and the files already found stay listed.
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const fs::directory_entry& entry = *it;
            // Separate error codes for each entry keep one unreadable file from ending the loop,
            // which tests ec.
            std::error_code kind_error;
            if (entry.is_directory(kind_error)) {  // follows links
                stack.push_back(entry.path());
                continue;
            }
            if (!is_glb(entry.path())) continue;
            std::error_code size_error;
            const uintmax_t size = entry.file_size(size_error);
            if (size_error) continue;
            entries.push_back({entry_path(entry.path().lexically_relative(folder)), size});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ModelEntry& a, const ModelEntry& b) { return a.path < b.path; });
    return entries;
}

void rescan_models(ModelBrowser& browser, std::span<const fs::path> candidates) {
    browser.entries.clear();
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        // An existing folder wins even when it holds no models; later candidates are then not
        // tried.
        if (!fs::is_directory(candidate, ec)) continue;
        browser.dir_missing = false;
        browser.entries = scan_models(candidate);
        return;
    }
    browser.dir_missing = true;
}

void rescan_models(ModelBrowser& browser) {
    const auto candidates = model_folder_candidates(crashlog::executable_folder());
    rescan_models(browser, candidates);
}

}  // namespace client
