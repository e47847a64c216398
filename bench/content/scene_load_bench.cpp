// Reading, checking, building and tearing down scenes made of placed copies of a
// ten-object template with overrides and references, as a big arena would be:
//   BM_SceneLoad5000          read + check + build 5,000 objects
//   BM_SceneRead5000          read + check only (where the loader spends its
//                             time on field places and values)
//   BM_SceneReadFailingAtTheEnd5000
//                             the same with the last value wrong: what making
//                             the error's place costs when one is reported
//   BM_SceneLoadUnload/N/K/R  read + check + build + tear down N objects in
//                             roots of K objects (K = 1: plain entries, K = 10:
//                             placed templates), with R = 1 references between
//                             roots by id and by name, R = 2 bare named roots:
//                             the whole life of a scene; time per object should
//                             stay flat as N grows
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

void register_part() {
    eng::reflect<Part>(eng::Registry::global(), "Part")
        .field("mass", &Part::mass)
        .field("offset", &Part::offset)
        .field("link", &Part::link);
}

constexpr int kBodyObjects = 10;

// `count` plain root entries with one component each; with `refs`, each has
// an id and its component refers to an earlier root by id, and to the first
// root by name.
// With `bare`, entries are only a name, so a million roots fit one file.
std::string make_flat_scene(int count, bool refs, bool bare = false) {
    std::string objects;
    objects.reserve(static_cast<std::size_t>(count) * (bare ? 14 : 120));
    for (int i = 0; i < count && bare; ++i) objects += i ? R"(,{"name":"O"})" : R"({"name":"O"})";
    for (int i = 0; i < count && !bare; ++i) {
        const std::string n = std::to_string(i);
        objects += std::string(i ? "," : "") + R"({"name": "O)" + n + R"(", "position": [)" +
                   std::to_string(i % 1000) + ", 0, 0], ";
        if (refs)
            objects += R"("id": "o)" + n + R"(", "components": [{"type": "Part", "mass": 2, "link": "#o)" +
                       std::to_string(i / 2) + R"("}, {"type": "Part", "link": "O0"}]})";
        else
            objects += R"("components": [{"type": "Part", "mass": 2}]})";
    }
    return R"({"name": "Flat", "objects": [)" + objects + "]}";
}

std::string make_scene(int copies) {
    std::string objects;
    objects.reserve(static_cast<std::size_t>(copies) * 130);
    for (int i = 0; i < copies; ++i)
        objects += std::string(i ? "," : "") + R"({"template": "t/body.json", "name": "B)" + std::to_string(i) +
                   R"(", "position": [)" + std::to_string(i % 1000) +
                   R"(, 0, 0], "overrides": {"P3": {"components": {"Part": {"mass": 2}}}}})";
    return R"({"name": "Big", "objects": [)" + objects + "]}";
}

std::string make_body() {
    std::string children;
    for (int i = 1; i < kBodyObjects; ++i)
        children += std::string(i > 1 ? "," : "") + R"({"name": "P)" + std::to_string(i) +
                    R"(", "position": [0, 0.1, 0], "components": [{"type": "Part", "mass": 1.5, "offset": [1, 2, 3], "link": "P1"}]})";
    return R"({"name": "Body", "components": [{"type": "Part", "link": "P2"}], "children": [)" + children + "]}";
}

void BM_SceneLoad5000(benchmark::State& state) {
    register_part();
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

void BM_SceneRead5000(benchmark::State& state) {
    register_part();
    const std::string body = make_body(), scene = make_scene(500);
    eng::Content content("/nonexistent");
    content.add_virtual_file("t/body.json", body);
    content.add_virtual_file("s/big.json", scene);
    for (auto _ : state) {
        content.clear_cache();
        auto data = content.load_scene("s/big.json");
        benchmark::DoNotOptimize(data.get());
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_SceneRead5000)->Unit(benchmark::kMillisecond);

// The same scene with its last field wrong: the whole read and check, then
// the error's JSON pointer found by a search of the scene's document. Against
// BM_SceneRead5000 it shows what building places only for errors costs then.
void BM_SceneReadFailingAtTheEnd5000(benchmark::State& state) {
    register_part();
    std::string scene = make_scene(500);
    const std::string good = R"("mass": 2)";
    scene.replace(scene.rfind(good), good.size(), R"("mass": "heavy")");
    eng::Content content("/nonexistent");
    content.add_virtual_file("t/body.json", make_body());
    content.add_virtual_file("s/big.json", scene);
    std::size_t pointer_length = 0;
    for (auto _ : state) {
        content.clear_cache();
        try {
            content.load_scene("s/big.json");
            state.SkipWithError("the broken scene loaded");
        } catch (const eng::ContentError& e) {
            pointer_length = e.pointer().size();
        }
    }
    if (pointer_length == 0) state.SkipWithError("no place in the error");
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_SceneReadFailingAtTheEnd5000)->Unit(benchmark::kMillisecond);

void BM_SceneLoadUnload(benchmark::State& state) {
    register_part();
    const int objects = static_cast<int>(state.range(0));
    const bool flat = state.range(1) == 1;
    const std::string body = make_body();
    const std::string scene = flat ? make_flat_scene(objects, state.range(2) == 1, state.range(2) == 2) : make_scene(objects / kBodyObjects);
    for (auto _ : state) {
        eng::Engine engine;
        eng::Content content("/nonexistent");
        eng::Installed<eng::Content> content_in_use(content);
        content.add_virtual_file("t/body.json", body);
        content.add_virtual_file("s/big.json", scene);
        eng::build_scene(*content.load_scene("s/big.json"), engine.active_scene());
        if (engine.object_count() != static_cast<std::size_t>(objects)) state.SkipWithError("wrong object count");
        content.clear_cache();
        engine.replace_active_scene(std::make_unique<eng::Scene>("Empty", -1));
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_SceneLoadUnload)
    ->Args({100'000, 1, 0})
    ->Args({100'000, 1, 2})
    ->Args({1'000'000, 1, 2})
    ->Args({10'000, 1, 1})
    ->Args({100'000, 1, 1})
    ->Args({100'000, kBodyObjects, 0})
    ->Args({1'000'000, kBodyObjects, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
