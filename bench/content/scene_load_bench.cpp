// Reading, checking and building a scene of 5,000 objects: 500 placed copies of
// a ten-object template with overrides and references, as a big arena would be.
#include <benchmark/benchmark.h>

#include "platform/content/content.h"
#include "platform/content/reflect.h"
#include "platform/content/template.h"
#include "platform/core/engine.h"

namespace {

class Part : public eng::Component {
public:
    float mass = 1;
    eng::Vec3 offset{0};
    eng::Ref<eng::Object> link;
};

std::string make_scene(int copies) {
    std::string objects;
    for (int i = 0; i < copies; ++i)
        objects += std::string(i ? "," : "") + R"({"template": "t/body.json", "name": "B)" + std::to_string(i) +
                   R"(", "position": [)" + std::to_string(i) + R"(, 0, 0], "overrides": {"P3": {"components": {"Part": {"mass": 2}}}}})";
    return R"({"name": "Big", "objects": [)" + objects + "]}";
}

std::string make_body() {
    std::string children;
    for (int i = 1; i < 10; ++i)
        children += std::string(i > 1 ? "," : "") + R"({"name": "P)" + std::to_string(i) +
                    R"(", "position": [0, 0.1, 0], "components": [{"type": "Part", "mass": 1.5, "offset": [1, 2, 3], "link": "P1"}]})";
    return R"({"name": "Body", "components": [{"type": "Part", "link": "P2"}], "children": [)" + children + "]}";
}

void BM_SceneLoad5000(benchmark::State& state) {
    eng::reflect<Part>(eng::Registry::global(), "Part")
        .field("mass", &Part::mass)
        .field("offset", &Part::offset)
        .field("link", &Part::link);
    const std::string body = make_body(), scene = make_scene(500);
    for (auto _ : state) {
        eng::Engine engine;
        eng::Content content("/nonexistent");
        eng::Installed<eng::Content> content_in_use(content);
        content.add_virtual_file("t/body.json", body);
        content.add_virtual_file("s/big.json", scene);
        auto data = content.load_scene("s/big.json");
        eng::build_scene(*data, engine.active_scene());
        benchmark::DoNotOptimize(engine.object_count());
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_SceneLoad5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
