/*
 * Plays arena fights against a test database and a clock moved by hand. The order of calls is
 * fixed: a search offers opponents, a start accepts only one of those, time has to pass, and the
 * finish then moves both stored ratings and records the result for history, logs and operators.
 * Ratings are set directly as operator and read back as JSON text. Expected numbers come from the
 * balance values stored in SetUp: at least 15 for a victory, at least 10 for a loss, or a tenth of
 * the rating difference if that is larger.
 */
#include <string>
#include <thread>
#include <vector>

#include "services/Arena.h"
#include "tests/services/ServiceFixture.h"

namespace services::testing {
namespace {

const Caller Admin = Caller::Operator();

class ArenaTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        ASSERT_TRUE(Db().SetJson(Admin, "balance",
                                 R"({"ratingPerVictoryMin":15,"ratingPerLossMin":10,"ratingPerRatingDiffMod":0.1})"));
    }
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // The rating is written as operator, since an account may not choose its own.
    Caller Player(const std::string& name, int rating) {
        Caller caller = SignUp(name);
        EXPECT_TRUE(Db().SetJson(Admin, "users/" + caller.Uid(),
                                 R"({"username":")" + name + R"(","arenaRating":)" + std::to_string(rating) + "}"));
        return caller;
    }
    // Returns the stored JSON text, which is why ratings are compared with strings such as "1040".
    std::string Rating(const Caller& c) { return JsonAt("users/" + c.Uid() + "/arenaRating"); }
    Arena& Arenas() { return m_core->Arenas(); }
    // Searches around the opponent's rating and starts a fight against it,
    // which then lasts the shortest time a fight may.
    void Fight(const Caller& player, const Caller& opponent, const std::string& fightId, Arena* arena = nullptr) {
        // Tests with their own limits pass their own arena; it must also be the one that finishes
        // the fight, as the limits belong to it.
        Arena& a = arena != nullptr ? *arena : Arenas();
        // A failed ASSERT leaves only this helper and the calling test goes on, so the first
        // failure reported is the one to look at. The wide window and the limit of 20 are there so
        // that the opponent is among those offered.
        ASSERT_TRUE(a.FindOpponents(player, 0, 100000, 20));
        ASSERT_TRUE(a.StartFight(player, fightId, opponent.Uid()));
        // Takes the default minimum even when another arena is passed in, so that arena's own
        // minimum must not be longer. The clock is shared, so fights already open age as well.
        m_clock->Advance(ArenaLimits{}.minFightMs);
    }
};

// The expected values fit the larger of the minimum and the rating difference times 0.1, rounded
// up: 1151 against 1000 gives 15.1 and so 16. Single precision matters for 400: times 0.1f it is
// exactly 40 as a float, but slightly above 40 in double precision, which would round up to 41.
TEST(ArenaRatingChangeTest, FollowsTheGamesRuleInSinglePrecision) {
    struct Case {
        bool won;
        int player, opponent, expected;
    };
    const std::vector<Case> cases = {
        {true, 1000, 1000, 15},  {true, 1000, 1400, 40},  {true, 1000, 1151, 16}, {true, 1400, 1000, 15},
        {false, 1000, 1000, 10}, {false, 1400, 1000, 40}, {false, 10, 900, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArenaRatingChange(c.won, c.player, c.opponent, 15, 10, 0.1f), c.expected)
            << (c.won ? "won " : "lost ") << c.player << " against " << c.opponent;
    }
}

TEST_F(ArenaTest, SearchGivesTheWindowLowestFirstAndRemembersWhomItOffered) {
    const Caller me = Player("me", 1000);
    const Caller low = Player("low", 950);
    const Caller high = Player("high", 1020);
    const Caller far = Player("far", 1400);
    auto found = Arenas().FindOpponents(me, 900, 1100, 5);
    ASSERT_TRUE(found) << found.Message();
    std::vector<std::string> keys;
    for (const Snapshot& account : found->Children()) {
        keys.push_back(account.Key());
    }
    // The window 900 to 1100 leaves out the account at 1400 and the rest come by rating: 950,
    // 1000, 1020. The searching player is listed too, which is why choosing oneself needs its own
    // refusal below.
    EXPECT_EQ(keys, (std::vector<std::string>{low.Uid(), me.Uid(), high.Uid()}));

    EXPECT_TRUE(Arenas().StartFight(me, "f1", low.Uid()));
    EXPECT_EQ(Arenas().StartFight(me, "f2", far.Uid()).Code(), ErrorCode::PermissionDenied) << "never offered";
    EXPECT_EQ(Arenas().StartFight(me, "f3", me.Uid()).Code(), ErrorCode::PermissionDenied) << "oneself";
    // Offers belong to the player who searched; "low" was offered to "me" but has made no search
    // of its own.
    EXPECT_EQ(Arenas().StartFight(low, "f4", me.Uid()).Code(), ErrorCode::PermissionDenied) << "offered to another";
    EXPECT_EQ(Arenas().FindOpponents(Caller::Anonymous(), 0, 10, 5).Code(), ErrorCode::Unauthenticated);
    EXPECT_EQ(Arenas().FindOpponents(me, 0, 10, 0).Code(), ErrorCode::InvalidArgument);
}

