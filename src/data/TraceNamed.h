// What the per-frame trace calls a screen layer or an overlay. The screens
// ("BeginScene", "GameScene", ...) and the overlays put over them (result,
// pause, revive, tip, tutorial) implement it; the trace then reports the top
// screen layer of the running scene and the overlays above it by these names.
#pragma once

class TraceNamed {
public:
    virtual ~TraceNamed() = default;
    // The class name, e.g. "LevelSelectScene".
    virtual const char* traceName() const = 0;
    // Overlays sit over a screen layer and never replace it.
    virtual bool isTraceOverlay() const { return false; }
};
