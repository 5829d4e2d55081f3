/*
 * Checks a resizable two-dimensional grid through its public subscripts, bounds test, fill, resize
 * and copying, plus an inspector that exposes cell addresses. Most tests start from a grid whose
 * cells hold values computed from their position, so a misplaced or lost cell shows up as a wrong
 * number. Failures are compared by message text through errorOf. Subscripting happens in two
 * steps: the row gives a proxy, and the column access on it does the range check against the
 * grid's current size.
 */
#include "grid.h"

#include <climits>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "error.h"
#include "support/collections_inspector.h"
#include "support/error_of.h"

namespace {

const std::string OUT_OF_RANGE = "Grid::operator [][]: Grid index values out of range";

// Cell (r, c) holds 10 * r + c + 1, so every cell is distinct and non-zero.
void numberCells(Grid<int>& grid, int rows, int cols) {
    // The values are distinct only up to ten columns: with eleven, cells (0, 10) and (1, 0) would
    // both hold 11. Keep test grids within that width.
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) grid[r][c] = 10 * r + c + 1;
    }
}

// Resizes before numbering, because a new grid has no cells to write to.
Grid<int> numbered(int rows, int cols) {
    Grid<int> grid;
    grid.resize(rows, cols, false);
    numberCells(grid, rows, cols);
    return grid;
}

TEST(Grid, NewGridHasNoCells) {
    Grid<int> grid;
    EXPECT_FALSE(grid.inBounds(0, 0));
    EXPECT_EQ(errorOf([&] { grid[0][0] = 1; }), OUT_OF_RANGE);
    // The const subscript is a separate path from the writable one, so it is checked through a
    // const reference and must give the same message.
    const Grid<int>& view = grid;
    EXPECT_EQ(errorOf([&] { (void) view[0][0]; }), OUT_OF_RANGE);
    grid.fill(3);  // nothing to fill, nothing to touch
}

TEST(Grid, InvalidSizeIsRefusedAndGridKept) {
    struct Case { int rows, cols; std::string shown; };
    // Two negative sides have a positive product and two large sides can overflow int, so looking
    // at the sign of rows * cols alone would let some of these through.
    const Case cases[] = {
        {-1, 5, "(-1, 5)"},
        {3, -2, "(3, -2)"},
        {INT_MIN, -1, "(-2147483648, -1)"},
        {65536, 32768, "(65536, 32768)"},          // 2^31 cells: one past the int range
        {INT_MAX, 2, "(2147483647, 2)"},
    };
    for (const auto& c : cases) {
        Grid<int> grid = numbered(2, 3);
        EXPECT_EQ(errorOf([&] { grid.resize(c.rows, c.cols, true); }),
                  "Grid::resize: Attempt to resize grid to invalid size " + c.shown) << c.shown;
        // The old 2 by 3 shape and its last cell, 10 * 1 + 2 + 1 = 13, must survive the refusal,
        // so resize has to validate before it changes anything.
        EXPECT_TRUE(grid.inBounds(1, 2)) << c.shown;
        EXPECT_FALSE(grid.inBounds(2, 0)) << c.shown;
        EXPECT_EQ(grid[1][2], 13) << c.shown;
    }
}

TEST(Grid, ZeroSidedSizesHoldNoCells) {
    struct Case { int rows, cols; };
    const Case cases[] = {{0, 0}, {0, 4}, {4, 0}};
    for (const auto& c : cases) {
        Grid<int> grid = numbered(2, 2);
        grid.resize(c.rows, c.cols, true);
        grid.fill(9);
        // The range runs one step past the sides on both ends, so it includes indexes valid on the
        // non-zero side alone, such as row 2 of a 4 by 0 grid.
        for (int r = -1; r <= 4; r++) {
            for (int col = -1; col <= 4; col++) {
                EXPECT_FALSE(grid.inBounds(r, col)) << c.rows << "x" << c.cols;
                EXPECT_EQ(errorOf([&] { grid[r][col] = 1; }), OUT_OF_RANGE)
                    << c.rows << "x" << c.cols << " at " << r << "," << col;
            }
        }
    }
}

TEST(Grid, CellsAreRowMajorAndZeroAfterResize) {
    Grid<int> grid;
    grid.resize(2, 3, false);
    for (int r = 0; r < 2; r++) {
        for (int c = 0; c < 3; c++) {
            EXPECT_EQ(grid[r][c], 0) << r << "," << c;
            // Pins the layout: with three columns, cell (1, 2) must sit at flat index 3 * 1 + 2 =
            // 5, the last of six.
            EXPECT_EQ(static_cast<const void*>(&grid[r][c]), CollectionsInspector::cellAddress(grid, 3 * r + c))
                << r << "," << c;
        }
    }
}

