// The spin control's model: its range and position, which arrow a point is on, and what one
// step sends. No window calls: the control (muscroll.cpp) draws, repeats and sends.
#pragma once
#include <cstdint>

enum SpinPart { SPIN_NONE, SPIN_UP, SPIN_DOWN };

class SpinModel {
  public:
    // A range with its minimum below its maximum bounds the position; any other range (the
    // initial 0, 0 too) leaves it free within 16 bits.
    void SetRange(int minimum, int maximum);
    uint32_t Range() const;  // minimum in the low word, maximum in the high word
    void SetPosition(int position);
    int Position() const { return position_; }
    // One step up (+1) or down (-1): the position after it. The step is sent whatever the
    // position, so a buddy that keeps its own number still gets it at the range's ends.
    int Step(SpinPart part);

    // The upper half of a width x height control is the up arrow, the lower half the down one.
    static SpinPart HitPart(int width, int height, int x, int y);

    // Holding an arrow steps once at once, again after kFirstDelay ms, then every kRepeat ms.
    static constexpr unsigned kFirstDelay = 400;
    static constexpr unsigned kRepeat = 60;

  private:
    bool Bounded() const { return minimum_ < maximum_; }
    int Clamp(int value) const;

    int minimum_ = 0, maximum_ = 0, position_ = 0;
};
