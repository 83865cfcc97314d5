// The deterministic dynamics: a flick's glide under resistance, boundaries with their contact
// events, attachments to a moving anchor, rest and restart, all on the virtual clock.
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/AttachmentBehavior.h"
#include "platform/ui/CollisionBehavior.h"
#include "platform/ui/DynamicAnimator.h"
#include "platform/ui/DynamicItemBehavior.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace dynamic_animator_tests {

using namespace ui;
using dispatch::Clock;

namespace {

class Contacts : public CollisionBehaviorDelegate {
public:
    void beganContact(CollisionBehavior&, View&, const std::string& id, gfx::Point) override { began.push_back(id); }
    void endedContact(CollisionBehavior&, View&, const std::string& id) override { ended.push_back(id); }
    std::vector<std::string> began, ended;
};

class Pauses : public DynamicAnimatorDelegate {
public:
    void dynamicAnimatorWillResume() override { ++resumes; }
    void dynamicAnimatorDidPause() override { ++pauses; }
    int resumes = 0, pauses = 0;
};

// A 100-point square item in a 1000 × 800 container, kept inside like the focus magnifier.
class DynamicAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::resetShared();
        Screen::reset();
        container = View::make({0, 0, 1000, 800});
        item = View::make({450, 350, 100, 100});
        container->addSubview(item);
        Clock::advance(0);
        animator = DynamicAnimator::make(container);
        animator->delegate = pauses;
        collision = CollisionBehavior::make({item});
        collision->addBoundary("leftBoundary", {-50, -50, 1100, 900});
        collision->collisionDelegate = contacts;
        behavior = DynamicItemBehavior::make({item});
        behavior->allowsRotation = false;
        behavior->resistance = 10;
        animator->addBehavior(collision);
        animator->addBehavior(behavior);
    }

    std::shared_ptr<View> container, item;
    std::shared_ptr<DynamicAnimator> animator;
    std::shared_ptr<CollisionBehavior> collision;
    std::shared_ptr<DynamicItemBehavior> behavior;
    std::shared_ptr<Contacts> contacts = std::make_shared<Contacts>();
    std::shared_ptr<Pauses> pauses = std::make_shared<Pauses>();
};

TEST_F(DynamicAnimatorTest, AFlickGlidesTheVelocityOverTheResistanceAndComesToRest) {
    // Nothing moves: the animator rests at once.
    Clock::advance(0.1);
    EXPECT_FALSE(animator->isRunning());
    EXPECT_EQ(item->center().x, 500);

    struct Case {
        gfx::Point velocity;
    };
    for (const Case& c : {Case{{250, 0}}, Case{{0, -300}}, Case{{-240, 180}}}) {
        SCOPED_TRACE(std::to_string(c.velocity.x) + "," + std::to_string(c.velocity.y));
        item->setCenter({500, 400});
        behavior->addLinearVelocity(c.velocity, item);
        EXPECT_TRUE(animator->isRunning());
        EXPECT_EQ(DynamicAnimator::runningCount(), 1);
        // After twelve steps (0.1 s) the speed has decayed as e^(-10 t).
        Clock::advance(0.105);
        const auto v = behavior->linearVelocity(item);
        EXPECT_NEAR(std::hypot(v.x, v.y), std::hypot(c.velocity.x, c.velocity.y) * std::exp(-1.0), 1.0);
        Clock::advance(2);
        EXPECT_FALSE(animator->isRunning());
        EXPECT_EQ(DynamicAnimator::runningCount(), 0);
        EXPECT_NEAR(item->center().x - 500, c.velocity.x / 10, std::fabs(c.velocity.x / 10) * 0.02 + 1e-9);
        EXPECT_NEAR(item->center().y - 400, c.velocity.y / 10, std::fabs(c.velocity.y / 10) * 0.02 + 1e-9);
    }
    EXPECT_TRUE(contacts->began.empty());
    EXPECT_EQ(pauses->pauses, pauses->resumes);
}

