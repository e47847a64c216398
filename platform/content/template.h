#pragma once
// Templates (an object tree ready to copy) and scene data (the root objects of a
// scene), as read and checked by the content cache; and making objects of them.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace eng {

class Object;
class Scene;
struct ObjectProto;
struct SourceList;

class Template {
public:
    // `sources`: the files the tree's values are kept in.
    Template(std::string file, std::shared_ptr<const ObjectProto> root, const SourceList& sources);
    ~Template();
    const std::string& file() const { return file_; }
    const std::string& name() const;
    const ObjectProto& root() const { return *root_; }
    std::size_t object_count() const { return object_count_; }
    int depth() const { return depth_; }  // levels below the root
    const SourceList& sources() const { return *sources_; }

private:
    std::string file_;
    std::shared_ptr<const ObjectProto> root_;
    std::unique_ptr<const SourceList> sources_;
    std::size_t object_count_;
    int depth_;
};

struct SceneData {
    std::string file;
    std::string name;
    std::vector<std::shared_ptr<const ObjectProto>> roots;
    std::unique_ptr<const SourceList> sources;  // the files the roots' values are kept in
    std::size_t object_count() const;
    ~SceneData();
};

// Makes a copy of the template under `parent` (or at the root of the active
// scene), with awake and on_enable run for the whole copy before it returns.
Object* instantiate(const Template& t, Object* parent = nullptr);
Object* instantiate(const Template& t, Vec3 position, Quat rotation, Object* parent = nullptr);

// Builds the scene's objects into `scene`, in file order, then runs their hooks.
void build_scene(const SceneData& data, Scene& scene);

}  // namespace eng
