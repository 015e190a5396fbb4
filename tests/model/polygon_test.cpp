/*
 * Checks the 2-D polygon helpers: size limits, guarded point updates, freeing of chains, turning
 * to a wanted direction, and vector arithmetic. A failure can show in the return value and in the
 * message box log, so the fixture empties that log before a test and messages() returns it as a
 * list to compare whole. make() builds a polygon point by point and points() copies it back out.
 * Tests release their polygons with free_2dpoly, which also resets the pointer.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/polygon.h"
#include "platform/testdrv.h"

namespace {

class Polygon : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
    }
    // Comparing the whole list catches an extra message as well as a wrong one.
    static std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        for (const TD_MSGBOX &m : td_msgbox_log()) out.push_back(m.text);
        return out;
    }
    // Gives null if init_2dpoly refuses the number of points; the caller frees the result.
    static POLY2D *make(std::vector<pnt> pts)
    {
        POLY2D *p = init_2dpoly((int)pts.size());
        for (size_t i = 0; p && i < pts.size(); i++) update_2dpoly(p, (int)i, pts[i].x, pts[i].y);
        return p;
    }
    static std::vector<pnt> points(const POLY2D *p)
    {
        return std::vector<pnt>(p->points, p->points + p->count);
    }
};

// Order and starting point count, and coordinates must be exactly equal, since turning a polygon
// should only move its points.
bool same(const std::vector<pnt> &a, const std::vector<pnt> &b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

// Sizes from 3 to 400 are accepted. Too few points give null silently, while too many also give a
// message.
TEST_F(Polygon, CreateLimits)
{
    EXPECT_EQ(init_2dpoly(2), nullptr);
    EXPECT_EQ(init_2dpoly(0), nullptr);
    EXPECT_EQ(init_2dpoly(-5), nullptr);
    EXPECT_TRUE(messages().empty());

    EXPECT_EQ(init_2dpoly(401), nullptr);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(init_2dpoly) - Too many points"});
    // Emptied so that the later check speaks only of the 400-point polygon.
    td_msgbox_clear();

    POLY2D *p = init_2dpoly(400);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 400);
    EXPECT_EQ(p->next, nullptr);
    for (int i = 0; i < 400; i++) {
        EXPECT_EQ(p->points[i].x, 0.0);
        EXPECT_EQ(p->points[i].y, 0.0);
    }
    EXPECT_TRUE(messages().empty());
    free_2dpoly(&p);
}

// One call reports one error, the first that applies: null pointer, then an index above 400, then
// an index outside this polygon. The null row also has index 401 and still reports only the null
// pointer. With 400 points, 399 is the last valid index.
TEST_F(Polygon, UpdateErrorsInOrder)
{
    POLY2D *p = init_2dpoly(400);
    ASSERT_NE(p, nullptr);
    struct Case {
        POLY2D *poly;
        int i;
        int result;
        const char *msg;
    } cases[] = {
        {nullptr, 401, 0, "ERROR(update_2dpoly) - Null Pointer"},
        {p, 401, 0, "ERROR(update_2dpoly) - Point too large"},
        {p, 400, 0, "ERROR(update_2dpoly) - Index Out of Bounds"},
        {p, -1, 0, "ERROR(update_2dpoly) - Index Out of Bounds"},
        {p, 399, 1, nullptr},
        {p, 0, 1, nullptr},
    };
    for (const Case &c : cases) {
        td_msgbox_clear();
        EXPECT_EQ(update_2dpoly(c.poly, c.i, 7.5, -2.5), c.result) << c.i;
        if (c.msg)
            EXPECT_EQ(messages(), std::vector<std::string>{c.msg});
        else
            EXPECT_TRUE(messages().empty());
    }
    EXPECT_EQ(p->points[399].x, 7.5);
    EXPECT_EQ(p->points[0].y, -2.5);

    // index 3 of a triangle is out of bounds, not too large
    POLY2D *t = init_2dpoly(3);
    td_msgbox_clear();
    EXPECT_EQ(update_2dpoly(t, 3, 1, 1), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(update_2dpoly) - Index Out of Bounds"});
    free_2dpoly(&t);
    free_2dpoly(&p);
}

// The head is passed by address so that it can be set to null; a second call then meets an empty
// chain and also returns 1.
TEST_F(Polygon, FreeChain)
{
    POLY2D *a = init_2dpoly(3);
    a->next = init_2dpoly(4);
    a->next->next = init_2dpoly(5);
    EXPECT_EQ(free_2dpoly(&a), 1);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(free_2dpoly(&a), 1);  // empty chain
}

// Direction 0 asks for counter-clockwise and 1 for clockwise. reversed tells whether this call
// changed the order, not which way the polygon runs; it starts at -1 so that a call that leaves it
// unset shows. Turning reads the list backwards, so two turns restore the first order exactly.
TEST_F(Polygon, OrientSquare)
{
    const std::vector<pnt> ccw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<pnt> cw = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    int reversed = -1;

    POLY2D *p = make(ccw);
    EXPECT_EQ(orient_2dpoly(p, 0, &reversed), 1);
    EXPECT_EQ(reversed, 0);
    EXPECT_TRUE(same(points(p), ccw));
    EXPECT_EQ(orient_2dpoly(p, 1, &reversed), 1);
    EXPECT_EQ(reversed, 1);
    EXPECT_TRUE(same(points(p), cw));
    EXPECT_EQ(orient_2dpoly(p, 1, &reversed), 1);
    EXPECT_EQ(reversed, 0);
    EXPECT_EQ(orient_2dpoly(p, 0, &reversed), 1);
    EXPECT_EQ(reversed, 1);
    EXPECT_TRUE(same(points(p), ccw));
    free_2dpoly(&p);
    EXPECT_TRUE(messages().empty());
}

// Five corners turn left, (10,10) turns right and (5,20) is straight, so a single corner cannot
// decide the direction.
TEST_F(Polygon, OrientIgnoresStraightAndDoubledTurns)
{
    // an L shape with a collinear extra vertex, run counter-clockwise
    std::vector<pnt> l = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {5, 20}, {0, 20}};
    POLY2D *p = make(l);
    int reversed = -1;
    EXPECT_EQ(orient_2dpoly(p, 0, &reversed), 1);
    EXPECT_EQ(reversed, 0);
    EXPECT_EQ(orient_2dpoly(p, 1, &reversed), 1);
    EXPECT_EQ(reversed, 1);
    std::vector<pnt> back(l.rbegin(), l.rend());
    EXPECT_TRUE(same(points(p), back));
    free_2dpoly(&p);

    // all points on one line: no turn at all, nothing changes either way
    std::vector<pnt> flat = {{0, 0}, {10, 0}, {20, 0}};
    // The middle point is straight and the line doubles back at both ends, so each cross product
    // is 0.
    p = make(flat);
    EXPECT_EQ(orient_2dpoly(p, 1, &reversed), 1);
    EXPECT_EQ(reversed, 0);
    EXPECT_EQ(orient_2dpoly(p, 0, &reversed), 1);
    EXPECT_EQ(reversed, 0);
    EXPECT_TRUE(same(points(p), flat));
    free_2dpoly(&p);
}

TEST_F(Polygon, OrientNullPolygon)
{
    int reversed = -1;
    EXPECT_EQ(orient_2dpoly(nullptr, 1, &reversed), 0);
    // The flag is set to 0 even when the call fails, so a caller may read it.
    EXPECT_EQ(reversed, 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(orient_2dpoly) - Null Pointer"});
}

TEST_F(Polygon, Vectors)
{
    pnt a{3, 4}, b{-4, 3}, z{0, 0};
    EXPECT_DOUBLE_EQ(vec_dot(&a, &b), 0);
    EXPECT_DOUBLE_EQ(vec_len(&a), 5);
    // The cross product is 3*3 - 4*(-4) = 25, above zero; swapped it is -25, and a vector with
    // itself gives 0, which does not count as positive.
    EXPECT_EQ(vec_crosspos(&a, &b), 1);
    EXPECT_EQ(vec_crosspos(&b, &a), 0);
    EXPECT_EQ(vec_crosspos(&a, &a), 0);
    vec_normalize(&a);
    EXPECT_DOUBLE_EQ(a.x, 0.6);
    EXPECT_DOUBLE_EQ(a.y, 0.8);
    // A zero vector has no length to divide by and must stay zero rather than become NaN.
    vec_normalize(&z);
    EXPECT_EQ(z.x, 0.0);
    EXPECT_EQ(z.y, 0.0);
}

}  // namespace