TEST_F(DynamicAnimatorTest, TheBoundaryStopsTheCentreAtTheEdgeWithOneContactEach) {
    // 3000 pt/s to the right would glide 300 pt; the centre stops at the container's right edge.
    item->setCenter({900, 400});
    behavior->addLinearVelocity({3000, 0}, item);
    Clock::advance(2);
    EXPECT_DOUBLE_EQ(item->center().x, 1000);
    EXPECT_DOUBLE_EQ(item->center().y, 400);
    EXPECT_EQ(contacts->began, std::vector<std::string>{"leftBoundary"});
    EXPECT_FALSE(animator->isRunning());
    // A glide away ends the contact; a second flick into the edge makes a second one.
    behavior->addLinearVelocity({-1000, 0}, item);
    Clock::advance(2);
    EXPECT_EQ(contacts->ended, std::vector<std::string>{"leftBoundary"});
    EXPECT_NEAR(item->center().x, 900, 2);
    behavior->addLinearVelocity({5000, 0}, item);
    Clock::advance(2);
    EXPECT_EQ(contacts->began.size(), 2u);
}

TEST_F(DynamicAnimatorTest, AnAttachmentCarriesTheItemAndContactsCountOncePerDragIntoTheEdge) {
    const auto attachment = AttachmentBehavior::make(item, item->center());
    animator->addBehavior(attachment);
    for (int i = 1; i <= 10; ++i) {
        attachment->setAnchorPoint({500 + 20.0 * i, 400});
        Clock::advance(1.0 / 60);
    }
    EXPECT_DOUBLE_EQ(item->center().x, 700);
    // The finger goes on past the edge and along it: the centre stays on the edge, one contact.
    for (int i = 1; i <= 30; ++i) {
        attachment->setAnchorPoint({700 + 20.0 * i, 400 + 2.0 * i});
        Clock::advance(1.0 / 60);
    }
    EXPECT_DOUBLE_EQ(item->center().x, 1000);
    EXPECT_DOUBLE_EQ(item->center().y, 460);
    EXPECT_EQ(contacts->began.size(), 1u);
    // Held still it keeps running; released without a velocity it rests where it is.
    EXPECT_TRUE(animator->isRunning());
    animator->removeBehavior(attachment);
    Clock::advance(0.5);
    EXPECT_FALSE(animator->isRunning());
    EXPECT_DOUBLE_EQ(item->center().x, 1000);
}

TEST_F(DynamicAnimatorTest, ElasticityTurnsTheItemBackAndRemovingAllBehaviorsStopsIt) {
    behavior->elasticity = 0.5;
    item->setCenter({990, 400});
    behavior->addLinearVelocity({1000, 0}, item);
    Clock::advance(0.05);
    EXPECT_LT(behavior->linearVelocity(item).x, 0);
    animator->removeAllBehaviors();
    const auto stopped = item->center();
    Clock::advance(1);
    EXPECT_EQ(item->center().x, stopped.x);
    EXPECT_FALSE(animator->isRunning());
    EXPECT_EQ(DynamicAnimator::runningCount(), 0);
    EXPECT_TRUE(animator->behaviors().empty());

    // An animator that goes away while its item still moves is no longer counted.
    behavior = DynamicItemBehavior::make({item});
    animator->addBehavior(behavior);
    behavior->addLinearVelocity({500, 0}, item);
    EXPECT_EQ(DynamicAnimator::runningCount(), 1);
    animator.reset();
    EXPECT_EQ(DynamicAnimator::runningCount(), 0);
}

TEST_F(DynamicAnimatorTest, AVelocityGivenBeforeTheBehaviorJoinsIsKept) {
    const auto later = DynamicItemBehavior::make({item});
    later->addLinearVelocity({0, 200}, item);
    animator->addBehavior(later);
    Clock::advance(2);
    // The late behaviour adds no resistance of its own: the first one's 10 slows the glide.
    EXPECT_NEAR(item->center().y - 400, 20, 0.4);
    // Resistances of behaviours on one item add up: 200 / 20.
    later->resistance = 10;
    item->setCenter({500, 400});
    later->addLinearVelocity({0, 200}, item);
    Clock::advance(2);
    EXPECT_NEAR(item->center().y - 400, 10, 0.2);
}

}  // namespace

}  // namespace dynamic_animator_tests
