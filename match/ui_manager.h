#pragma once
// UIManager: the game scene's in-match interface (level number, pause button,
// on-screen controls), the start banner, the pause panel and the end panels,
// and the buttons that pause, resume, restart, go home or play the next level.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Object;
class Registry;
class Text;
}  // namespace eng

namespace rumble {

class Loading;

class UIManager : public eng::Component {
public:
    static eng::Ref<UIManager> Instance;

    eng::Ref<eng::Object> UI;
    eng::Ref<eng::Object> LevelCompletePanel;
    eng::Ref<eng::Object> LevelFailedPanel;
    eng::Ref<eng::Text> LevelNumber;
    eng::Ref<eng::Text> TotalPrizeText;
    eng::Ref<eng::Object> StartPanel;
    eng::Ref<eng::Object> ControlsPanel;
    bool _gamePaused = false;

    // Button handlers.
    void Pausebtn();
    void resume();
    void RestartBtn();
    void HomeBtn();
    void NextBtn();

protected:
    void awake() override;
    void start() override;

private:
    friend void register_ui_manager(eng::Registry& registry);
    bool Leaving() const;  // a scene-leaving press already started a load

    eng::Ref<eng::Object> _pausePanel;
    eng::Ref<Loading> _loading;
    std::int32_t i = 0;
};

// The whole-number text of n ("5"); the level text shows level number + 1.
void register_ui_manager(eng::Registry& registry);

}  // namespace rumble
