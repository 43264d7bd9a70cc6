#pragma once
namespace engine {

// Written as a message to end the frame loop; the loop ends after the frame in which it was written.
struct AppExit {
    int code = 0;
    static AppExit success() { return AppExit{0}; }
    static AppExit error(int code = 1) { return AppExit{code}; }
    bool is_success() const { return code == 0; }
};

}  // namespace engine
