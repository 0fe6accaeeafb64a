/*
 * Queues each addSp call as an SpInfo in spInfos, in call order.
 */
#include "actors/BrokenBrick.h"
#include "actors/Character.h"
#include "data/DataStub.h"
#include "world/SpInfo.h"

DataStub::~DataStub() = default;

void DataStub::addSp(SpriteType kind, Vec2f position, Vec2f velocity) {
    spInfos.push_back(SpInfo::create(kind, position, velocity));
}
