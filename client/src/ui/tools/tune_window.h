#pragma once
// The "Tune" window: one tab per hand holding an item and per worn slot with an item that has a model;
// each shows the item's grip with "-" / "+" per component, "Reset" and "Copy". Edits go straight into the
// live override tables the gear is placed from.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/app.h"
#include "engine/ui/components.h"
#include "equipment/equip_slot.h"
#include "equipment/equipment_map.h"
#include "state/client_state.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/window_frame.h"
#include "world/grips.h"

namespace client {

// Which held item a tab is about: it fixes the bone and the built-in grip.
enum class TuneHand : uint8_t { Main = 0, OffShield = 1, OffOther = 2 };

struct TuneTab {
    enum class Kind : uint8_t { Worn = 0, Held = 1 };
    Kind kind = Kind::Worn;
    uint8_t value = 0;  // the slot of a worn tab, the hand of a held one
    bool operator==(const TuneTab&) const = default;
};

struct TuneEntry {
    TuneTab tab;
    std::string caption;  // "Main Hand", "Off Hand" or the slot's label
    std::string display;  // the item's display name
    bool operator==(const TuneEntry&) const = default;
};

struct TuneSignature {
    std::optional<TuneTab> selected;
    std::vector<TuneEntry> entries;
    bool operator==(const TuneSignature&) const = default;
};

// Lives for the whole run: a tab chosen once stays chosen while it exists.
struct TuneState {
    std::optional<TuneTab> selected;
    std::optional<TuneSignature> built;  // what the open window shows; none right after it opened
};

struct TuneTabButton {
    TuneTab tab;
};
struct HeldNudge {
    std::string item;
    float delta = 0.0f;
    TuneHand hand = TuneHand::Main;
    uint8_t axis = 0;
};
struct WornNudge {
    std::string item;
    float delta = 0.0f;
    uint8_t axis = 0;
    game::EquipSlot slot = game::EquipSlot::Head;
};
struct HeldValueLabel {
    std::string item;
    TuneHand hand = TuneHand::Main;
    uint8_t axis = 0;
};
struct WornValueLabel {
    std::string item;
    uint8_t axis = 0;
    game::EquipSlot slot = game::EquipSlot::Head;
};
struct HeldReadout {
    std::string item;
    TuneHand hand = TuneHand::Main;
};
struct HeldReset {
    std::string item;
    TuneHand hand = TuneHand::Main;
};
struct WornReset {
    std::string item;
};
struct HeldCopy {
    std::string item;
    TuneHand hand = TuneHand::Main;
};
struct WornCopy {
    std::string item;
    game::EquipSlot slot = game::EquipSlot::Head;
};

// The bone a hand holds its item on.
std::string_view hand_bone(TuneHand hand);

// The built-in grip of a hand, from the three built-in grip resources.
const Grip& hand_builtin(TuneHand hand, const WeaponGrip& weapon, const ShieldGrip& shield,
                         const DaggerGrip& dagger);

// The grip shown for a worn item: its override, else the slot's first-mount grip, else the identity.
Grip shown_grip(const WornGrips& worn, std::string_view item, game::EquipSlot slot);

// The tabs of the equipment, in order: main hand, off hand, then Head, Chest, Legs, Hands, Wrists, Feet,
// Back; items the item table does not know get none.
std::vector<TuneEntry> tune_entries(const game::EquipmentMap& equipment);

// Every frame: the window follows its flag; the tab list is built and the selection settled even while
// the window is closed; a window that stood at the start of the frame is rebuilt when its tabs or the
// selection changed.
void tuning_window_system(engine::Commands& commands, engine::Res<HudFlags> hud, engine::Res<PlayerData> player,
                          engine::Res<WornGrips> worn, engine::Res<HeldGrips> held, engine::Res<WeaponGrip> weapon,
                          engine::Res<ShieldGrip> shield, engine::Res<DaggerGrip> dagger,
                          engine::Res<WindowPositions> positions, engine::ResMut<TuneState> tune,
                          engine::Query<engine::Entity, const GameWindow&> windows);

// In frames after a held grip source changed: the held rows and readouts follow.
void held_labels_system(engine::Res<HeldGrips> held, engine::Res<WeaponGrip> weapon,
                        engine::Res<ShieldGrip> shield, engine::Res<DaggerGrip> dagger,
                        engine::Query<engine::Entity, const engine::ui::Text&, const HeldValueLabel&> values,
                        engine::Query<engine::Entity, const engine::ui::Text&, const HeldReadout&> readouts,
                        engine::Query<engine::ui::Text&> writable);

// In frames after the worn overrides changed: the worn rows follow.
void worn_labels_system(engine::Res<WornGrips> worn,
                        engine::Query<engine::Entity, const engine::ui::Text&, const WornValueLabel&> values,
                        engine::Query<engine::ui::Text&> writable);

}  // namespace client
