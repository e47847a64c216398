/*
 * Loads each scene on the content's build list, holds it to the game's rules and prints an ok line
 * for it, then a total. The first exception ends the check with kExitFailed, so scenes after a bad
 * one are not looked at.
 */
#include "app/check_cli.h"

#include <exception>
#include <vector>

#include "app/content_rules.h"
#include "app/exit_codes.h"
#include "app/game.h"
#include "app/registration.h"
#include "platform/content/content.h"
#include "platform/content/error.h"
#include "platform/core/registry.h"
#include "platform/core/service.h"
#include "platform/scene/scene_manager.h"

namespace rumble {

CheckCli::CheckCli(CLI::App& app) {
    cmd_ = app.add_subcommand("check", "Read every scene as the game does and hold it to the game's rules");
    cmd_->add_option("--content", content_, "Content folder")->check(CLI::ExistingDirectory);
}

int CheckCli::run(std::ostream& out, std::ostream& err) const {
    GameOptions options;
    if (!content_.empty()) options.content_dir = content_;
    register_all_types(eng::Registry::global());
    eng::Content content(content_folder(options));
    // Declared after `content`, so it is destroyed first and does not outlast the object it refers
    // to.
    eng::Installed<eng::Content> in_use(content);
    try {
        const std::vector<std::string> scenes = eng::SceneManager::read_build_list(content);
        for (const std::string& path : scenes) {
            content.load_scene(path);
            check_game_rules(content, path);
            // Reached only when both calls above returned without throwing; the last ok line
            // therefore names the scene before the one that failed.
            out << path << ": ok\n";
        }
        out << scenes.size() << " scenes checked\n";
        return kExitDone;
    } catch (const eng::ContentError& e) {
        err << "rumble: " << e.what() << "\n";
    } catch (const std::exception& e) {
        err << "rumble: the content could not be read: " << e.what() << "\n";
    }
    return kExitFailed;
}

}  // namespace rumble
