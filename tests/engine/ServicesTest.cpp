#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/engine/Engine.h"

namespace {

struct Tally {
    int value = 0;
};

// Says at its end what it could still reach, like a component letting go of a store.
struct Letting : engine::ComponentOf<Letting> {
    std::vector<std::string>* said = nullptr;
    void Destroyed() override { said->push_back(std::to_string(engine().Service<Tally>().value)); }
};

}  // namespace

// Each engine is a start of its own: what one keeps is not the other's, one handed over is
// used instead of a made one, and components still reach theirs as the engine ends.
TEST(EngineServices, BelongToTheirEngine) {
    std::vector<std::string> said;
    Tally kept{7};
    {
        engine::Engine one;
        engine::Engine two;
        one.Service<Tally>().value = 3;
        EXPECT_EQ(one.Service<Tally>().value, 3);
        EXPECT_EQ(two.Service<Tally>().value, 0);
        two.Provide(kept);
        EXPECT_EQ(&two.Service<Tally>(), &kept);
        one.CreateObject("letting").AddComponent<Letting>().said = &said;
    }
    EXPECT_EQ(said, std::vector<std::string>{"3"});
    EXPECT_EQ(kept.value, 7);
}
