// The lower folders of the game call up through hooks (data/Hook.h); this
// installs every one of them: the ad services, what the game data asks of
// the play scene, the hero as the tile world meets him, and the screens play
// leads to. The game calls it at start;
// programs whose main is not ours link game_hooks_at_start.
#pragma once

void installGameHooks();
