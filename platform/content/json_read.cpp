#include "platform/content/json_read.h"

#include <vector>

#include "platform/content/error.h"

namespace eng {

namespace {

using json = nlohmann::json;

// Builds the document from nlohmann's SAX events, as its own DOM parser does,
// with a depth count and a duplicate check on every key. The place is kept as
// pointers into the document being built; the JSON pointer text is made only
// when something is refused.
class DocumentBuilder {
public:
    DocumentBuilder(const std::string& file, std::string_view text) : file_(file), text_(text) {}

    json take() { return std::move(root_); }

    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool v) { return put(v) != nullptr; }
    bool number_integer(json::number_integer_t v) { return put(v) != nullptr; }
    bool number_unsigned(json::number_unsigned_t v) { return put(v) != nullptr; }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(v) != nullptr; }
    bool string(json::string_t& v) { return put(std::move(v)) != nullptr; }
    bool binary(json::binary_t& v) { return put(std::move(v)) != nullptr; }

    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_object() {
        levels_.pop_back();
        return true;
    }
    bool end_array() {
        levels_.pop_back();
        return true;
    }

    bool key(json::string_t& k) {
        Level& top = levels_.back();
        auto& members = top.node->get_ref<json::object_t&>();
        auto [it, added] = members.try_emplace(std::move(k));  // leaves `k` alone when it is there already
        if (!added) {
            std::string at = pointer(levels_.size() - 1);
            append_pointer_token(at, k);
            throw ContentError(file_, at, "each key once in an object; \"" + k +
                                              "\" is given twice here (remove one, the two would not merge)");
        }
        top.key = &it->first;
        slot_ = &it->second;
        return true;
    }

    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        // nlohmann reports the byte; say where it is in lines for people.
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i < byte && i <= text_.size(); ++i) {
            if (i < text_.size() && text_[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        throw ContentError(file_, "", "valid JSON; parse error at line " + std::to_string(line) + ", column " +
                                          std::to_string(col) + ": " + e.what());
    }

private:
    struct Level {
        json* node;
        const std::string* key = nullptr;  // objects: the key being filled
    };

    // The JSON pointer of the value being filled at `depth` levels down.
    std::string pointer(std::size_t depth) const {
        std::string p;
        for (std::size_t i = 0; i < depth; ++i) {
            const Level& l = levels_[i];
            if (l.node->is_array())
                p += '/' + std::to_string(l.node->size() - 1);
            else if (l.key)
                append_pointer_token(p, *l.key);
        }
        return p;
    }

    template <class V>
    json* put(V&& v) {
        if (levels_.empty()) {
            root_ = json(std::forward<V>(v));
            return &root_;
        }
        json& top = *levels_.back().node;
        if (top.is_array()) {
            auto& items = top.get_ref<json::array_t&>();
            items.emplace_back(std::forward<V>(v));
            return &items.back();
        }
        *slot_ = json(std::forward<V>(v));
        return slot_;
    }

    bool open(json::value_t type) {
        json* node = put(type);
        if (levels_.size() >= static_cast<std::size_t>(kMaxJsonNesting))
            throw ContentError(file_, pointer(levels_.size()),
                               "JSON nested at most " + std::to_string(kMaxJsonNesting) +
                                   " levels deep (content never needs more; flatten this part)");
        levels_.push_back({node});
        return true;
    }

    const std::string& file_;
    std::string_view text_;
    json root_;
    std::vector<Level> levels_;
    json* slot_ = nullptr;
};

}  // namespace

json read_json_text(const std::string& file, std::string_view text) {
    DocumentBuilder builder(file, text);
    json::sax_parse(text.begin(), text.end(), &builder);
    return builder.take();
}

}  // namespace eng
