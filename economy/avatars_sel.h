#pragma once
// AvatarsSel: the player's profile, an avatar picture and a display name. The
// profile box shows the saved pair; its name box (ChangenameBox) has the name
// input and a row of avatar pictures, each framed white, the picked one green.
// A pick is held in `selectedAvatar` until SaveName stores it with the name.
// On the very first start the name box opens by itself, once ("firstTime").
//
// Mended: the saved avatar index is checked against the pictures there are
// (anything else reads as avatar 0), and a name is cut to what the profile box
// can show (kNameLimit characters; the store itself takes any text).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {
class Image;
class InputField;
class Object;
class Registry;
struct Sprite;
class Text;
}  // namespace eng

namespace rumble {

class AvatarsSel : public eng::Component {
public:
    static constexpr int kNameLimit = 16;  // characters the profile box shows
    static int selectedAvatar;

    eng::Ref<eng::Object> ChangenameBox;
    std::vector<std::shared_ptr<const eng::Sprite>> Avatars;
    std::vector<eng::Ref<eng::Image>> avatarBorders;
    eng::Ref<eng::InputField> NameInput;
    std::string playerName;
    eng::Ref<eng::Image> profileImage1;
    eng::Ref<eng::Text> nameText1;

    void SelectAvatar(int id);
    void ChangeName();
    void SaveName();

    // The avatar index as a picture of this box: out of range reads as 0.
    int Checked(int id) const;
    // The name cut to kNameLimit characters, never inside one.
    static std::string Capped(const std::string& name);

protected:
    void start() override;

private:
    void LoadStats();
};

void register_avatars_sel(eng::Registry& registry);

}  // namespace rumble
