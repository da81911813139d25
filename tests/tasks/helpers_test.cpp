/*
 * Pins down the edge behaviour of the small collection, random, vector, colour and integer
 * helpers: defaults for missing items, lazy selections, inclusive or exclusive limits, and
 * rounding. Most tests run a table of inputs and expected results through one helper. The random
 * helpers take no generator argument, so tests that draw repeatedly first seed the shared engine
 * source through SeedAndPrint. CountingSequence lets the ForEach tests see how far a walk went,
 * even when no action ran.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "tasks/ColorExtensions.h"
#include "tasks/PrimitiveExtensions.h"
#include "tasks/Zorvan_LinqExtensions.h"
#include "tasks/Zorvan_VectorExtensions.h"

namespace {

namespace linq = Zorvan_LinqExtensions;
namespace vex = Zorvan_VectorExtensions;
using engine::Vec2;
using engine::Vec2Int;
using engine::Vec3;

// Call it before the first draw of a test; the printed seed then belongs to the whole run of
// draws.
void SeedAndPrint(uint64_t seed) {
  std::cout << "random seed: " << seed << "\n";
  engine::random::Seed(seed);
}

// A sequence that counts the elements its walks step over.
struct CountingSequence {
  std::vector<int> values;
  // Mutable because iterators reach the sequence through a const pointer. It adds up over walks,
  // so a test resets it before counting a new one.
  mutable int stepped = 0;

  struct iterator {
    // The iterator only points to its sequence, so the sequence must outlive it; copies of an
    // iterator add to the same count.
    const CountingSequence* owner;
    size_t i;
    int operator*() const { return owner->values[i]; }
    iterator& operator++() {
      // Counts the advance and not the read, so an element whose action throws is seen but not
      // stepped over.
      ++owner->stepped;
      ++i;
      return *this;
    }
    // Compares positions only, which is enough for iterators of one sequence.
    bool operator==(const iterator& other) const { return i == other.i; }
  };
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, values.size()}; }
};

TEST(LinqDictionary, AddOrUpdateReplacesAndGetOrDefaultFallsBackToTheDefault) {
  std::map<std::string, int> counts;
  linq::AddOrUpdate(counts, "red", 1);
  linq::AddOrUpdate(counts, "red", 4);
  linq::AddOrUpdate(counts, "blue", 2);
  EXPECT_EQ(counts, (std::map<std::string, int>{{"red", 4}, {"blue", 2}}));
  EXPECT_EQ(linq::GetOrDefault(counts, "red"), 4);
  EXPECT_EQ(linq::GetOrDefault(counts, "green"), 0);
  EXPECT_EQ(counts.size(), 2u) << "a look-up must not add the key";

  std::unordered_map<int, std::string> names{{1, "one"}};
  EXPECT_EQ(linq::GetOrDefault(names, 1), "one");
  EXPECT_EQ(linq::GetOrDefault(names, 2), "");
}

TEST(LinqList, GetAndRemoveAtIndexTouchesOnlyValidPositions) {
  struct Case {
    int index;
    int given;
    std::vector<int> left;
  };
  const Case cases[] = {
      {-1, 0, {10, 20, 30}},
      {3, 0, {10, 20, 30}},  // out of range: unchanged, default
      {0, 10, {20, 30}},
      {2, 30, {10, 20}},
  };
  for (const auto& c : cases) {
    std::vector<int> list{10, 20, 30};
    // Index 3 equals the size and is the first invalid one above; -1 is the first below. Both
    // return 0, which is not in the list, so a wrongly returned element would show.
    EXPECT_EQ(linq::GetAndRemove(list, c.index), c.given) << "index " << c.index;
    EXPECT_EQ(list, c.left) << "index " << c.index;
  }
}

// Only the first match goes: from a, b, a the result is b, a. A missing item leaves the list as it
// was.
TEST(LinqList, GetAndRemoveItemTakesTheFirstEqualElement) {
  std::vector<std::string> list{"a", "b", "a"};
  EXPECT_EQ(linq::GetAndRemove(list, "a"), "a");
  EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(linq::GetAndRemove(list, "z"), "");
  EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
}

TEST(LinqForEach, CallsInOrderAndAMissingActionStillWalks) {
  CountingSequence seq{{3, 1, 2}};
  std::vector<int> seen;
  linq::ForEach(seq, [&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));

  seq.stepped = 0;
  linq::ForEach(seq, std::function<void(int)>{});
  EXPECT_EQ(seq.stepped, 3);
  seq.stepped = 0;
  // A bare nullptr is a separate case from the empty std::function above; both must still walk all
  // three elements.
  linq::ForEach(seq, nullptr);
  EXPECT_EQ(seq.stepped, 3);
}

TEST(LinqForEach, AFailingActionEndsTheWalkAndPassesTheErrorOn) {
  CountingSequence seq{{1, 2, 3, 4}};
  std::vector<int> seen;
  auto failOnTwo = [&](int v) {
    seen.push_back(v);
    if (v == 2) throw std::runtime_error("two");
  };
  EXPECT_THROW(linq::ForEach(seq, failOnTwo), std::runtime_error);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  // The step from 1 to 2 is the only one: the throw on 2 comes before the next advance.
  EXPECT_EQ(seq.stepped, 1);
}

TEST(LinqRandom, PickGivesTheElementAtTheIndexAndReachesEveryPosition) {
  SeedAndPrint(17);
  const std::vector<char> list{'a', 'b', 'c', 'd'};
  std::set<int> indices;
  for (int n = 0; n < 200; ++n) {
    // Starts at an invalid index, so a pick that fails to report its position is caught before the
    // list is indexed with it.
    int index = -1;
    const char picked = linq::GetRandom(list, &index);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 4);
    EXPECT_EQ(picked, list[static_cast<size_t>(index)]);
    indices.insert(index);
  }
  // With even draws, missing one of four positions in 200 tries is practically impossible.
  EXPECT_EQ(indices.size(), 4u);
  const std::vector<char> single{'x'};
  EXPECT_EQ(linq::GetRandom(single), 'x');
  EXPECT_EQ(linq::GetRandomOrDefault(single), 'x');
}

TEST(LinqRandom, EmptySequenceFailsOutOfRangeExceptForTheOrDefaultForm) {
  const std::vector<std::string> empty;
  int index = 0;
  EXPECT_THROW(linq::GetRandom(empty), std::out_of_range);
  EXPECT_THROW(linq::GetRandom(empty, &index), std::out_of_range);
  EXPECT_THROW(linq::GetRandomWithReduceFactor(empty, 0.5f), std::out_of_range);
  EXPECT_EQ(linq::GetRandomOrDefault(empty), "");
}

// An integer second argument is a count and gives a lazy selection, unlike the index pointer of
// the single pick. The size check runs in begin(), so the same selection fails with two elements
// and works once a third is added.
TEST(LinqRandomCount, TooFewElementsFailOnlyWhenTheWalkStarts) {
  std::vector<int> source{1, 2};
  auto selection = linq::GetRandom(source, 3);  // nothing happens here
  EXPECT_THROW(selection.begin(), InvalidOperationError);
  source.push_back(3);  // the walk sees the source as it is when it starts
  std::vector<int> walked(selection.begin(), selection.end());
  EXPECT_EQ(std::multiset<int>(walked.begin(), walked.end()), (std::multiset<int>{1, 2, 3}));
}

// A count of 0 or -1 asks for nothing, so the empty source is no error here, unlike for a single
// pick.
TEST(LinqRandomCount, ZeroOrLessIsEmptyEvenOverAnEmptySource) {
  const std::vector<int> empty;
  for (int count : {0, -1}) {
    auto selection = linq::GetRandom(empty, count);
    EXPECT_TRUE(selection.begin() == selection.end()) << "count " << count;
  }
}

TEST(LinqRandomCount, EachWalkGivesDistinctPositionsAndLeavesTheSourceAlone) {
  SeedAndPrint(2024);
  const std::vector<int> source{0, 1, 2, 3, 4};
  auto selection = linq::GetRandom(source, 3);
  std::set<int> everSeen;
  std::set<std::vector<int>> orders;
  for (int walk = 0; walk < 100; ++walk) {
    std::vector<int> got;
    for (int v : selection) got.push_back(v);
    ASSERT_EQ(got.size(), 3u);
    // Each value equals its position in the source, so three distinct values prove three distinct
    // positions.
    EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), 3u) << "a position repeated";
    everSeen.insert(got.begin(), got.end());
    orders.insert(got);
  }
  EXPECT_EQ(everSeen.size(), 5u);
  // There are 5 * 4 * 3 = 60 ordered selections of three; over 20 of them must turn up in 100
  // walks, which a selection fixed at creation would fail.
  EXPECT_GT(orders.size(), 20u) << "walks should be independent selections";
  EXPECT_EQ(source, (std::vector<int>{0, 1, 2, 3, 4}));

  // A walk stopped early changes nothing either.
  auto it = selection.begin();
  ++it;
  EXPECT_EQ(source, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(LinqRandomCount, ATemporarySourceLivesInTheSequence) {
  SeedAndPrint(5);
  // The vector dies at the end of this statement, so the selection must own its elements. Asking
  // for all three lets each walk be checked in full, and repeating it shows that a walk does not
  // use them up.
  auto selection = linq::GetRandom(std::vector<std::string>{"x", "y", "z"}, 3);
  for (int walk = 0; walk < 3; ++walk) {
    std::multiset<std::string> got(selection.begin(), selection.end());
    EXPECT_EQ(got, (std::multiset<std::string>{"x", "y", "z"}));
  }
}

TEST(LinqReduceFactor, DrawThresholdsPickByFallingWeights) {
  // The weights are 1, 0.5 and 0.25, each the one before times the factor, which makes 1.75.
  EXPECT_FLOAT_EQ(linq::ReduceFactorWeightSum(3, 0.5f), 1.75f);
  EXPECT_FLOAT_EQ(linq::ReduceFactorWeightSum(0, 0.5f), 1.0f) << "at least one weight";
  struct Case {
    float r;
    int position;
  };
  // The running sums are 1, 1.5 and 1.75, and a draw equal to a sum still belongs to that
  // position: 1.0 gives 0, 1.2 gives 1, 1.75 gives 2. A draw of 1.8 is past the total and gives
  // -1.
  const Case cases[] = {{0.0f, 0}, {0.9f, 0},  {1.0f, 0}, {1.2f, 1},
                        {1.5f, 1}, {1.75f, 2}, {1.8f, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(linq::ReduceFactorPosition(3, 0.5f, c.r), c.position) << "draw " << c.r;
  }
  EXPECT_EQ(linq::ReduceFactorPosition(0, 0.5f, 0.0f), -1);
}

TEST(LinqReduceFactor, PicksFollowTheWeights) {
  SeedAndPrint(99);
  const std::vector<int> list{0, 1, 2};
  for (int n = 0; n < 50; ++n) {
    ASSERT_EQ(linq::GetRandomWithReduceFactor(list, 0.0f), 0) << "weights 1, 0, 0";
  }
  int counts[3] = {};
  const int draws = 7000;
  for (int n = 0; n < draws; ++n) ++counts[linq::GetRandomWithReduceFactor(list, 0.5f)];
  // The weights 1, 0.5 and 0.25 divided by their sum 1.75. The tolerance of 0.03 is 210 of the
  // 7000 draws, about five standard deviations for the first element.
  const double expected[3] = {4.0 / 7, 2.0 / 7, 1.0 / 7};
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(static_cast<double>(counts[j]) / draws, expected[j], 0.03) << "element " << j;
  }
}

TEST(VectorExtensions, ComponentReplacementAndGroundPlane) {
  const Vec3 v{1, 2, 3};
  EXPECT_EQ(vex::WithX(v, 9), (Vec3{9, 2, 3}));
  EXPECT_EQ(vex::WithY(v, 9), (Vec3{1, 9, 3}));
  EXPECT_EQ(vex::WithZ(v, 9), (Vec3{1, 2, 9}));
  EXPECT_EQ(vex::WithXY(v, 7, 8), (Vec3{7, 8, 3}));
  EXPECT_EQ(vex::WithXZ(v, 7, 8), (Vec3{7, 2, 8}));
  EXPECT_EQ(vex::WithYZ(v, 7, 8), (Vec3{1, 7, 8}));
  EXPECT_EQ(vex::WithX(Vec2{1, 2}, 9), (Vec2{9, 2}));
  EXPECT_EQ(vex::WithY(Vec2{1, 2}, 9), (Vec2{1, 9}));
  // The second component of the flat vector carries z, not y; the way back puts it in z again and
  // fills y with 0 or the given height.
  EXPECT_EQ(vex::ToXZ(v), (Vec2{1, 3}));
  EXPECT_EQ(vex::ToXZtoXYZ(Vec2{1, 3}), (Vec3{1, 0, 3}));
  EXPECT_EQ(vex::ToXZtoXYZ(Vec2{1, 3}, 5), (Vec3{1, 5, 3}));
  EXPECT_EQ(ColorExtensions::WithAlpha(engine::Color{0.1f, 0.2f, 0.3f, 1}, 0.5f),
            (engine::Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

TEST(VectorExtensions, ClampTestsTheLowerBoundFirstAndLerbLimitsT) {
  struct Case {
    Vec2 range;
    float val, want;
  };
  // The reversed range shows the order of the tests: 2 is below the first bound 3 and becomes 3,
  // where testing the upper bound first would give 1.
  const Case cases[] = {{{1, 3}, 0, 1}, {{1, 3}, 2, 2}, {{1, 3}, 5, 3}, {{3, 1}, 2, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(vex::Clamp(c.range, c.val), c.want) << c.range.x << ".." << c.range.y << " " << c.val;
  }
  EXPECT_FLOAT_EQ(vex::Lerb(Vec2Int{2, 12}, 0.5f), 7);
  // A t outside 0 to 1 is held at the nearer end, so -1 gives 2 and 2 gives 12 instead of running
  // past the range.
  EXPECT_FLOAT_EQ(vex::Lerb(Vec2Int{2, 12}, -1), 2);
  EXPECT_FLOAT_EQ(vex::Lerb(Vec2Int{2, 12}, 2), 12);
}

TEST(VectorExtensions, RandomWithInStaysInsideTheRange) {
  SeedAndPrint(7);
  std::set<int> ints;
  for (int n = 0; n < 300; ++n) {
    // The bounds may come in either order. The integer form excludes the larger one, so {5, 2}
    // gives 2, 3 or 4, while the float form may return both ends.
    const int r = vex::RandomWithIn(Vec2Int{5, 2});
    ASSERT_TRUE(r >= 2 && r < 5) << r;
    ints.insert(r);
    const float f = vex::RandomWithIn(Vec2{3, 1});
    ASSERT_TRUE(f >= 1 && f <= 3) << f;
  }
  EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
  // Equal bounds return that value, although a range that excludes its upper end would be empty.
  EXPECT_EQ(vex::RandomWithIn(Vec2Int{4, 4}), 4);
}

// The segment runs from the origin to the given vector. For (5, 3) against (10, 0) the projection
// lies at 50 / 100 = 0.5, giving (5, 0) at distance 3. Points whose projection falls exactly on an
// end count as nearest to that end.
TEST(VectorExtensions, NearestPointOnTheSegmentFromTheOrigin) {
  struct Case {
    const char* name;
    Vec2 point, nearest;
    float distance;
    bool endNearest;
  };
  const Case cases[] = {
      {"inside", {5, 3}, {5, 0}, 3, false},
      {"behind the origin", {-2, 1}, {0, 0}, std::sqrt(5.0f), true},
      {"beyond the far end", {12, 0}, {10, 0}, 2, true},
      {"square to the origin", {0, 5}, {0, 0}, 5, true},
      {"square to the far end", {10, 5}, {10, 0}, 5, true},
  };
  const Vec2 vec{10, 0};
  for (const auto& c : cases) {
    float distance = -1;
    // Starts as the opposite of the expected answer, so an output that is never written fails the
    // case.
    bool endNearest = !c.endNearest;
    const Vec2 got = vex::GetNearestPointToVector(vec, c.point, distance, endNearest);
    EXPECT_NEAR(got.x, c.nearest.x, 1e-4f) << c.name;
    EXPECT_NEAR(got.y, c.nearest.y, 1e-4f) << c.name;
    EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
    EXPECT_EQ(endNearest, c.endNearest) << c.name;
    EXPECT_EQ(vex::GetNearestPointToVector(vec, c.point), got) << c.name;
  }
  float distance = 0;
  // The 3D form drops (3, 0, 4) onto the z axis at (0, 0, 4), which leaves a distance of 3.
  const Vec3 got = vex::GetNearestPointToVector(Vec3{0, 0, 10}, Vec3{3, 0, 4}, distance);
  EXPECT_NEAR(got.z, 4, 1e-4f);
  EXPECT_NEAR(got.x, 0, 1e-4f);
  EXPECT_NEAR(distance, 3, 1e-4f);
}

// The digit is how many low decimal digits become zero: 1234 with 2 gives 1200, and -1234 gives
// -1200, not -1300. A negative digit changes nothing. Digit 9 still works at the largest int32_t,
// while 10 to the power 10 no longer fits that type and the result must be 0.
TEST(PrimitiveExtensions, FloorToCutsTowardZero) {
  struct Case {
    int32_t value;
    int digit;
    int32_t want;
  };
  const Case cases[] = {
      {1234, 2, 1200}, {-1234, 2, -1200}, {99, 2, 0}, {1234, 0, 1234}, {2147483647, 9, 2000000000},
      {-5, -1, -5},    {123, 10, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrimitiveExtensions::FloorTo(c.value, c.digit), c.want)
        << c.value << " to digit " << c.digit;
  }
}

}  // namespace
