#pragma once
// The roles of the game-info screen's nodes.

#include <cstdint>

#include "ui/info/info_pick.h"

namespace client {

struct InfoTabButton {
    uint8_t tab = 0;
};
struct InfoEntryButton {
    InfoPick pick;
};
// A turn button: the angle (radians) one press adds.
struct InfoRotateButton {
    float angle = 0.0f;
};
struct InfoContent {};     // the container the content is built into
struct ModelFilterRow {};  // the filter field and "Rescan", shown on the Models tab only
struct ModelFilter {};     // the filter field
struct ModelRescan {};

// The Models tab.
struct ModelListScroll {};
struct ModelViewImage {};
// A "-" or "+" button of a transform row: the step one press adds to the value of the axis.
struct ModelNudge {
    float step = 0.0f;
    uint8_t axis = 0;
};
struct ModelValueLabel {
    uint8_t axis = 0;
};
struct ModelReadout {};
struct ModelReset {};
struct ModelViewReset {};
struct ModelSpinToggle {};
struct ModelSpinLabel {};
// A copy button: 0 the whole transform as a grip, 1 translation and scale.
struct ModelCopy {
    uint8_t kind = 0;
};

}  // namespace client
