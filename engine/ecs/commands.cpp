#include "engine/ecs/commands.h"

namespace engine {

void CommandQueue::apply(World& world) {
    // Commands may push further commands while they run, so walk by index. A command counts as consumed
    // before it runs, so a throwing one is released and never runs again.
    std::size_t consumed = 0;
    struct DropConsumed {
        std::vector<Command>& commands;
        const std::size_t& consumed;
        ~DropConsumed() {
            commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(consumed));
        }
    } drop{commands_, consumed};
    while (consumed < commands_.size()) {
        const Command c = commands_[consumed++];
        struct Release {
            Command c;
            ~Release() { c.destroy(c.data); }
        } release{c};
        c.run(c.data, world);
    }
}

void CommandQueue::clear() {
    for (Command& c : commands_) c.destroy(c.data);
    commands_.clear();
}

}  // namespace engine
