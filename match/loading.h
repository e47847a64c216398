#pragma once
// The loading screen of a scene that leads elsewhere. LoadScene(n) shows the
// panel and loads scene n in the background with activation held back; every
// frame it shows the progress as a bar and a whole percentage, and lets the new
// scene replace this one once loading is nearly done (p ≥ 0.9) and the ad
// service's start gate is open. The panel goes with the old scene.
//
// Scene numbers, in build order: 0 launch, 1 main menu, 2 map/chapter/level
// selection, 3 game.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "progression/scene_loader.h"

namespace eng {
class AsyncLoad;
class Image;
class Object;
class Registry;
class Text;
}  // namespace eng

namespace rumble {

class Loading : public SceneLoader {
public:
    eng::Ref<eng::Object> loadingPanel;  // inactive until a load starts
    eng::Ref<eng::Image> sliderBar;      // fill amount = progress, 0..1
    eng::Ref<eng::Text> loadingText;     // optional: "50%"

    void LoadScene(int sceneNum) override;

    // One frame of the display: p = load progress / 0.9 kept in 0..1 on the bar,
    // p × 100 cut to a whole number and "%" in the text. Returns p.
    float ShowProgress(float loadProgress);

    // The load in flight, if any (for the screens and tests that watch it).
    const std::shared_ptr<eng::AsyncLoad>& current_load() const { return load_; }

protected:
    void start() override;  // says which display references the scene forgot

private:
    eng::Sequence LoadNewScene(int sceneNum);
    std::shared_ptr<eng::AsyncLoad> load_;
};

// The start gate the loader waits for: the ad service's canStartGame. A game
// put together without an ad service has nothing to wait for.
bool StartGateOpen();

void register_loading(eng::Registry& registry);

}  // namespace rumble
