#pragma once
// A scene: a named set of root objects. The engine holds the active scene and
// the survivors' scene (objects kept across scene switches).
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Object;

class Scene {
public:
    Scene(std::string name, int build_index) : name_(std::move(name)), build_index_(build_index) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int build_index() const { return build_index_; }
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    Object* find_root(std::string_view name) const;

private:
    friend class Object;
    friend class Engine;
    std::string name_;
    int build_index_;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace eng
