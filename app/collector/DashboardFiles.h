#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace blush::collector {

// A file of the collector's page (app/collector/dashboard/), as served.
struct DashboardFile {
    std::string_view path;         // "/", "/dashboard.css", "/dashboard.js"
    std::string_view contentType;  // with its charset
    std::string_view content;
};

// The page's file served at `path`; none for any other path.
std::optional<DashboardFile> FindDashboardFile(std::string_view path);

// A file of app/collector/dashboard/ as the build embedded it.
struct EmbeddedFile {
    std::string_view name;  // "index.html"
    std::string_view content;
};

// Every file embedded. Written at build time by cmake/EmbedFiles.cmake into the
// build folder, so editing the page rebuilds the collector.
std::span<const EmbeddedFile> EmbeddedDashboardFiles();

}  // namespace blush::collector
