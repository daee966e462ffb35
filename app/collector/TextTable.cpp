#include "app/collector/TextTable.h"

#include <algorithm>
#include <utility>

namespace blush::collector {

namespace {

// Columns are measured in code points, so names with accents stay aligned.
std::size_t Width(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

}  // namespace

TextTable::TextTable(std::vector<Column> columns) : _columns(std::move(columns)) {}

void TextTable::Add(std::vector<std::string> cells) {
    cells.resize(_columns.size());
    _rows.push_back(std::move(cells));
}

std::string TextTable::Render(int indent) const {
    std::vector<std::size_t> widths;
    for (const Column& column : _columns)
        widths.push_back(Width(column.title));
    for (const auto& row : _rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], Width(row[i]));
    }
    const auto line = [&](const auto& cellAt) {
        std::string text(static_cast<std::size_t>(indent), ' ');
        for (std::size_t i = 0; i < _columns.size(); ++i) {
            const std::string& cell = cellAt(i);
            const std::string padding(widths[i] - Width(cell), ' ');
            if (i > 0)
                text += "  ";
            text += _columns[i].align == Align::Right ? padding + cell : cell + padding;
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text + "\n";
    };
    std::string out = line([&](std::size_t i) -> const std::string& { return _columns[i].title; });
    for (const auto& row : _rows)
        out += line([&](std::size_t i) -> const std::string& { return row[i]; });
    return out;
}

}  // namespace blush::collector
