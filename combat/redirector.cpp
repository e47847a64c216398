#include "combat/redirector.h"

#include "combat/enemy_controller.h"
#include "combat/fighter_controller.h"
#include "combat/hit_controller.h"
#include "platform/content/reflect.h"
#include "platform/core/object.h"
#include "platform/ragdoll/ragdoll_mixer.h"

namespace rumble {

Redirector* RootRedirector(const eng::Object& object) {
    const eng::Object* o = &object;
    while (o->parent()) o = o->parent();
    return o->get_component<Redirector>();
}

namespace {

// The two controller links are read by the controllers' registered names: the
// controllers register themselves with their own room, and the link needs
// nothing of their code but the class layout. The path must name an object
// carrying a component registered under `type_name` (or a type derived from it).
template <class C>
void controller_link(eng::Reflect<Redirector>& r, const char* field, eng::Ref<C> Redirector::*member,
                     const char* type_name) {
    auto& fields = r.info().fields;
    for (auto& f : fields)
        if (f.name == field) return;
    fields.push_back({field, "the path of an object with a " + std::string(type_name) + ", or null",
                      [member, type_name](void* target, const eng::json& j, eng::DecodeContext& ctx) {
                          eng::Ref<C>& out = static_cast<Redirector*>(target)->*member;
                          out.reset();
                          if (j.is_null()) return;
                          if (!j.is_string()) ctx.fail_type("the path of an object, or null", j);
                          const eng::TypeInfo* t = eng::Registry::global().find(type_name);
                          if (!t)
                              ctx.fail(std::string(type_name) +
                                       " registered before content links to it (its room registers it)");
                          ctx.component_ref(j.get<std::string>(), *t,
                                            [&out](eng::Component* c) { out = eng::Ref<C>::from_id(c->handle_id()); });
                      }});
}

}  // namespace

void register_redirector(eng::Registry& registry) {
    auto r = eng::reflect<Redirector>(registry, "Redirector");
    controller_link(r, "fighterController", &Redirector::fighterController, "FighterController");
    controller_link(r, "enemyController", &Redirector::enemyController, "EnemyController");
    r.field("hitController", &Redirector::hitController)
        .field("ragdollMixer", &Redirector::ragdollMixer)
        .field("Body", &Redirector::Body)
        .field("Head", &Redirector::Head);
}

}  // namespace rumble
