// A small dialog over a veil, built from "node/RateNode.csb": a text or the
// heart note, a yes/no pair or one confirm button, and a close button. Every
// button plays the button sound, runs its action and closes the tip.
#pragma once

#include <functional>
#include <string>

#include "data/TraceNamed.h"
#include "data/TransLayer.h"

class TipLayer : public TransLayer, public TraceNamed {
public:
    // A new tip for the caller to add; nullptr when the veil or the layout
    // cannot be made (a tip that cannot be closed would lock the screen).
    static engine::RefPtr<TipLayer> make(std::string content, std::function<void()> onYes,
                                         std::function<void()> onNo, bool twoButtons, bool hideClose,
                                         std::string yesTitle, std::string noTitle, bool showStar,
                                         bool showHeartNote);
    const char* traceName() const override { return "TipLayer"; }
    bool isTraceOverlay() const override { return true; }

    // Builds the dialog; false when the layout cannot be loaded.
    bool setContent(const std::string& content, std::function<void()> onYes, std::function<void()> onNo,
                    bool twoButtons, const std::string& yesTitle, const std::string& noTitle, bool showStar,
                    bool showHeartNote);

    engine::Node* rateNode = nullptr;   // the layout's root, a child of the tip

private:
    // Button sound, the action if any, then the tip goes.
    void wireButton(engine::Node* button, std::function<void()> action);
};
