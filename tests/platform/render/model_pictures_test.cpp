// Pictures drawn from models for the interface, under a display of the test's
// own: each sprite's picture is drawn once however many images show it, and
// shows what it names (the whole model, or one hidden part of it alone) on a
// clear background; a part that is not there draws nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/gl.h"
#include "platform/render/model_pictures.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_pass.h"
#include "platform/render/window.h"
#include "platform/ui/sprite.h"
#include "tests/platform/ui/fixture.h"
#include "tests/support/display.h"

namespace {

// A red block with a blue ball on it that is hidden (a cap not worn).
const char* kDoll = R"({"name": "Doll", "children": [
    {"name": "Body", "components": [{"type": "Renderer", "shape": "Box", "size": [1, 1, 1], "color": "#E03020"}]},
    {"name": "Hat", "active": false, "position": [0, 1.5, 0], "children": [
        {"name": "Ball", "components": [{"type": "Renderer", "shape": "Sphere", "radius": 0.5, "color": "#2040E0"}]}]}]})";

struct Picture {
    int size = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[static_cast<std::size_t>((y * size + x) * 4)]; }
    // Pixels whose colour leans clearly to one channel.
    int leaning(int channel) const {
        int n = 0;
        for (int i = 0; i < size * size; ++i) {
            const unsigned char* p = &rgba[static_cast<std::size_t>(i) * 4];
            if (p[3] > 200 && p[channel] > p[(channel + 1) % 3] + 40 && p[channel] > p[(channel + 2) % 3] + 40) ++n;
        }
        return n;
    }
};

Picture read_texture(unsigned tex, int size) {
    Picture p;
    p.size = size;
    p.rgba.resize(static_cast<std::size_t>(size * size * 4));
    unsigned fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return p;
}

// Run on the desktop's OpenGL 3.3 and on the OpenGL ES 3.0 a phone has.
class ModelPicturesTest : public ::testing::TestWithParam<bool>, public uitest::Fixture {
protected:
    std::unique_ptr<eng::Window> window;
    bool gles() const { return GetParam(); }
    eng::gl::Dialect dialect() const { return gles() ? eng::gl::Dialect::Es300 : eng::gl::Dialect::Desktop330; }
    void SetUp() override {
        if (std::string why = rumble::test::ensure_display(); !why.empty()) GTEST_SKIP() << why;
        eng::register_render_types(eng::Registry::global());
        window = std::make_unique<eng::Window>(eng::WindowOptions{"pictures test", 320, 240, gles()});
        file("templates/doll.json", kDoll);
    }
    static std::shared_ptr<eng::Sprite> sprite(std::string part = "", float yaw = 0) {
        auto s = std::make_shared<eng::Sprite>();
        s->model = "templates/doll.json";
        s->model_part = std::move(part);
        s->model_yaw = yaw;
        return s;
    }
};

TEST_P(ModelPicturesTest, APictureShowsWhatItNamesOnAClearBackground) {
    eng::gl::ModelPictures pictures(dialect());
    struct Case {
        const char* part;
        int red, blue;  // pixels expected leaning red and blue: 0 none, 1 many
    };
    const Case cases[] = {{"", 1, 0}, {"Hat", 0, 1}, {"Hat/Ball", 0, 1}, {"Body", 1, 0}};
    for (const Case& c : cases) {
        const unsigned tex = pictures.texture(*sprite(c.part));
        ASSERT_NE(tex, 0u) << c.part;
        const Picture p = read_texture(tex, pictures.size());
        const int many = p.size * p.size / 20;
        EXPECT_EQ(p.leaning(0) > many, c.red == 1) << "part \"" << c.part << "\": red pixels " << p.leaning(0);
        EXPECT_EQ(p.leaning(2) > many, c.blue == 1) << "part \"" << c.part << "\": blue pixels " << p.leaning(2);
        EXPECT_GT(p.at(p.size / 2, p.size / 2)[3], 200) << "the model fills the middle: " << c.part;
        for (auto [x, y] : {std::pair{0, 0}, {p.size - 1, 0}, {0, p.size - 1}, {p.size - 1, p.size - 1}})
            EXPECT_EQ(p.at(x, y)[3], 0) << "a corner of the background is not clear: " << c.part;
    }
    EXPECT_EQ(pictures.texture(*sprite("Missing")), 0u) << "a part that is not there draws nothing";

    // The right way up, top row first: with the hat worn, the blue hat's
    // pixels lie above the red block's.
    file("templates/worn.json", std::string(kDoll).replace(std::string(kDoll).find("\"active\": false, "), 17, ""));
    auto worn = sprite();
    worn->model = "templates/worn.json";
    const Picture p = read_texture(pictures.texture(*worn), pictures.size());
    auto mean_row = [&](int channel) {
        double sum = 0, n = 0;
        for (int y = 0; y < p.size; ++y)
            for (int x = 0; x < p.size; ++x) {
                const unsigned char* c = p.at(x, y);
                if (c[3] > 200 && c[channel] > c[(channel + 1) % 3] + 40 && c[channel] > c[(channel + 2) % 3] + 40)
                    sum += y, ++n;
            }
        return n > 0 ? sum / n : -1;
    };
    ASSERT_GE(mean_row(2), 0) << "the worn hat is not drawn";
    EXPECT_LT(mean_row(2), mean_row(0)) << "the picture is upside down";
}

TEST_P(ModelPicturesTest, EachPictureIsDrawnOnceHoweverManyImagesShowIt) {
    eng::gl::UiPass pass(RUMBLE_FONT_DIR, dialect());
    auto whole = sprite(), hat = sprite("Hat"), turned = sprite("", 90);
    auto same_whole = sprite();  // another sprite asking for the same picture
    auto draw = [](std::shared_ptr<eng::Sprite> s, float x) {
        eng::UiDraw d;
        d.to_screen = glm::mat3(1);
        d.rect = {{x, 10}, {60, 60}};
        d.picture = std::move(s);
        return d;
    };
    eng::UiLayout layout;
    layout.draws = {draw(whole, 0), draw(hat, 70), draw(whole, 140), draw(turned, 210), draw(same_whole, 280)};
    ASSERT_EQ(pass.pictures(), nullptr) << "nothing is made before an interface shows a picture";
    for (int frame = 0; frame < 3; ++frame) pass.draw(layout, 320, 240);
    ASSERT_NE(pass.pictures(), nullptr);
    EXPECT_EQ(pass.pictures()->drawn(), 3) << "the whole doll, its hat and the doll turned, once each";
}

INSTANTIATE_TEST_SUITE_P(Contexts, ModelPicturesTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Gles" : "Desktop"); });

}  // namespace
