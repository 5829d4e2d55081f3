/*
 * grid.h: a two-dimensional array whose every access is checked.
 *
 * A grid is a rectangle of rows x columns cells kept row-major in one heap
 * array. It starts empty; resize gives it a shape (every cell at the
 * element type's default value, or keeping the shared top-left block), and
 * cells are reached row first, column second:
 *
 *     Grid<int> pixels;
 *     pixels.resize(height, width, false);
 *     pixels[y][x] = 0xff0000;
 *
 * A subscript outside the grid raises an ErrorException. Copies are deep.
 */
#ifndef _grid_h
#define _grid_h

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <utility>

#include "error.h"
#include "strlib.h"

template <typename T>
class Grid {
public:
    class GridRow;
    class GridRowConst;

    Grid() : elements(nullptr), rows(0), cols(0) {}

    Grid(const Grid& src) : elements(nullptr), rows(0), cols(0) {
        std::unique_ptr<T[]> cells = copyCells(src);
        elements = cells.release();
        rows = src.rows;
        cols = src.cols;
    }

    Grid& operator=(const Grid& src) {
        if (this != &src) {
            std::unique_ptr<T[]> cells = copyCells(src);
            delete[] elements;
            elements = cells.release();
            rows = src.rows;
            cols = src.cols;
        }
        return *this;
    }

    virtual ~Grid() { delete[] elements; }

    // Gives the grid newRows x newCols cells, all at T(); with retain the
    // block both shapes share keeps its values at the same row and column.
    // A negative side, or a cell count beyond the int range, is refused and
    // leaves the grid as it was; so does a failed allocation.
    void resize(int newRows, int newCols, bool retain) {
        std::int64_t cellCount = std::int64_t(newRows) * newCols;
        if (newRows < 0 || newCols < 0 || cellCount > INT_MAX) {
            error("Grid::resize: Attempt to resize grid to invalid size ("
                  + integerToString(newRows) + ", " + integerToString(newCols) + ")");
        }
        std::unique_ptr<T[]> cells(new T[cellCount]());
        if (retain) {
            int keptRows = std::min(rows, newRows);
            int keptCols = std::min(cols, newCols);
            for (int r = 0; r < keptRows; r++) {
                for (int c = 0; c < keptCols; c++) {
                    cells[std::int64_t(r) * newCols + c] = elements[std::int64_t(r) * cols + c];
                }
            }
        }
        delete[] elements;
        elements = cells.release();
        rows = newRows;
        cols = newCols;
    }

    void fill(const T& value) {
        std::fill(elements, elements + cellCount(), value);
    }

    bool inBounds(int row, int col) const {
        return row >= 0 && row < rows && col >= 0 && col < cols;
    }

    // The row is tested only by the column subscript, so that a bad row and
    // a bad column report the same way.
    GridRow operator[](int row) { return GridRow(this, row); }
    GridRowConst operator[](int row) const { return GridRowConst(this, row); }

    // A proxy keeps no pointer into the cells: every column subscript goes
    // through the grid's current array and size.
    class GridRow {
    public:
        GridRow(Grid* grid, int row) : grid(grid), row(row) {}
        T& operator[](int col) { return grid->cell(row, col); }

    private:
        Grid* grid;
        int row;
    };

    class GridRowConst {
    public:
        GridRowConst(const Grid* grid, int row) : grid(grid), row(row) {}
        T operator[](int col) const { return grid->cell(row, col); }

    private:
        const Grid* grid;
        int row;
    };

private:
    T* elements;  // rows * cols cells, row-major; null until the first resize
    int rows;
    int cols;

    std::int64_t cellCount() const { return std::int64_t(rows) * cols; }

    T& cell(int row, int col) const {
        if (!inBounds(row, col)) {
            error("Grid::operator [][]: Grid index values out of range");
        }
        return elements[std::int64_t(row) * cols + col];
    }

    static std::unique_ptr<T[]> copyCells(const Grid& src) {
        std::int64_t count = src.cellCount();
        if (src.elements == nullptr) return nullptr;
        std::unique_ptr<T[]> cells(new T[count]);
        std::copy(src.elements, src.elements + count, cells.get());
        return cells;
    }

    friend struct CollectionsInspector;  // lets the unit tests read the layout
};

#endif // _grid_h