// Two sources of ratings meet here: the size of the change is fixed from the ratings at the start,
// but it is applied to the ratings stored at the finish.
TEST_F(ArenaTest, AResultChangesBothStoredRatingsOnceFromTheRatingsAtTheStart) {
    const Caller me = Player("me", 1000);
    const Caller rival = Player("rival", 1400);
    Fight(me, rival, "fight-1");
    // Meanwhile the rival's rating changes elsewhere: that change is kept.
    ASSERT_TRUE(Db().SetJson(Admin, "users/" + rival.Uid() + "/arenaRating", "1390"));
    auto won = Arenas().FinishFight(me, "fight-1", Verdict(true));
    ASSERT_TRUE(won) << won.Message();
    // From 1000 against 1400 the change is 40. Computed from the later 1390 it would be 39. The
    // rival then goes from 1390 to 1350, so the outside change of 10 survives.
    EXPECT_EQ(won->ratingChange, 40);
    EXPECT_EQ(Rating(me), "1040");
    EXPECT_EQ(Rating(rival), "1350");
    EXPECT_EQ(Arenas().FinishFight(me, "fight-1", Verdict(true)).Code(), ErrorCode::NotFound) << "a result counts once";
    EXPECT_EQ(Arenas().FinishFight(me, "never-started", Verdict(true)).Code(), ErrorCode::NotFound);
    EXPECT_EQ(Rating(me), "1040");
}

// Both players see the fight in their history, and only they may read its log.
TEST_F(ArenaTest, AFightIsInBothPlayersHistoryAndItsLogIsTheirsAlone) {
    const Caller me = Player("me", 1000);
    const Caller rival = Player("rival", 1400);
    const Caller stranger = Player("stranger", 1000);
    Fight(me, rival, "fight-1");
    ASSERT_TRUE(Arenas().FinishFight(me, "fight-1", Verdict(true)));

    auto mine = Arenas().History(me);
    auto theirs = Arenas().History(rival);
    ASSERT_TRUE(mine && theirs);
    ASSERT_EQ(mine->size(), 1u);
    ASSERT_EQ(theirs->size(), 1u);
    EXPECT_TRUE(mine->front().attack);
    EXPECT_TRUE(mine->front().won);
    EXPECT_EQ(mine->front().ratingChange, 40);
    EXPECT_FALSE(theirs->front().attack);
    EXPECT_FALSE(theirs->front().won);
    // Each side sees the change from its own view, so the same fight is +40 for the attacker and
    // -40 for the one attacked.
    EXPECT_EQ(theirs->front().ratingChange, -40);
    EXPECT_EQ(theirs->front().otherName, "me");
    EXPECT_EQ(theirs->front().key, mine->front().key);

    const std::string key = mine->front().key;
    // Both players pass the attacker's ID along with the shared key, because the log is addressed
    // through the player who started the fight.
    for (const Caller* player : {&me, &rival}) {
        auto log = Arenas().FightLog(*player, me.Uid(), key);
        ASSERT_TRUE(log) << log.Message();
        // Parsed before comparing, so spacing and key order in the stored text do not matter.
        EXPECT_EQ(nlohmann::json::parse(log.Value()), Verdict(true));
    }
    // A stranger gets NotFound and not a permission error, the code a missing entry would give.
    EXPECT_EQ(Arenas().FightLog(stranger, me.Uid(), key).Code(), ErrorCode::NotFound);
    EXPECT_TRUE(Arenas().History(stranger)->empty());
}

