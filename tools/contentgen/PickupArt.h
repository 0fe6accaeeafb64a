// Pick-ups, shots, lifts and the brick glint: the frames of "images.plist"
// that the level shows (each pick-up fits one 52 x 52 tile).
#pragma once

#include "Canvas.h"
#include "SpriteSheet.h"

namespace contentgen::art {

Canvas coin(int frame);         // 0..5, a turn of the coin
Canvas heart(int frame);        // 0..5, a beat
Canvas lifeHeart();
Canvas starPickup(int frame);   // 0..5, a wobble
Canvas clockPickup(int frame);  // 0..5, the hand goes round
Canvas gem(int frame, Rgba colour);  // 0..6, a sparkle crosses it
Canvas tileLight(int frame);    // 0..4, a glint over a brick; the last is empty
Canvas bullet();                // the hero's shot, flying right
Canvas bulletPowerup();
Canvas batteryBullet();         // the turret's shell, creeping left
Canvas lift(bool drops);        // 208 wide; its top row is the standing edge

void addPickups(SpriteSheet& sheet);

}  // namespace contentgen::art
