#include <gtest/gtest.h>

#include "content/Hazards.h"
#include "host/anim/Animator.h"
#include "host/anim/Appearance.h"
#include "host/engine/Engine.h"

using engine::SceneObject;

// The magnet and shield effects come in when "appear" is raised and shrink out of view when it
// is lowered, staying switched on: the ability manager only ever lowers the parameter.
TEST(AbilityEffects, PopInOnAppearAndShrinkOutOfViewWhileStayingOn) {
    engine::Engine e;
    SceneObject& character = e.CreateObject("Player");
    content::AbilityEffects effects = content::AddAbilityEffects(e, character);
    for (SceneObject* effect : {effects.magnet, effects.shield}) {
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->parent(), &character);
        EXPECT_FALSE(effect->activeSelf()) << "off until an ability shows it";
        effect->SetActive(true);
        auto* animator = effect->GetComponent<anim::Animator>();
        ASSERT_NE(animator, nullptr);
        animator->SetBool("appear", true);
        for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60.0);
        const anim::Appearance* look = effect->GetComponent<anim::Appearance>();
        ASSERT_NE(look, nullptr);
        EXPECT_NEAR(look->scale.x, 1.f, 1e-3f) << effect->name;
        animator->SetBool("appear", false);
        for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60.0);
        EXPECT_TRUE(effect->activeSelf());
        EXPECT_LT(look->scale.x * look->alpha, 0.05f) << effect->name << " out of view";
    }
}