// The two sides are treated differently on purpose of the rule: a win of 15 against a rating of 5
// leaves the opponent at 0 and not -10, while a player at 3 who loses 10 ends at -7.
TEST_F(ArenaTest, TheOpponentStopsAtZeroAndThePlayerHasNoLowerBound) {
    const Caller me = Player("me", 10);
    const Caller weak = Player("weak", 5);
    Fight(me, weak, "win");
    ASSERT_TRUE(Arenas().FinishFight(me, "win", Verdict(true)));
    EXPECT_EQ(Rating(weak), "0");
    EXPECT_EQ(Rating(me), "25");

    const Caller strong = Player("strong", 900);
    ASSERT_TRUE(Db().SetJson(Admin, "users/" + me.Uid() + "/arenaRating", "3"));
    // Here 3 against 900 makes the difference negative, so the minimum loss of 10 applies.
    Fight(me, strong, "loss");
    ASSERT_TRUE(Arenas().FinishFight(me, "loss", Verdict(false)));
    EXPECT_EQ(Rating(me), "-7");
    EXPECT_EQ(Rating(strong), "910");
}

// Both fights are started before the threads run, so the changes are already fixed and the outcome
// is 995 in either order. If one update overwrote the other, the rival would end at 985 or 1010.
TEST_F(ArenaTest, TwoPlayersFightingOneOpponentAtOnceBothLand) {
    const Caller rival = Player("rival", 1000);
    const Caller a = Player("a", 1000);
    const Caller b = Player("b", 1000);
    Fight(a, rival, "a-fight");
    Fight(b, rival, "b-fight");
    std::thread first([&] { EXPECT_TRUE(Arenas().FinishFight(a, "a-fight", Verdict(true))); });
    std::thread second([&] { EXPECT_TRUE(Arenas().FinishFight(b, "b-fight", Verdict(false))); });
    first.join();
    second.join();
    EXPECT_EQ(Rating(rival), "995") << "-15 from a's win, +10 from b's loss";
    EXPECT_EQ(Rating(a), "1015");
    EXPECT_EQ(Rating(b), "990");
    // A third account's direct write of the rival's rating is refused and changes nothing.
    const Caller forger = Player("forger", 1000);
    EXPECT_EQ(Db().SetJson(forger, "users/" + rival.Uid() + "/arenaRating", "0").Code(), ErrorCode::PermissionDenied);
    EXPECT_EQ(Rating(rival), "995");
}

TEST_F(ArenaTest, ANewFightReplacesAnOpenOne) {
    const Caller me = Player("me", 1000);
    const Caller rival = Player("rival", 1000);
    Fight(me, rival, "first");
    Fight(me, rival, "second");
    // A player has one open fight at a time. Starting "second" discards "first", so its result is
    // treated like that of a fight that never existed.
    EXPECT_EQ(Arenas().FinishFight(me, "first", Verdict(true)).Code(), ErrorCode::NotFound);
    EXPECT_TRUE(Arenas().FinishFight(me, "second", Verdict(true)));
}

