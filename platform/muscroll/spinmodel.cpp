// The spin control's model: range, position, steps and the arrows' halves.
#include "platform/muscroll/spinmodel.h"

#include <algorithm>

// Holds the spin control's position within its range: SetRange, SetPosition and Step all pass the
// new position through Clamp, which falls back to the signed 16-bit limits when the range does not
// bound it.
int SpinModel::Clamp(int value) const {
    if (Bounded()) return std::min(std::max(value, minimum_), maximum_);
    return std::min(std::max(value, -32768), 32767);
}

void SpinModel::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    position_ = Clamp(position_);
}

uint32_t SpinModel::Range() const {
    // Going through uint16_t drops the sign extension, so a negative minimum cannot spill into the
    // maximum's word: -1 to 5 packs as 0x0005FFFF.
    return (uint32_t)(uint16_t)minimum_ | ((uint32_t)(uint16_t)maximum_ << 16);
}

void SpinModel::SetPosition(int position) { position_ = Clamp(position); }

int SpinModel::Step(SpinPart part) {
    if (part == SPIN_UP) position_ = Clamp(position_ + 1);
    if (part == SPIN_DOWN) position_ = Clamp(position_ - 1);
    return position_;
}

SpinPart SpinModel::HitPart(int width, int height, int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return SPIN_NONE;
    return y < height / 2 ? SPIN_UP : SPIN_DOWN;
}
