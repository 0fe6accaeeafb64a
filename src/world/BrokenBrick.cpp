/*
 * Makes a brick piece by constructing it and then initialising it; a failed initialisation
 * releases the piece and gives nullptr.
 */
#include "world/BrokenBrick.h"

engine::RefPtr<BrokenBrick> BrokenBrick::create(engine::Texture2D* texture, const engine::RectF& rect) {
    engine::RefPtr<BrokenBrick> piece(new BrokenBrick());
    if (!piece->initWithTextureRect(texture, rect)) return nullptr;
    return piece;
}

bool BrokenBrick::initWithTextureRect(engine::Texture2D* texture, const engine::RectF& rect) {
    return initWithTexture(texture, rect);
}
