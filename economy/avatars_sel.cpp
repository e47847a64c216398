/*
 * Loads the saved avatar and name into the profile box and stores the player's changes. Start goes
 * through LoadStats, and SaveName writes the store and then runs LoadStats again, so the box shows
 * what was saved and not what was typed. A pick lives in the static selectedAvatar between
 * SelectAvatar and SaveName.
 */
#include "economy/avatars_sel.h"

#include <algorithm>

#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "progression/menu_services.h"
#include "progression/saved_keys.h"

using namespace eng;

namespace rumble {

int AvatarsSel::selectedAvatar = 0;

// The limit is the longer of the two lists, so an id that passes may still lie outside the shorter
// one. With 3 pictures and 5 borders, 4 passes and 5 reads as 0. Each use therefore tests its own
// list's size again.
int AvatarsSel::Checked(int id) const {
    const int count = static_cast<int>(std::max(Avatars.size(), avatarBorders.size()));
    return id >= 0 && id < count ? id : 0;
}

// Counts characters, not bytes: sixteen two-byte letters keep all 32 bytes. The cut falls on a
// character boundary, so the text stays valid UTF-8.
std::string AvatarsSel::Capped(const std::string& name) {
    std::size_t kept = 0, at = 0;
    while (at < name.size() && kept < static_cast<std::size_t>(kNameLimit)) {
        // Step over one UTF-8 character: its lead byte, then its continuation bytes.
        ++at;
        while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) ++at;
        ++kept;
    }
    return name.substr(0, at);
}

void AvatarsSel::start() {
    LoadStats();
    if (saved::firstTime().get() <= 0) {
        saved::firstTime().set(2);
        saved::save();
        if (ChangenameBox) ChangenameBox->set_active(true);
    }
}

void AvatarsSel::LoadStats() {
    // An unsaved pick is overwritten here by the stored one.
    selectedAvatar = Checked(saved::SelectedAvatar().get());
    SelectAvatar(selectedAvatar);
    const auto picture = static_cast<std::size_t>(selectedAvatar);
    if (profileImage1 && picture < Avatars.size()) profileImage1->sprite = Avatars[picture];
    playerName = Capped(saved::PlayerName().get());
    if (nameText1) nameText1->text = playerName;
}

void AvatarsSel::SelectAvatar(int id) {
    menu_services::play_sound("Btn3Sound");
    selectedAvatar = Checked(id);
    // All frames go back to white first, since the one picked before is not remembered.
    for (auto& border : avatarBorders)
        if (border) border->color = Color{1, 1, 1, 1};
    const auto picked = static_cast<std::size_t>(selectedAvatar);
    if (picked < avatarBorders.size() && avatarBorders[picked]) avatarBorders[picked]->color = Color{0, 1, 0, 1};
}

void AvatarsSel::ChangeName() {
    menu_services::play_sound("Btn3Sound");
    if (NameInput) NameInput->set_text(playerName);
    if (ChangenameBox) ChangenameBox->set_active(true);
}

void AvatarsSel::SaveName() {
    if (NameInput && NameInput->text().empty()) NameInput->set_text("Guest");
    // The pick must be stored before LoadStats runs, because LoadStats reads selectedAvatar back
    // from the store.
    saved::SelectedAvatar().set(selectedAvatar);
    saved::save();
    saved::PlayerName().set(Capped(NameInput ? NameInput->text() : std::string("Guest")));
    saved::save();
    LoadStats();
}

void register_avatars_sel(Registry& registry) {
    using A = AvatarsSel;
    reflect<A>(registry, "AvatarsSel")
        .field("ChangenameBox", &A::ChangenameBox)
        .field("Avatars", &A::Avatars)
        .field("avatarBorders", &A::avatarBorders)
        .field("NameInput", &A::NameInput)
        .field("playerName", &A::playerName)
        .field("profileImage1", &A::profileImage1)
        .field("nameText1", &A::nameText1)
        .method("SelectAvatar", &A::SelectAvatar)
        .method("ChangeName", &A::ChangeName)
        .method("SaveName", &A::SaveName);
    on_reset_statics("rumble::AvatarsSel", [] { AvatarsSel::selectedAvatar = 0; });
}

}  // namespace rumble
