#include "engine/ecs/commands.h"

namespace engine {

void CommandQueue::apply(World& world) {
    // Commands may push further commands while they run, so walk by index and take ownership one at a time.
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        Command c = commands_[i];
        commands_[i].data = nullptr;
        c.run(c.data, world);
        c.destroy(c.data);
    }
    commands_.clear();
}

void CommandQueue::clear() {
    for (Command& c : commands_) {
        if (c.data != nullptr) c.destroy(c.data);
    }
    commands_.clear();
}

}  // namespace engine
