#include "app/collector/DashboardFiles.h"

#include <array>

namespace blush::collector {

namespace {

struct Route {
    std::string_view path;
    std::string_view fileName;
    std::string_view contentType;
};

constexpr std::array kRoutes = {
    Route{"/", "index.html", "text/html; charset=utf-8"},
    Route{"/dashboard.css", "dashboard.css", "text/css; charset=utf-8"},
    Route{"/dashboard.js", "dashboard.js", "text/javascript; charset=utf-8"},
};

}  // namespace

std::optional<DashboardFile> FindDashboardFile(std::string_view path) {
    for (const Route& route : kRoutes) {
        if (route.path != path)
            continue;
        for (const EmbeddedFile& file : EmbeddedDashboardFiles()) {
            if (file.name == route.fileName)
                return DashboardFile{route.path, route.contentType, file.content};
        }
    }
    return std::nullopt;
}

}  // namespace blush::collector
