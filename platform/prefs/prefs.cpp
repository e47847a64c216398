// The key-value store the game reads and writes, and when its pending writes
// reach the file (a commit, or opening again a file that was out of reach).
// How the file itself is found, read, vetted and written is prefs_file.cpp's;
// no SQLite here.
#include "platform/prefs/prefs.h"

#include "platform/core/log.h"

namespace eng {

int PrefsStore::get_int(std::string_view key, int default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    auto v = std::get_if<int>(&it->second);
    return v ? *v : default_value;
}

std::string PrefsStore::get_string(std::string_view key, std::string_view default_value) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(default_value);
}

std::optional<PrefsValue> PrefsStore::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool PrefsStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::string> PrefsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (auto& [k, v] : values_) out.push_back(k);
    return out;
}

bool PrefsStore::fits(std::string_view key, std::size_t value_bytes) const {
    if (key.size() + value_bytes <= max_entry_bytes) return true;
    log().error("prefs: not storing \"" + std::string(key.substr(0, 64)) + "\": its key and value are " +
                std::to_string(key.size() + value_bytes) + " bytes, more than the " +
                std::to_string(max_entry_bytes) + " a preference may hold. The store is unchanged.");
    return false;
}

bool PrefsStore::set_int(std::string_view key, int value) {
    if (!fits(key, sizeof value)) return false;
    values_.insert_or_assign(std::string(key), PrefsValue(value));
    pending_.insert_or_assign(std::string(key), PrefsValue(value));
    return true;
}

bool PrefsStore::set_string(std::string_view key, std::string_view value) {
    if (!fits(key, value.size())) return false;
    values_.insert_or_assign(std::string(key), PrefsValue(std::string(value)));
    pending_.insert_or_assign(std::string(key), PrefsValue(std::string(value)));
    return true;
}

void PrefsStore::delete_key(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PrefsStore::delete_all() {
    values_.clear();
    pending_.clear();
    clear_pending_ = true;
}

bool PrefsStore::reopen() {
    ++open_attempts_;
    std::string failure;
    if (!attempt_open(0, failure)) return false;  // no wait: this runs at a commit point, maybe every frame
    // Until now the session played without the save: what it wrote under a key
    // the save already holds was decided from a default (a first-run grant of
    // coins over the player's real balance), so the save's own value stands.
    // Keys the save does not hold yet are the session's to add. A delete-all
    // the player asked for is honoured as asked.
    std::vector<std::string> kept;
    std::size_t added = 0;
    if (clear_pending_) values_.clear();
    for (auto it = pending_.begin(); it != pending_.end();) {
        const auto& [key, value] = *it;
        if (!clear_pending_ && values_.count(key)) {
            kept.push_back(key);
            it = pending_.erase(it);
            continue;
        }
        if (value) {
            values_.insert_or_assign(key, *value);
            ++added;
        } else if (auto v = values_.find(key); v != values_.end()) {
            values_.erase(v);
        }
        ++it;
    }
    open_failed_ = false;
    log().info("prefs: opened " + path_.string() + " at attempt " + std::to_string(open_attempts_) + "; saving " +
               std::to_string(added) + " new keys of this session");
    if (!kept.empty()) {
        std::string names;
        for (std::size_t i = 0; i < kept.size() && i < 8; ++i) names += (i ? ", " : "") + kept[i];
        if (kept.size() > 8) names += ", ...";
        log().warning("prefs: the save's own values stand for " + std::to_string(kept.size()) +
                      " keys this session changed before it could read them (" + names + ")");
    }
    return true;
}

bool PrefsStore::save() {
    if (!has_pending()) return true;
    std::string error;
    bool busy = false;
    if (!db_ && open_failed_ && !reopen()) {
        error = busy_ ? "it is still in use by another program" : "it still cannot be opened";
        busy = busy_;
    }
    if (db_) {
        bool moved = false;
        bool saved = write_pending(error, busy, moved);
        if (!saved && moved) {
            saved = reconnect(error) && write_pending(error, busy, moved);
            if (!db_) busy = busy_;
        }
        if (saved) {
            if (failed_commits_ > 0)
                log().info("prefs: saved to " + path_.string() + " again after " + std::to_string(failed_commits_) +
                           " failed attempts");
            pending_.clear();
            clear_pending_ = false;
            failed_commits_ = 0;
            reported_failure_ = false;
            if (on_written_) on_written_();
            return true;
        }
    } else if (!open_failed_) {
        // In memory only: the values already are where they live.
        pending_.clear();
        clear_pending_ = false;
        return true;
    }
    ++failed_commits_;
    // One line per run of failures: the frame loop retries every frame.
    if (!reported_failure_) {
        log().error("prefs: could not save to " + path_.string() + " (" + error +
                    "); the changes are kept and will be saved at the next commit. " +
                    (busy ? "Quit the other program that holds the file."
                          : "Free some disk space or check the file's permissions."));
        reported_failure_ = true;
    }
    return false;
}

PrefsStore& prefs() { return Installed<PrefsStore>::current(); }

}  // namespace eng
