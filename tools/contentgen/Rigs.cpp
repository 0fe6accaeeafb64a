/*
 * Gathers the separately built armatures into one list and gives the content size that belongs to
 * an armature name. The two are tied only by those names, so a new armature needs an entry in both
 * places if it has a size.
 */
#include "Rigs.h"

#include <map>

namespace contentgen::rigs {

// Each call runs every builder again and hands over fresh rigs, so keep the result instead of
// calling this repeatedly.
std::vector<Rig> all() {
    std::vector<Rig> out;
    out.push_back(goal());
    out.push_back(hero());
    out.push_back(sword());
    out.push_back(normal1());
    out.push_back(ghost());
    out.push_back(normalArmor());
    out.push_back(normalArmor2());
    out.push_back(prick());
    out.push_back(fly());
    out.push_back(mather());
    out.push_back(sewer());
    out.push_back(flyArmor());
    out.push_back(jumpFire());
    out.push_back(jumpWater());
    out.push_back(boss());
    out.push_back(batteryAttack());
    out.push_back(normalAttack());
    out.push_back(normalAttack2());
    out.push_back(fly2());
    return out;
}

Size contentSize(const std::string& armature) {
    // The sizes the game's classes give these armatures; the armoured kinds
    // have no class of their own and take their unarmoured cousin's.
    static const std::map<std::string, Size> sizes = {
        {"hero", {45, 90}},           {"normal1", {58, 40}},   {"normal_armor", {58, 40}},
        {"normal_armor2", {58, 40}},  {"normal_attack", {56, 45}}, {"normal_attack2", {56, 45}},
        {"prick", {120, 56}},         {"sword", {56, 40}},     {"fly", {55, 50}},
        {"fly2", {55, 50}},           {"fly_armor", {55, 50}}, {"ghost", {56, 75}},
        {"mather", {90, 70}},         {"jump_fire", {80, 60}}, {"jump_water", {100, 45}},
        {"boss", {120, 180}},         {"battery_attack", {56, 40}},
    };
    // Names must match exactly, underscores included. One without an entry, such as "sewer", gets
    // 0 x 0, which a caller must not divide by.
    auto it = sizes.find(armature);
    return it == sizes.end() ? Size{0, 0} : it->second;
}

}  // namespace contentgen::rigs
