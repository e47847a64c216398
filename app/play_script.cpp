/*
 * Turns the text of a play script into a list of checked steps, without running any of them.
 * read_script loads a file and hands its text to parse_script, which cuts it into lines, drops
 * comments and blank lines, and gives each remaining line to read_line. That looks the first word
 * up in kActions, checks the arguments and fills one ScriptStep; the first line with a complaint
 * ends the whole parse. The helpers pass around views into the one text buffer, and a step copies
 * what it keeps into its own strings.
 */
#include "app/play_script.h"

#include <fstream>
#include <sstream>

#include "app/command_args.h"

namespace rumble {

namespace {

struct ActionName {
    std::string_view name;
    ScriptAction action;
};
// An action needs a row here and a case in read_line's switch. The error for an unknown word lists
// the names in this order.
constexpr ActionName kActions[] = {
    {"wait", ScriptAction::Wait},
    {"wait-scene", ScriptAction::WaitScene},
    {"wait-shown", ScriptAction::WaitShown},
    {"press", ScriptAction::Press},
    {"type", ScriptAction::Type},
    {"erase", ScriptAction::Erase},
    {"stick", ScriptAction::Stick},
    {"hold", ScriptAction::Hold},
    {"autopilot", ScriptAction::Autopilot},
    {"expect-scene", ScriptAction::ExpectScene},
    {"expect-shown", ScriptAction::ExpectShown},
    {"expect-hidden", ScriptAction::ExpectHidden},
    {"expect-log", ScriptAction::ExpectLog},
    {"expect-sound", ScriptAction::ExpectSound},
    {"expect-key", ScriptAction::ExpectKey},
    {"expect-text", ScriptAction::ExpectText},
    {"clock-forward", ScriptAction::ClockForward},
};

// "25h", "90m", "2d", "30s" or "30": seconds; empty when it is none of these.
std::optional<double> duration(std::string_view t) {
    // A unit of 0 marks a last character that is no unit letter; the text is then left whole and
    // counted as seconds. So "25h" becomes 25 * 3600 = 90000, and "30" stays 30.
    double unit = 1;
    if (!t.empty()) {
        switch (t.back()) {
            case 'd': unit = 86400; break;
            case 'h': unit = 3600; break;
            case 'm': unit = 60; break;
            case 's': unit = 1; break;
            default: unit = 0;
        }
        if (unit != 0) t.remove_suffix(1); else unit = 1;
    }
    // The range applies to the number before the unit multiplies it, so the result may reach 1e5 *
    // 86400 seconds.
    auto n = parse_number(t, 0, 1e5);  // up to a hundred thousand days
    if (!n) return std::nullopt;
    return *n * unit;
}

// Counting '\r' as blank lets files with Windows line endings read the same: parse_script splits
// at '\n' only, and trim then removes the '\r'.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && blank(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !blank(s[i])) ++i;
        // Blanks at the end of `s` leave start equal to i, and this test keeps them from adding an
        // empty word.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The rest of the line after its first word.
std::string_view rest(std::string_view line, std::string_view first) {
    // The offset is a difference of pointers, so `first` must be a view into `line` itself, not a
    // copy. Any word of the line will do: expect-key passes its second one to get the value.
    // Blanks inside the remainder are kept.
    return trim(line.substr(static_cast<std::size_t>(first.data() + first.size() - line.data())));
}

std::string known_actions() {
    std::string out;
    for (const ActionName& a : kActions) {
        if (!out.empty()) out += ", ";
        out += a.name;
    }
    return out;
}

// One line read into `step`; an empty result, or what is wrong with it.
std::string read_line(std::string_view line, ScriptStep& step) {
    // The line must hold at least one word, since w[0] is read unchecked; parse_script skips lines
    // that are empty after trimming.
    const std::vector<std::string_view> w = words(line);
    const ActionName* found = nullptr;
    for (const ActionName& a : kActions)
        if (a.name == w[0]) found = &a;
    if (!found) return "\"" + std::string(w[0]) + "\" is no action (the actions: " + known_actions() + ")";
    step.action = found->action;
    const std::string name(w[0]);
    // A path or text with blanks in it counts as several words, so the actions that take one check
    // only for a minimum and then use rest() on the line.
    const std::size_t args = w.size() - 1;
    auto seconds = [](std::string_view t) { return parse_number(t, 0, kScriptMaxSeconds); };
    auto bad_seconds = [&](std::string_view t) {
        return name + ": \"" + std::string(t) + "\" is not seconds (a number from 0 to a million)";
    };
    auto scene = [&](std::string_view t, int& out) -> std::string {
        auto n = parse_whole(t, 0, 999);
        if (!n) return name + ": \"" + std::string(t) + "\" is not a scene (its number in the build list, 0..999)";
        out = *n;
        return {};
    };
    switch (step.action) {
        case ScriptAction::Wait: {
            if (args != 1) return "wait takes one value, seconds: wait 2.5";
            auto s = seconds(w[1]);
            if (!s) return bad_seconds(w[1]);
            step.seconds = *s;
            return {};
        }
        case ScriptAction::WaitScene:
        case ScriptAction::ExpectScene: {
            // With `most` at 1 for expect-scene, the branch for a second argument below is reached
            // by wait-scene alone.
            const std::size_t most = step.action == ScriptAction::WaitScene ? 2 : 1;
            if (args < 1 || args > most)
                return most == 2 ? "wait-scene takes a scene and optionally seconds: wait-scene 3 30"
                                 : "expect-scene takes a scene: expect-scene 1";
            if (auto why = scene(w[1], step.scene); !why.empty()) return why;
            step.seconds = kScriptPatience;
            if (args == 2) {
                auto s = seconds(w[2]);
                if (!s) return bad_seconds(w[2]);
                step.seconds = *s;
            }
            return {};
        }
        case ScriptAction::WaitShown: {
            if (args < 1) return "wait-shown takes an object's path and optionally seconds";
            std::string_view path = rest(line, w[0]);
            step.seconds = kScriptPatience;
            // A last word that reads as seconds is the limit, otherwise it belongs to the path.
            // `wait-shown Canvas/Slot 3` waits 3 seconds for Canvas/Slot; to wait for an object
            // named "Slot 3", add a limit: `wait-shown Canvas/Slot 3 10`. A lone word is taken as
            // the path even if it is a number.
            if (args >= 2)
                if (auto s = seconds(w.back())) {
                    step.seconds = *s;
                    // Both views point into `line`, so their distance is the length of the path up
                    // to the last word; trim drops the blanks between.
                    path = trim(path.substr(0, static_cast<std::size_t>(w.back().data() - path.data())));
                }
            step.path = path;
            return {};
        }
        case ScriptAction::Press:
        case ScriptAction::ExpectShown:
        case ScriptAction::ExpectHidden:
            if (args < 1) return name + " takes an object's path: " + name + " Canvas/MainMenuPanel/PlayBtn";
            step.path = rest(line, w[0]);
            return {};
        case ScriptAction::Type:
            if (args < 1) return "type takes the text to type: type Rumbler";
            step.path = rest(line, w[0]);
            return {};
        case ScriptAction::Erase: {
            // Any other number of arguments gives the same message as a count out of range, and
            // `erase 0` is refused too. The count travels in the step's `scene` field.
            auto n = args == 1 ? parse_whole(w[1], 1, 1000) : std::nullopt;
            if (!n) return "erase takes how many characters to erase, 1 to 1000: erase 3";
            step.scene = *n;
            return {};
        }
        case ScriptAction::Stick: {
            if (args != 3) return "stick takes X, Y (each -1..1) and seconds: stick 0 1 2";
            auto x = parse_number(w[1], -1, 1), y = parse_number(w[2], -1, 1);
            // Names the first bad value: `stick 0 2 1` complains about "2". The step's fields are
            // set only once all three values have been read.
            if (!x || !y) return "stick: \"" + std::string(!x ? w[1] : w[2]) + "\" is not a stick position (-1..1)";
            auto s = seconds(w[3]);
            if (!s) return bad_seconds(w[3]);
            step.x = *x;
            step.y = *y;
            step.seconds = *s;
            return {};
        }
        case ScriptAction::Hold: {
            if (args != 2) return "hold takes a button, Fire1 or Jump, and seconds: hold Fire1 0.5";
            if (w[1] != "Fire1" && w[1] != "Jump")
                return "hold: \"" + std::string(w[1]) + "\" is no on-screen button (Fire1 or Jump)";
            auto s = seconds(w[2]);
            if (!s) return bad_seconds(w[2]);
            step.path = w[1];
            step.seconds = *s;
            return {};
        }
        case ScriptAction::Autopilot:
            if (args != 1 || (w[1] != "on" && w[1] != "off")) return "autopilot takes on or off";
            step.on = w[1] == "on";
            return {};
        case ScriptAction::ExpectLog:
            if (args < 1) return "expect-log takes the text a log line should contain";
            step.path = rest(line, w[0]);
            return {};
        case ScriptAction::ExpectSound:
            if (args != 1) return "expect-sound takes a sound's name: expect-sound Buywarning";
            step.path = w[1];
            return {};
        case ScriptAction::ExpectKey:
            if (args < 2) return "expect-key takes a key and its value (or absent): expect-key uLevels0 1";
            // The key is a single word, while the value runs to the end of the line and may hold
            // blanks. `absent` is stored like any other value.
            step.path = w[1];
            step.value = rest(line, w[1]);
            return {};
        case ScriptAction::ExpectText: {
            const std::string_view all = rest(line, w[0]);
            // The first " = " divides, so the text may contain another: `Canvas/Sum = 1 = 1`
            // expects "1 = 1". The line arrives trimmed, so with nothing after the equals sign the
            // divider is not found and the line is refused.
            const std::size_t eq = all.find(" = ");
            if (eq == std::string_view::npos)
                return "expect-text takes an object's path, \" = \" and the text: expect-text Canvas/Timer = 0h 00m 00s";
            step.path = trim(all.substr(0, eq));
            step.value = trim(all.substr(eq + 3));
            return {};
        }
        case ScriptAction::ClockForward: {
            if (args != 1) return "clock-forward takes one duration: clock-forward 25h";
            auto d = duration(w[1]);
            if (!d)
                return "clock-forward: \"" + std::string(w[1]) + "\" is not a duration (a number and d, h, m or s: 25h)";
            step.seconds = *d;
            return {};
        }
    }
    // Each case above returns, so this is reached only by an action that has a row in kActions but
    // no case here.
    return "unreadable";
}

}  // namespace

// Text with no actions in it gives a script with no steps, not an error. `error` may be null when
// the caller does not want the message.
std::optional<Script> parse_script(std::string_view text, const std::string& file, std::string* error) {
    Script script;
    script.file = file;
    int number = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline leaves `text` empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        ScriptStep step;
        step.line = number;
        step.text = line;
        if (std::string why = read_line(line, step); !why.empty()) {
            if (error) *error = "script " + file + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

std::optional<Script> read_script(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // Opening a directory as a stream succeeds on some systems, so it is tested for separately.
    // The overload with `ec` reports trouble there without throwing.
    if (!in || std::filesystem::is_directory(file, ec)) {
        if (error) *error = "script " + file.string() + ": cannot be read (no such file, or not a file)";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_script(text.str(), file.string(), error);
}

}  // namespace rumble