TEST_F(ArenaTest, ClaimedResultsAreBoundedByLengthPerAccountAndPerOpponent) {
    // Small limits let a few fights reach them. This arena works on the same database and clock as
    // the fixture, so the rating helpers still apply.
    Arena arena(Db(), ArenaLimits{.minFightMs = 10'000, .resultsPerHour = 3, .fightsAgainstPerHour = 2},
                std::make_shared<VerdictReferee>());
    const Caller victim = Player("victim", 1000);
    const Caller other = Player("other", 1000);
    const Caller a = Player("a", 1000);
    const Caller b = Player("b", 1000);

    // A result straight after the start is refused and the fight stays open.
    ASSERT_TRUE(arena.FindOpponents(a, 0, 5000, 20));
    ASSERT_TRUE(arena.StartFight(a, "quick", victim.Uid()));
    // One millisecond short of the minimum of 10,000; the single millisecond added afterwards
    // shows that exactly the minimum is enough.
    m_clock->Advance(9'999);
    EXPECT_EQ(arena.FinishFight(a, "quick", Verdict(true)).Code(), ErrorCode::InvalidArgument);
    EXPECT_EQ(Rating(victim), "1000");
    m_clock->Advance(1);
    ASSERT_TRUE(arena.FinishFight(a, "quick", Verdict(true)));
    EXPECT_EQ(Rating(victim), "985");

    // b starts against the victim, a takes the victim's last result of the hour
    // meanwhile: b's win still counts for b, but the victim loses nothing more.
    ASSERT_TRUE(arena.FindOpponents(b, 0, 5000, 20));
    ASSERT_TRUE(arena.StartFight(b, "late", victim.Uid()));
    Fight(a, victim, "second", &arena);
    ASSERT_TRUE(arena.FinishFight(a, "second", Verdict(true)));
    EXPECT_EQ(Rating(victim), "970");
    // This fight has run long enough because the helper moved the shared clock during a's second
    // fight. The win still brings b 15 points, while the victim stays at 970.
    auto late = arena.FinishFight(b, "late", Verdict(true));
    ASSERT_TRUE(late) << late.Message();
    EXPECT_EQ(Rating(victim), "970");
    EXPECT_EQ(Rating(b), "1015");

    // Two results against the victim this hour: nobody may pick it now.
    ASSERT_TRUE(arena.FindOpponents(b, 0, 5000, 20));
    EXPECT_EQ(arena.StartFight(b, "third", victim.Uid()).Code(), ErrorCode::LimitExceeded);
    // Three results of a's own this hour: a may fight nobody.
    Fight(a, other, "own-third", &arena);
    // This is a's third result after "quick" and "second". A loss is used, so the limit is seen to
    // count results and not just wins.
    ASSERT_TRUE(arena.FinishFight(a, "own-third", Verdict(false)));
    ASSERT_TRUE(arena.FindOpponents(a, 0, 5000, 20));
    // Nobody has fought b so far, so the refusal can only come from a's own count and not from the
    // limit per opponent.
    EXPECT_EQ(arena.StartFight(a, "own-fourth", b.Uid()).Code(), ErrorCode::LimitExceeded);

    // An hour on, both may fight again.
    m_clock->Advance(Arena::WindowMs);
    // No new search is made, so the offers from before the hour passed must still hold.
    EXPECT_TRUE(arena.StartFight(b, "next-hour", victim.Uid()));
    EXPECT_TRUE(arena.StartFight(a, "next-hour", b.Uid()));
}

// The two wins bring the cheat from 1000 to 1030 and the victim to 970. Reverting has to add the
// recorded changes to whatever is stored then, not restore old ratings, or the victim's later
// change to 900 would be lost.
TEST_F(ArenaTest, OperatorsSeeEachResultAndRevertItFromTheStoredRatings) {
    const Caller cheat = Player("cheat", 1000);
    const Caller victim = Player("victim", 1000);
    Fight(cheat, victim, "w1");
    ASSERT_TRUE(Arenas().FinishFight(cheat, "w1", Verdict(true)));
    Fight(cheat, victim, "w2");
    ASSERT_TRUE(Arenas().FinishFight(cheat, "w2", Verdict(true)));
    EXPECT_EQ(Rating(victim), "970");
    ASSERT_TRUE(Db().SetJson(Admin, "users/" + victim.Uid() + "/arenaRating", "900"));  // a later, real loss

    auto results = Arenas().Results(cheat.Uid());
    ASSERT_TRUE(results) << results.Message();
    const std::vector<ArenaResultRecord>& listed = results.Value();
    ASSERT_EQ(listed.size(), 2u);
    // Results are listed oldest first, so index 1 is the second win.
    EXPECT_EQ(listed[0].fight, "w1");
    EXPECT_EQ(listed[0].opponent, victim.Uid());
    EXPECT_TRUE(listed[0].won);
    EXPECT_EQ(listed[0].playerChange, 15);
    EXPECT_EQ(listed[0].opponentChange, -15);
    EXPECT_EQ(listed[1].opponentChange, -15);

    // Only the second result is named: the victim goes from 900 to 915, and the first result stays
    // in force.
    auto one = Arenas().RevertResults(cheat.Uid(), {listed[1].key});
    ASSERT_TRUE(one) << one.Message();
    EXPECT_EQ(one.Value(), 1);
    EXPECT_EQ(Rating(victim), "915");
    // An empty list means the results not yet reverted, not none. One is left, which brings the
    // victim to 930 and the cheat back to 1000.
    auto rest = Arenas().RevertResults(cheat.Uid(), {});
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest.Value(), 1) << "a reverted result is taken back once";
    EXPECT_EQ(Rating(victim), "930");
    EXPECT_EQ(Rating(cheat), "1000");
    // A reverted result stays in the list with a mark, and that mark is what keeps it from being
    // taken back again.
    EXPECT_TRUE(Arenas().Results(cheat.Uid()).Value()[0].reverted);
    EXPECT_EQ(Arenas().RevertResults(cheat.Uid(), {"no-such-result"}).Code(), ErrorCode::NotFound);
}

}  // namespace
}  // namespace services::testing
