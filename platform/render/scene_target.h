#pragma once
// A picture of the 3D scene kept off screen: drawn smaller than the window
// (the render scale) or kept while a panel covers the window, then stretched
// onto the window's own framebuffer before the interface is drawn over it.
namespace eng::gl {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Sized `width` x `height` (its contents are lost when that changes);
    // returns the framebuffer to draw the scene into.
    unsigned prepare(int width, int height);
    // Copies what it holds onto the window's framebuffer, `width` x `height`.
    void show(int width, int height) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace eng::gl
