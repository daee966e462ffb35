#pragma once

#include <string>
#include <vector>

namespace blush::collector {

// A table of text in aligned columns: a header line, then one line per row, two spaces between
// columns. Numbers read best right-aligned, names left-aligned.
class TextTable {
public:
    enum class Align { Left, Right };
    struct Column {
        std::string title;
        Align align = Align::Right;
    };

    explicit TextTable(std::vector<Column> columns);

    // A row of as many cells as there are columns (missing cells are empty).
    void Add(std::vector<std::string> cells);
    bool Empty() const { return _rows.empty(); }

    // Every line, each indented by `indent` spaces and ending in '\n'; no trailing spaces.
    std::string Render(int indent = 2) const;

private:
    std::vector<Column> _columns;
    std::vector<std::vector<std::string>> _rows;
};

}  // namespace blush::collector
