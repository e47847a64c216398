#pragma once
// The scene loader as the screens below the match see it. The loading screen
// itself (`Loading`, match/loading.h) sits above progression/ and the menus;
// it derives from this face, so a screen's `_loading` field names the scene's
// Loading component and calls it without knowing the match folder.
#include "platform/core/component.h"

namespace eng {
class Registry;
}

namespace rumble {

class SceneLoader : public eng::Component {
public:
    // Shows the loading panel and loads scene `sceneNum` (build order: 0 launch,
    // 1 main menu, 2 selection, 3 game).
    virtual void LoadScene(int sceneNum) = 0;
};

void register_scene_loader(eng::Registry& registry);

}  // namespace rumble
