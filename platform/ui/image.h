#pragma once
// A sprite drawn in a colour, optionally only partly: a filled image shows the
// fraction `fill_amount` of itself (progress bars, timers), cut as its fill
// method says.
#include <array>
#include <memory>

#include "platform/content/codecs.h"
#include "platform/core/component.h"
#include "platform/ui/sprite.h"

namespace eng {

enum class ImageType { Simple, Sliced, Tiled, Filled };
template <>
struct EnumNames<ImageType> {
    static constexpr std::array names{"Simple", "Sliced", "Tiled", "Filled"};
};

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array names{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
};

class Image : public Component {
public:
    std::shared_ptr<const Sprite> sprite;  // none: a plain rectangle in `color`
    Color color{};
    ImageType image_type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Horizontal;
    bool preserve_aspect = false;

    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float f) { fill_amount_ = clamp01(f); }  // kept in 0..1

private:
    friend void register_ui_types(Registry&);
    float fill_amount_ = 1;

protected:
    void awake() override { set_fill_amount(fill_amount_); }
};

}  // namespace eng
