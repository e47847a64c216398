#include "match/loading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ads_manager.h"
#include "platform/content/reflect.h"
#include "platform/core/missing_reference.h"
#include "platform/core/object.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace eng;

namespace rumble {

bool StartGateOpen() { return !AdsManager::instance || AdsManager::instance->canStartGame; }

void Loading::start() {
    // The load itself works without them; the player just sees nothing move.
    if (!loadingPanel) log_missing_reference(*this, "loadingPanel", "no loading screen shows while a scene loads");
    if (!sliderBar) log_missing_reference(*this, "sliderBar", "the loading bar shows no progress");
}

void Loading::LoadScene(int sceneNum) {
    if (loadingPanel) loadingPanel->set_active(true);
    start_sequence(LoadNewScene(sceneNum));
}

float Loading::ShowProgress(float loadProgress) {
    float p = std::clamp(loadProgress / 0.9f, 0.0f, 1.0f);
    if (sliderBar) sliderBar->set_fill_amount(p);
    // Cut, not rounded: the bar never claims 100 % before the scene is ready.
    if (loadingText) loadingText->text = std::to_string(static_cast<int>(std::trunc(p * 100.0f))) + "%";
    return p;
}

Sequence Loading::LoadNewScene(int sceneNum) {
    load_ = SceneManager::current().load_scene_async(sceneNum);
    load_->allow_scene_activation = false;
    auto load = load_;  // the coroutine keeps its own share of the load
    while (!load->is_done()) {
        // A number outside the build list was refused (and logged) by the scene
        // manager: stop polling rather than spin on the loading screen.
        if (load->failed()) co_return;
        float p = ShowProgress(load->progress());
        if (p >= 0.9f && StartGateOpen()) load->allow_scene_activation = true;
        co_await next_frame();
    }
}

void register_loading(Registry& registry) {
    reflect<Loading>(registry, "Loading")
        .base<SceneLoader>()
        .field("loadingPanel", &Loading::loadingPanel)
        .field("sliderBar", &Loading::sliderBar)
        .field("loadingText", &Loading::loadingText)
        .method("LoadScene", &Loading::LoadScene);
}

}  // namespace rumble