TEST(Grid, OutOfRangeSubscriptsFailAtTheColumn) {
    struct Case { int row, col; };
    // The pair (0, 3) would map to flat index 3, which is the existing cell (1, 0). Row and column
    // must therefore be tested separately, not just the flat index.
    const Case cases[] = {{2, 0}, {0, 3}, {-1, 0}, {0, -1}, {5, 0}, {INT_MAX, INT_MAX}, {INT_MIN, 1}};
    Grid<int> grid = numbered(2, 3);
    const Grid<int>& view = grid;
    for (const auto& c : cases) {
        // Taken outside errorOf on purpose: an error thrown by the row subscript would escape and
        // fail the test.
        auto row = grid[c.row];  // the row alone is never tested
        EXPECT_EQ(errorOf([&] { row[c.col] = 1; }), OUT_OF_RANGE) << c.row << "," << c.col;
        EXPECT_EQ(errorOf([&] { (void) view[c.row][c.col]; }), OUT_OF_RANGE) << c.row << "," << c.col;
        EXPECT_FALSE(grid.inBounds(c.row, c.col)) << c.row << "," << c.col;
    }
    EXPECT_EQ(view[1][2], 13);
}

TEST(Grid, ResizeRetainsTheSharedBlock) {
    struct Case { int fromRows, fromCols, toRows, toCols; bool retain; };
    // The equal-size pair shows that retain decides, not the change of shape: without it the cells
    // are cleared even when the size stays 3 by 3.
    const Case cases[] = {
        {3, 2, 2, 3, true},
        {2, 2, 3, 3, true},
        {3, 3, 3, 3, true},
        {3, 3, 3, 3, false},
        {4, 5, 1, 2, true},
        {2, 3, 4, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fromRows << "x" << c.fromCols << " to " << c.toRows << "x" << c.toCols
                                          << (c.retain ? " retained" : ""));
        Grid<int> grid = numbered(c.fromRows, c.fromCols);
        grid.resize(c.toRows, c.toCols, c.retain);
        for (int r = 0; r < c.toRows; r++) {
            for (int col = 0; col < c.toCols; col++) {
                // Only cells inside both shapes keep their value. From 3 by 2 to 2 by 3, cell (1,
                // 1) still holds 12, while (1, 2) is new and holds 0.
                bool kept = c.retain && r < c.fromRows && col < c.fromCols;
                EXPECT_EQ(grid[r][col], kept ? 10 * r + col + 1 : 0) << "at " << r << "," << col;
            }
        }
        EXPECT_FALSE(grid.inBounds(c.toRows, 0));
        EXPECT_FALSE(grid.inBounds(0, c.toCols));
    }
}

TEST(Grid, FillSetsEveryCell) {
    Grid<int> grid = numbered(2, 3);
    grid.fill(7);
    for (int r = 0; r < 2; r++) {
        for (int c = 0; c < 3; c++) EXPECT_EQ(grid[r][c], 7) << r << "," << c;
    }
}

TEST(Grid, RowProxyFollowsTheCurrentArray) {
    Grid<int> grid = numbered(2, 2);
    // The proxy outlives two resizes below, so it has to reach the cells through the grid rather
    // than through a saved cell address.
    auto row = grid[1];
    grid.resize(3, 4, true);
    row[3] = 42;  // a column that did not exist when the proxy was made
    EXPECT_EQ(grid[1][3], 42);
    EXPECT_EQ(row[0], 11);
    // Row 1 no longer exists in a 1 by 1 grid, so the old proxy must fail instead of touching
    // released cells.
    grid.resize(1, 1, false);
    EXPECT_EQ(errorOf([&] { row[0] = 1; }), OUT_OF_RANGE);
}

TEST(Grid, CopiesAreDeep) {
    Grid<int> source = numbered(2, 3);
    Grid<int> copied(source);
    Grid<int> assigned;
    assigned = source;
    // Changing a cell and then shrinking the source would both show in a copy that shared its
    // storage.
    source[0][0] = -5;
    source.resize(1, 1, false);
    const std::pair<const char*, const Grid<int>*> copies[] = {{"copied", &copied}, {"assigned", &assigned}};
    for (auto [how, copy] : copies) {
        for (int r = 0; r < 2; r++) {
            for (int c = 0; c < 3; c++) EXPECT_EQ((*copy)[r][c], 10 * r + c + 1) << how << " at " << r << "," << c;
        }
    }
    // Self-assignment must keep the cells; releasing the old array before copying from it would
    // lose the 13.
    assigned = assigned;
    EXPECT_EQ(assigned[1][2], 13);
    Grid<int> empty;
    Grid<int> emptyCopy(empty);
    EXPECT_FALSE(emptyCopy.inBounds(0, 0));
}

TEST(Grid, ElementsOfClassTypeStartDefault) {
    Grid<std::string> grid;
    grid.resize(2, 2, false);
    grid[1][1] = "kept";
    // Growing has to move class-type elements by proper copying, and the added cells are
    // default-constructed, hence the empty string.
    grid.resize(3, 3, true);
    EXPECT_EQ(grid[1][1], "kept");
    EXPECT_EQ(grid[2][2], "");
}

}  // namespace
