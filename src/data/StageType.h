// The outcome a result screen shows.
#pragma once

#include <cstdint>

enum StageType : int32_t {
    kStageFirstCompleted = 0,
    kStageCompleted = 1,
    kStageTimeUp = 2,
    kStageFailed = 3,
};
