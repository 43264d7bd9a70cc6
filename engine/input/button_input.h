#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Held, just-pressed and just-released state of buttons of one kind. `clear` ends a frame: what was
// just pressed or released stops being so, held buttons stay held.
template <class T>
class ButtonInput {
  public:
    void press(T button) {
        if (!contains(pressed_, button)) {
            pressed_.push_back(button);
            just_pressed_.push_back(button);
        }
    }
    void release(T button) {
        const auto it = std::find(pressed_.begin(), pressed_.end(), button);
        if (it == pressed_.end()) return;
        pressed_.erase(it);
        just_released_.push_back(button);
    }
    void release_all() {
        for (T button : pressed_) just_released_.push_back(button);
        pressed_.clear();
    }
    void clear() {
        just_pressed_.clear();
        just_released_.clear();
    }

    bool pressed(T button) const { return contains(pressed_, button); }
    bool just_pressed(T button) const { return contains(just_pressed_, button); }
    bool just_released(T button) const { return contains(just_released_, button); }
    bool any_pressed() const { return !pressed_.empty(); }
    const std::vector<T>& get_pressed() const { return pressed_; }
    const std::vector<T>& get_just_pressed() const { return just_pressed_; }
    const std::vector<T>& get_just_released() const { return just_released_; }

  private:
    static bool contains(const std::vector<T>& v, T button) {
        return std::find(v.begin(), v.end(), button) != v.end();
    }

    // Few buttons are ever down at once, so plain vectors beat hashing.
    std::vector<T> pressed_;
    std::vector<T> just_pressed_;
    std::vector<T> just_released_;
};

}  // namespace engine
