// Transactions: nesting and settings, implicit animation timing and completion blocks.
#include "platform/dispatch/Clock.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transaction.h"

#include <gtest/gtest.h>

namespace transaction_tests {

using namespace layers;
using dispatch::Clock;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        layer = Layer::make();
        Clock::advance(0);  // the turn that made the layer ends
        start = Clock::now();
    }
    void TearDown() override { EXPECT_EQ(Transaction::depth(), 0); }

    std::shared_ptr<BasicAnimation> fade(double duration) {
        auto a = BasicAnimation::make("opacity");
        a->fromValue = 0.0;
        a->toValue = 1.0;
        a->duration = duration;
        return a;
    }
    double elapsed() const { return Clock::now() - start; }

    std::shared_ptr<Layer> layer;
    double start = 0;
};

}  // namespace

TEST_F(TransactionTest, SettingsNestAndInherit) {
    EXPECT_EQ(Transaction::animationDuration(), 0.25);
    EXPECT_FALSE(Transaction::disableActions());
    Transaction::begin();
    Transaction::setAnimationDuration(1);
    Transaction::setAnimationTimingFunction(MediaTimingFunction::linear());
    Transaction::begin();
    EXPECT_EQ(Transaction::depth(), 2);
    EXPECT_EQ(Transaction::animationDuration(), 1);  // from the level around it
    Transaction::setAnimationDuration(0.5);
    layer->setOpacity(0);
    Transaction::commit();
    EXPECT_EQ(Transaction::animationDuration(), 1);
    layer->setPosition({10, 0});
    Transaction::commit();
    Transaction::commit();  // without a begin: ignored
    EXPECT_EQ(Transaction::animationDuration(), 0.25);

    const auto& o = *layer->animationForKey("opacity");
    const auto& p = *layer->animationForKey("position");
    EXPECT_EQ(o.duration, 0.5);
    EXPECT_EQ(p.duration, 1);
    EXPECT_EQ(o.timingFunction, MediaTimingFunction::linear());
    Clock::advance(0.25);
    EXPECT_NEAR(layer->presentation()->opacity(), 0.5, 1e-9);
    EXPECT_NEAR(layer->presentation()->position().x, 2.5, 1e-9);

    // A negative duration would make animations run backwards: it reads as none.
    Clock::advance(1);
    Transaction::begin();
    Transaction::setAnimationDuration(-3);
    EXPECT_EQ(Transaction::animationDuration(), 0);
    layer->setOpacity(0.5);  // no duration: no animation
    EXPECT_EQ(layer->animationForKey("opacity"), nullptr);
    Transaction::commit();
}

TEST_F(TransactionTest, DisableActionsInTheImplicitTransactionLastsOneTurn) {
    Transaction::setDisableActions(true);
    layer->setOpacity(0.5);
    EXPECT_FALSE(layer->hasAnimations());
    Clock::advance(0);  // the turn's transaction commits
    EXPECT_FALSE(Transaction::disableActions());
    layer->setOpacity(1);
    EXPECT_TRUE(layer->hasAnimations());
}

TEST_F(TransactionTest, CompletionWaitsForEveryAnimationAddedInIt) {
    std::vector<double> completions;
    Transaction::begin();
    Transaction::setCompletionBlock([&] { completions.push_back(elapsed()); });
    layer->add(fade(0.5), "short");
    Transaction::begin();  // animations of a nested transaction count for the outer one too
    layer->add(fade(1), "long");
    Transaction::commit();
    Transaction::commit();
    Clock::advance(0.75);
    EXPECT_TRUE(completions.empty());
    Clock::advance(1);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0], 1);

    // A removed animation counts as done, once its stop has been told.
    bool removedDone = false;
    Transaction::begin();
    Transaction::setCompletionBlock([&] { removedDone = true; });
    layer->add(fade(5), "cut");
    Transaction::commit();
    Clock::advance(0.25);
    layer->removeAnimation("cut");
    EXPECT_FALSE(removedDone);
    Clock::advance(0);
    EXPECT_TRUE(removedDone);
}

TEST_F(TransactionTest, CompletionWithoutAnimationsRunsOnTheNextTurn) {
    int runs = 0;
    Transaction::begin();
    Transaction::setCompletionBlock([&] { ++runs; });
    Transaction::commit();
    EXPECT_EQ(runs, 0);
    Clock::advance(0);
    EXPECT_EQ(runs, 1);
    Clock::advance(1);
    EXPECT_EQ(runs, 1);

    // The implicit transaction's block runs after the turn that set it.
    Transaction::setCompletionBlock([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    Clock::advance(0);
    Clock::advance(0);
    EXPECT_EQ(runs, 2);

    // A block set before its animations were added still waits for them; a later block replaces it.
    double at = -1;
    start = Clock::now();
    Transaction::begin();
    Transaction::setCompletionBlock([&] { at = -2; });
    Transaction::setCompletionBlock([&] { at = elapsed(); });
    layer->setOpacity(0);  // the implicit animation belongs to the transaction
    Transaction::commit();
    Clock::advance(1);
    EXPECT_EQ(at, 0.25);
}

}  // namespace transaction_tests
