/*
 * Checks Vector's growth, index checks, copies, moves and iterators. Tests on the VectorSlots
 * fixture store Slot elements, which count themselves in static members: Slot::live reads off how
 * many slots the arrays hold, and Slot::copies shows whether elements were copied. The fixture
 * resets those counters before each test. String tests build vectors with make and flatten them
 * with contents, and the growth test runs Vector side by side with std::vector as its model.
 */
#include "vector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "support/error_of.h"

namespace {

// Counts live objects, so a test can see how many slots a vector's array
// holds (every slot of a new array is default-constructed), and copies, so a
// test can see that a move copied no element.
struct Slot {
    static int live;
    static int copies;
    // Counts down with each copy assignment; the one that finds 0 throws, so 1 lets one through
    // and fails the second. It stays at 0 after a throw, so later assignments fail too until it is
    // reset.
    static int assignmentsBeforeThrow;   // negative: never throw
    int value = 0;

    Slot() { live++; }
    Slot(int v) : value(v) { live++; }
    // Declaring the copy operations leaves Slot without implicit moves, so even moving an element
    // counts as a copy.
    Slot(const Slot& other) : value(other.value) { live++; copies++; }
    Slot& operator=(const Slot& other) {
        copies++;
        if (assignmentsBeforeThrow == 0) {
            throw std::runtime_error("assignment failed");
        }
        if (assignmentsBeforeThrow > 0) {
            assignmentsBeforeThrow--;
        }
        value = other.value;
        return *this;
    }
    ~Slot() { live--; }
};
int Slot::live = 0;
int Slot::copies = 0;
int Slot::assignmentsBeforeThrow = -1;

class VectorSlots : public ::testing::Test {
protected:
    void SetUp() override {
        Slot::live = 0;
        Slot::copies = 0;
        Slot::assignmentsBeforeThrow = -1;
    }
    void TearDown() override {
        // Disarms the throw in case a test left early with it armed.
        Slot::assignmentsBeforeThrow = -1;
    }
};

std::vector<int> valuesOf(const Vector<Slot>& v) {
    std::vector<int> values;
    for (int i = 0; i < v.size(); i++) values.push_back(v[i].value);
    return values;
}

std::vector<std::string> contents(const Vector<std::string>& v) {
    std::vector<std::string> out;
    for (const std::string& s : v) out.push_back(s);
    return out;
}

// Adding one at a time makes the capacity double from 1: four items fill it exactly, three leave
// one slot free.
Vector<std::string> make(const std::vector<std::string>& items) {
    Vector<std::string> v;
    for (const auto& s : items) v.add(s);
    return v;
}

TEST_F(VectorSlots, NewVectorIsEmptyAndAppendsDoubleTheCapacity) {
    Vector<Slot> v;
    EXPECT_EQ(v.size(), 0);
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(Slot::live, 0) << "an empty vector holds no array";
    // Capacity goes from nothing to 1 and then doubles when full, so elements 3 and 4 share an
    // array of 4 and element 5 forces 8. The temporary Slot is gone by the time live is read.
    const int capacityAfter[] = {1, 2, 4, 4, 8};
    for (int i = 0; i < 5; i++) {
        v.add(Slot(i));
        EXPECT_EQ(Slot::live, capacityAfter[i]) << "after element " << i + 1;
    }
    EXPECT_EQ(valuesOf(v), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(v.isEmpty());
}

TEST_F(VectorSlots, SizedConstructorFillsExactArrayAndDoublesFromIt) {
    {
        Vector<Slot> v(3, Slot(7));
        EXPECT_EQ(valuesOf(v), (std::vector<int>{7, 7, 7}));
        EXPECT_EQ(Slot::live, 3);
        v.add(Slot(8));
        EXPECT_EQ(Slot::live, 6);
        EXPECT_EQ(valuesOf(v), (std::vector<int>{7, 7, 7, 8}));
    }
    EXPECT_EQ(Slot::live, 0) << "destruction releases every slot";
    Vector<Slot> none(0, Slot(1));
    EXPECT_EQ(Slot::live, 0);
    EXPECT_TRUE(none.isEmpty());
}

TEST(Vector, NegativeSizeIsRefused) {
    EXPECT_EQ(errorOf([] { Vector<int> v(-1, 0); }), "Vector::Vector: Size of -1 is negative");
}

TEST(Vector, InsertPlacesInFrontOfIndex) {
    struct Case { std::vector<std::string> before; int index; std::vector<std::string> after; };
    const Case cases[] = {
        {{}, 0, {"x"}},
        {{"a", "b"}, 0, {"x", "a", "b"}},
        {{"a", "b"}, 1, {"a", "x", "b"}},
        {{"a", "b"}, 2, {"a", "b", "x"}},
        {{"a", "b", "c", "d"}, 2, {"a", "b", "x", "c", "d"}},   // full: grows, then shifts
    };
    for (const auto& c : cases) {
        Vector<std::string> v = make(c.before);
        v.insert(c.index, "x");
        EXPECT_EQ(contents(v), c.after) << "insert at " << c.index << " of " << c.before.size();
    }
}

TEST(Vector, BadIndexesFailWithTheirRange) {
    struct Case { std::vector<std::string> items; std::function<void(Vector<std::string>&)> op; std::string message; };
    // insert accepts an index up to the size, the others stop at size - 1, which is why an empty
    // vector reports the range [0..-1]. The cast to const reaches the read-only operator [].
    const Case cases[] = {
        {{}, [](Vector<std::string>& v) { v.insert(1, "x"); },
         "Vector::insert: Index of 1 is outside of valid range of [0..0]"},
        {{"a"}, [](Vector<std::string>& v) { v.insert(-1, "x"); },
         "Vector::insert: Index of -1 is outside of valid range of [0..1]"},
        {{"a", "b", "c"}, [](Vector<std::string>& v) { v.remove(3); },
         "Vector::remove: Index of 3 is outside of valid range of [0..2]"},
        {{}, [](Vector<std::string>& v) { v.remove(0); },
         "Vector::remove: Index of 0 is outside of valid range of [0..-1]"},
        {{"a", "b", "c"}, [](Vector<std::string>& v) { v.get(3); },
         "Vector::get: Index of 3 is outside of valid range of [0..2]"},
        {{}, [](Vector<std::string>& v) { v.get(0); },
         "Vector::get: Index of 0 is outside of valid range of [0..-1]"},
        {{"a", "b", "c"}, [](Vector<std::string>& v) { v[-1]; },
         "Vector::operator []: Selection index of -1 is outside of valid range of [0..2]"},
        {{"a", "b", "c"}, [](Vector<std::string>& v) { static_cast<const Vector<std::string>&>(v)[3]; },
         "Vector::operator []: Selection index of 3 is outside of valid range of [0..2]"},
        {{}, [](Vector<std::string>& v) { v[0]; },
         "Vector::operator []: Selection index of 0 is outside of valid range of [0..-1]"},
    };
    for (const auto& c : cases) {
        Vector<std::string> v = make(c.items);
        EXPECT_EQ(errorOf([&] { c.op(v); }), c.message);
        EXPECT_EQ(contents(v), c.items) << "a failed operation changes nothing: " << c.message;
    }
}

TEST_F(VectorSlots, FailedInsertOnFullVectorKeepsElementsButGrows) {
    Vector<Slot> v(2, Slot(5));
    // Both slots are in use, so the array doubles from 2 to 4 although index 5 is then refused.
    EXPECT_NE(errorOf([&] { v.insert(5, Slot(9)); }), "");
    EXPECT_EQ(valuesOf(v), (std::vector<int>{5, 5}));
    EXPECT_EQ(Slot::live, 4) << "growth happens before the index check";
}

TEST_F(VectorSlots, RemoveShiftsDownAndKeepsCapacity) {
    Vector<Slot> v;
    for (int i = 1; i <= 3; i++) v.add(Slot(i));
    v.remove(0);
    EXPECT_EQ(valuesOf(v), (std::vector<int>{2, 3}));
    // Three appends made the capacity 4; removing gives no slot back, not even once the vector is
    // empty.
    EXPECT_EQ(Slot::live, 4);
    v.remove(1);
    EXPECT_EQ(valuesOf(v), (std::vector<int>{2}));
    v.remove(0);
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(Slot::live, 4);
}

TEST_F(VectorSlots, ClearReleasesArray) {
    Vector<Slot> v(5, Slot(1));
    v.clear();
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(Slot::live, 0);
    v.add(Slot(2));
    // Growth starts over from 1 because clear gave up the array of 5, where remove would have kept
    // it.
    EXPECT_EQ(Slot::live, 1);
    EXPECT_EQ(valuesOf(v), (std::vector<int>{2}));
}

TEST(Vector, AccessReturnsWritableAndReadOnlyReferences) {
    Vector<std::string> v = make({"a", "b"});
    v[1] = "B";
    v[0] += "!";
    EXPECT_EQ(v.get(0), "a!");
    EXPECT_EQ(v.get(1), "B");
}

TEST_F(VectorSlots, CopiesAreDeepAndExactSize) {
    Vector<Slot> original;
    for (int i = 0; i < 5; i++) original.add(Slot(i));   // capacity 8
    {
        Vector<Slot> copy(original);
        EXPECT_EQ(valuesOf(copy), valuesOf(original));
        EXPECT_EQ(Slot::live, 8 + 5) << "a copy has capacity equal to its size";
        copy[0] = Slot(100);
        // The copy is full at 5 elements, so this append takes it to 10 slots beside the
        // original's 8.
        copy.add(Slot(5));
        EXPECT_EQ(Slot::live, 8 + 10) << "the first append to a copy doubles it";
        EXPECT_EQ(valuesOf(original), (std::vector<int>{0, 1, 2, 3, 4}));
        original[1] = Slot(-1);
        EXPECT_EQ(valuesOf(copy), (std::vector<int>{100, 1, 2, 3, 4, 5}));
    }
    Vector<Slot> empty;
    Vector<Slot> emptyCopy(empty);
    EXPECT_EQ(Slot::live, 8) << "a copy of an empty vector holds no array";
    EXPECT_TRUE(emptyCopy.isEmpty());
}

TEST_F(VectorSlots, AssignmentReplacesContentsAndSelfAssignmentChangesNothing) {
    Vector<Slot> target(4, Slot(1));
    Vector<Slot> source;
    source.add(Slot(2));
    source.add(Slot(3));
    // target gives up its 4 slots and gets 2; source reached capacity 2 through two appends.
    target = source;
    EXPECT_EQ(valuesOf(target), (std::vector<int>{2, 3}));
    EXPECT_EQ(Slot::live, 2 + 2) << "the old array is released; the new one is exact-size";
    source[0] = Slot(9);
    EXPECT_EQ(valuesOf(target), (std::vector<int>{2, 3}));

    Vector<Slot>& alias = target;
    // Both sides are the same vector here. Releasing the old array before copying from the source
    // would destroy the elements about to be copied.
    target = alias;
    EXPECT_EQ(valuesOf(target), (std::vector<int>{2, 3}));
    EXPECT_EQ(Slot::live, 4);
}

TEST_F(VectorSlots, MovesHandTheArrayOverAndLeaveTheSourceEmpty) {
    // When std::vector reallocates, it copies copyable elements whose move constructor might
    // throw, so losing noexcept here would turn cheap moves into deep copies.
    static_assert(std::is_nothrow_move_constructible<Vector<Slot>>::value, "move construction");
    static_assert(std::is_nothrow_move_assignable<Vector<Slot>>::value, "move assignment");
    Vector<Slot> source;
    for (int i = 0; i < 3; i++) source.add(Slot(i));   // capacity 4
    Slot::copies = 0;

    Vector<Slot> moved(std::move(source));
    EXPECT_EQ(valuesOf(moved), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Slot::copies, 0);
    EXPECT_EQ(Slot::live, 4) << "the array changed hands; no new one was made";
    EXPECT_EQ(source.size(), 0);
    EXPECT_TRUE(source.begin() == source.end());
    EXPECT_EQ(errorOf([&] { source.get(0); }),
              "Vector::get: Index of 0 is outside of valid range of [0..-1]");
    // The moved-from vector must stay usable: its first append makes an array of one slot beside
    // the 4 that moved now holds.
    source.add(Slot(7));
    EXPECT_EQ(valuesOf(source), (std::vector<int>{7}));
    EXPECT_EQ(Slot::live, 4 + 1) << "a moved-from vector grows from no array";

    Vector<Slot> target(5, Slot(9));
    Slot::copies = 0;
    target = std::move(moved);
    EXPECT_EQ(valuesOf(target), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Slot::copies, 0);
    EXPECT_EQ(Slot::live, 4 + 1) << "the target's old array is released";
    EXPECT_TRUE(moved.isEmpty());

    Vector<Slot>& alias = target;
    // Releasing the target's array first would lose the elements, since both names mean the same
    // vector.
    target = std::move(alias);
    EXPECT_EQ(valuesOf(target), (std::vector<int>{0, 1, 2})) << "moving into itself keeps the elements";
    EXPECT_EQ(Slot::live, 4 + 1);
}

TEST_F(VectorSlots, FailedCopyDuringAssignmentOrGrowthLeavesVectorIntact) {
    Vector<Slot> target(2, Slot(1));
    Vector<Slot> source(3, Slot(2));
    // Of the three elements to copy, the first succeeds and the second throws. target must still
    // hold its old elements, so the copy has to be complete before they are released.
    Slot::assignmentsBeforeThrow = 1;
    EXPECT_THROW(target = source, std::runtime_error);
    EXPECT_EQ(valuesOf(target), (std::vector<int>{1, 1}));

    Slot::assignmentsBeforeThrow = 1;   // growth copies two elements: the second fails
    EXPECT_THROW(target.add(Slot(3)), std::runtime_error);
    // The throw leaves the count at 0; it must be negative again before the last add can succeed.
    Slot::assignmentsBeforeThrow = -1;
    EXPECT_EQ(valuesOf(target), (std::vector<int>{1, 1}));
    EXPECT_EQ(Slot::live, 2 + 3) << "no array leaked or lost";
    target.add(Slot(3));
    EXPECT_EQ(valuesOf(target), (std::vector<int>{1, 1, 3}));
}

TEST(Vector, PointerElementsAreNotDeleted) {
    int* target = new int(42);
    {
        Vector<int*> v;
        // The same pointer goes in twice, so a vector that deleted its elements would free it in
        // remove and again on destruction.
        v.add(target);
        v.add(target);
        v.remove(0);
    }
    EXPECT_EQ(*target, 42);   // the sanitizer build reports a use after free here
    delete target;
}

TEST(Vector, IteratorsWalkInOrderAndCompareByVectorAndIndex) {
    Vector<std::string> v = make({"x", "y", "z"});
    std::string walked;
    for (Vector<std::string>::iterator it = v.begin(); it != v.end(); ++it) walked += *it;
    EXPECT_EQ(walked, "xyz");

    Vector<std::string> empty;
    EXPECT_TRUE(empty.begin() == empty.end());

    Vector<std::string> twin = make({"x", "y", "z"});
    // Equal contents and an equal index are not enough: iterators into different vectors compare
    // unequal.
    EXPECT_TRUE(v.begin() != twin.begin());
    EXPECT_FALSE(v.end() == twin.end());
}

// A record whose bytes are its value but which sets its own default.
struct Point {
    // These initializers make the default constructor non-trivial while copying stays a plain byte
    // copy.
    double x = 0;
    double y = 0;
    Point() = default;
    Point(double x, double y) : x(x), y(y) {}
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};
// Dropping Point's default values would make it trivial and put it on the same road as int,
// leaving the block copy into a new array untested.
static_assert(std::is_trivially_copyable<Point>::value && !std::is_trivial<Point>::value,
              "the middle road of growth");

// Growth takes one of three roads by element type: plain values (ints) grow
// their block where it lies or move it whole, other trivially copyable
// records go over into a new array as one block, anything else (strings)
// element by element. Each must keep every element in its place through
// many doublings mixed with inserts and removals, in vectors made empty,
// sized and copied.
template <typename T>
void keepsElementsThroughGrowth(T (*valueOf)(int), const char* kind) {
    // grown and model go through the same steps, so a lost or misplaced element shows up as a
    // difference from std::vector.
    Vector<T> grown;
    std::vector<T> model;
    for (int i = 0; i < 3000; i++) {
        // The insert index is at most 4 and in range from the start: at i = 3 the vector holds 3
        // elements, so insert(3) appends. When both conditions hold, as at i = 38, the insert
        // wins. The loop leaves 2532 elements.
        if (i % 7 == 3) {
            grown.insert(i % 5, valueOf(i));
            model.insert(model.begin() + i % 5, valueOf(i));
        } else if (i % 11 == 5) {
            grown.remove(1);
            model.erase(model.begin() + 1);
        } else {
            grown.add(valueOf(i));
            model.push_back(valueOf(i));
        }
    }
    Vector<T> sized(3, valueOf(-7));
    std::vector<T> sizedModel(3, valueOf(-7));
    Vector<T> copied(grown);
    std::vector<T> copiedModel(model);
    for (int i = 0; i < 100; i++) {
        sized.add(valueOf(i));
        sizedModel.push_back(valueOf(i));
        copied.add(valueOf(-i));
        copiedModel.push_back(valueOf(-i));
    }
    for (auto [vector, expected] : {std::make_pair(&grown, &model), std::make_pair(&sized, &sizedModel),
                                    std::make_pair(&copied, &copiedModel)}) {
        // Returns on a size mismatch, since the loop below could otherwise index expected past its
        // end.
        ASSERT_EQ(vector->size(), int(expected->size())) << kind;
        for (int i = 0; i < vector->size(); i++) {
            ASSERT_TRUE(vector->get(i) == (*expected)[i]) << kind << ", element " << i;
        }
    }
}

TEST(Vector, GrowthKeepsEveryElementOfEveryKindOfType) {
    // T is named explicitly so that each lambda converts to the function pointer; it could not be
    // deduced from a lambda.
    keepsElementsThroughGrowth<int>([](int i) { return i; }, "int");
    keepsElementsThroughGrowth<Point>([](int i) { return Point(i, -i); }, "Point");
    keepsElementsThroughGrowth<std::string>([](int i) { return "element " + std::to_string(i); }, "string");
}

TEST(Vector, IteratorSurvivesGrowth) {
    Vector<int> v;
    v.add(10);
    Vector<int>::iterator it = v.begin();
    // These appends outgrow the array several times, which would invalidate a std::vector
    // iterator. This one still finds element 0, and ++it then reaches the 0 that the loop added
    // first.
    for (int i = 0; i < 100; i++) v.add(i);
    EXPECT_EQ(*it, 10);
    ++it;
    EXPECT_EQ(*it, 0);
}

}  // namespace
